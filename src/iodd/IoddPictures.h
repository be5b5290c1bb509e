#pragma once

#include <QString>
#include <QStringList>

class TDeviceIdentity;

// The picture files an IODD names: the vendor logo and each device variant's symbol and icon.
// The names come from the maker's file and are used as file names inside the catalog folder, so
// only a plain file name counts; anything else is treated as absent.
namespace IoddPictures {

// Not empty, no folder part ("/" or "\"), no "..", no drive letter or other colon, no NUL.
bool isPlainFileName(const QString& name);

struct Names {
    QString DeviceIcon;   // the first device variant's icon; empty when it has none
    QString DeviceSymbol; // the first device variant's symbol; empty when it has none
    QString VendorLogo;   // empty when the IODD names none
    QStringList All;      // every plain name, each once, in the order the IODD gives them
};
Names of(const TDeviceIdentity& identity);

} // namespace IoddPictures
