#pragma once

#include <QLatin1StringView>
#include <QString>

#include <optional>

// Rules for the names of files and folders the tool makes from names it is given: configurations
// made here must open on the users' Windows PCs, and a Linux disk may be shared with one.
namespace FileNames {

// One name inside a folder, never a path: not empty, not "." or "..", no "/" or "\\", no NUL.
// Names from files and users must not lead out of the folder they are meant for.
bool isSingleFolderName(const QString& name);

// Why Windows cannot hold a name: the text entry that says so and the detail it quotes (entry
// 0 when the name is fine). A reserved device name (CON, PRN, AUX, NUL, CONIN$, CONOUT$,
// COM1-COM9, LPT1-LPT9 and COM or LPT with a superscript 1, 2 or 3, with or without an
// extension, in any letter case), a trailing dot or blank, one of
// < > : " / \ | ? * or a control character.
struct Problem {
    int entry = 0;
    QString detail;
    explicit operator bool() const { return entry != 0; }
};
Problem windowsProblem(const QString& name);

// The name under which `folder` holds `name` in any letter case, as the folder spells it; empty
// when it holds none. Windows takes names that differ only in letter case for one.
QString caselessMatch(const QString& folder, const QString& name);

// The names of the tool's own temporary files and folders: a file being saved, a folder being
// filled, what a swap moved aside. The form, ".TARGET.~kt-KIND-XXXXXXXX" (eight random letters
// and digits), is one no user would give a file, so only what the tool made is ever taken for
// one of them and removed; every reader of a folder passes them by. The name is valid on Windows
// wherever TARGET is. KIND is a short lower-case word saying what the file is for ("save").
QString temporaryName(const QString& target, QLatin1StringView kind);

struct TemporaryName {
    QString target; // the name of the file or folder it stands in for
    QString kind;
};
// What a name of that form stands for; none for any other name.
std::optional<TemporaryName> temporaryNameParts(const QString& name);
bool isTemporaryName(const QString& name);
// A temporary name of another kind with the same target and random part: the files that belong
// to one temporary file. Empty for a name not of that form.
QString temporarySibling(const QString& name, QLatin1StringView kind);

} // namespace FileNames
