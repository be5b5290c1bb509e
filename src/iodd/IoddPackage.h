#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtGlobal>

// A maker's zip package of IODD files and pictures, read as hostile input: every entry is read
// into memory and checked (its name, its kind, its checksum), and nothing is ever written. The
// whole package is refused when it would unpack to more than MaxTotalSize, when one entry would
// unpack to more than MaxRatio times its packed size, or when it is no readable zip.
class IoddPackage final {
public:
    static constexpr qint64 MaxTotalSize = 256 * 1024 * 1024;
    static constexpr qint64 MaxRatio = 100;

    enum class Cause {
        None,
        // of one entry
        ParentFolder,
        AbsoluteName,
        DriveLetter,
        Backslash,
        NoFileName,
        SymbolicLink,
        Encrypted,
        CrcFailed,
        Unreadable,
        SameName,
        // of the whole package
        NotAZip,
        TooLarge,
        ZipBomb,
        LongerThanDeclared,
    };

    struct File {
        QString Name; // the entry's base name, a plain file name
        QByteArray Bytes;
    };
    struct Refusal {
        QString Entry; // the entry's name as the package gives it
        Cause Why = Cause::None;
    };

    // Refused is the whole package's cause (None when it was read); RefusedEntry the entry
    // that caused it, where one did.
    Cause Refused = Cause::None;
    QString RefusedEntry;
    QList<File> Files;       // in package order; directories are left out
    QList<Refusal> Refusals; // entries refused one by one

    static IoddPackage fromBytes(const QByteArray& bytes);
    // A file larger than MaxTotalSize is refused as TooLarge without being read; one that
    // cannot be read is NotAZip.
    static IoddPackage fromFile(const QString& path);

    // Why an entry name cannot give a catalog file name; None when its base name can.
    static Cause nameCause(const QString& entryName);
};
