#pragma once

#include "common/FileStamp.h"

#include <QFileInfo>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// The core of the IODD catalog's listing (CatalogIntake adds to the folder, CatalogRemoval takes
// from it).
//
// One object is kept for the life of the window: it remembers what every file gave, by path,
// size and modification time, so that showing the window again does not read unchanged files
// again. Nothing is written to disk for it; only files an interrupted add left under a
// temporary name are removed.
class IoddCatalog final {
public:
    // The kinds of file the catalog holds: device descriptions (and their language files) and
    // pictures.
    static bool isCatalogFile(const QString& name);

    struct Entry {
        QString VendorName;   // shown text: the vendor name looked up as a text id
        QString DeviceName;   // shown text of the device name's text id
        QString FileName;     // without folder
        QString IoddVersion;  // the IODD schema version, such as "1.1"
        QString DeviceIcon;   // the first device variant's icon file, beside the IODD
        QStringList Pictures; // every picture file the IODD names (plain file names only)
    };
    struct Problem {
        QString FileName;
        QString Reason; // the reader's message, naming the file
    };
    struct Listing {
        QList<Entry> Entries;
        // Files that are not well-formed XML or not device descriptions (external language files
        // among them): left out of Entries so that the rest of the catalog stays usable.
        QList<Problem> Problems;
        // Standard-definitions files some listed device needs and that IOLink_StaDef lacks, each
        // named once: the standard variables and events of those devices cannot be shown.
        QStringList MissingStandardDefinitions;
    };

    // Every ordinary file "*.xml" (letter case ignored) of the folder, read with Simple_Decode,
    // in file-name order. A missing folder gives an empty listing.
    Listing Read_Catalog(const QString& catalogFolder, const QString& standardDefFolder);

private:
    struct Cached {
        FileStamp stamp;
        bool readable = false;
        Entry entry;
        QString reason;
        QString standardDefinitions;
    };
    // Whether the folder holds exactly the files of the last listing, each with its size and
    // time: then that listing stands as it was.
    bool unchangedSinceLastListing(const QString& folder) const;
    // A file as Simple_Decode reads it, reduced to what the listing shows.
    static Cached readFile(const QFileInfo& info);

    QString m_folder;               // absolute; the cache and the last listing are of it
    QHash<QString, Cached> m_cache; // by file name
    Listing m_listing;              // without MissingStandardDefinitions
    QStringList m_needed;           // standard-definitions files the listed devices rely on
};
