#pragma once

#include <QString>
#include <QStringList>

// The language files a user can choose from and how the options window pages through them.
namespace LanguageList {

inline constexpr int PerPage = 6;

// The file names (ending in ".lng" in any letter case) of the plain language files in the folder
// whose permission bits allow writing, sorted by name regardless of letter case; a ".new.lng"
// file is a shipped one that an upgrade kept aside, never a language. Read-only files
// are left out by their mode bits, not by asking the system, which says yes to every file for
// root; on Windows a file is read-only by its attribute.
QStringList Create_Lang_List(const QString& languageFolder);

// Pages needed for n languages; none for none.
inline int pageCount(qsizetype languages)
{
    return int((languages + PerPage - 1) / PerPage);
}

// The language a file name stands for: the name without its last four characters (".lng").
inline QString languageOf(const QString& fileName)
{
    return fileName.chopped(4);
}

// The flag picture of a language: its own, else the default flag, else none (empty).
QString flagPicture(const QString& languageFolder, const QString& language);

} // namespace LanguageList
