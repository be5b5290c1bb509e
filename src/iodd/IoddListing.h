#pragma once

#include "iodd/IoddPictures.h"

#include <QByteArray>
#include <QString>

// What the catalog shows of a device, read from the parsed file without decoding the device.
namespace IoddListing {

// Exactly as a Simple_Decode followed by GetDesc_ExtTextCol would give it, without making a
// string of every text of the file.
struct Entry {
    QString VendorName;
    QString DeviceName;
    QString StandardDefinitions; // the file the device relies on, as standardDefinitionsFile()
    // The IODD schema version ("1.1", "1.0.1") from the schema the root names, else from the
    // profile revision; empty when the file states neither.
    QString IoddVersion;
    IoddPictures::Names Pictures;
};

// Throws KtError naming the file when it is not well-formed XML or not a device description.
Entry read(QByteArray bytes, const QString& origin);

} // namespace IoddListing
