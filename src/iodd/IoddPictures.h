#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class TDeviceIdentity;

// The picture files an IODD names: the vendor logo and each device variant's symbol and icon.
// The names come from the maker's file and are used as file names inside the catalog folder and
// a configuration, where they are written and removed: only a plain file name with a picture's
// extension counts, so that a name can never stand for a device description or another file.
// Anything else is treated as absent and listed as ignored.
namespace IoddPictures {

// Not empty, no folder part ("/" or "\"), no "..", no drive letter or other colon, no NUL.
bool isPlainFileName(const QString& name);
// Ends in .png, .jpg, .jpeg, .gif or .bmp, in any letter case.
bool isPictureName(const QString& name);

struct IgnoredName {
    QString Name;
    enum class Why { NotAPlainFileName, NotAPicture } Reason = Why::NotAPicture;
    friend bool operator==(const IgnoredName&, const IgnoredName&) = default;
};

struct Names {
    QString DeviceIcon;         // the first device variant's icon; empty when it has none
    QString DeviceSymbol;       // the first device variant's symbol; empty when it has none
    QString VendorLogo;         // empty when the IODD names none
    QStringList All;            // every picture name, each once, in the order the IODD gives them
    QList<IgnoredName> Ignored; // the other names given, each once
};
Names of(const TDeviceIdentity& identity);

} // namespace IoddPictures
