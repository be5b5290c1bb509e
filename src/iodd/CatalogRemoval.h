#pragma once

#include "iodd/CatalogReport.h"

#include <QString>

class IoddCatalog;
class TextTable;

// Takes an IODD file out of the catalog, with the pictures it names that no other IODD of the
// catalog names. Only a plain file name of a file in the catalog folder is taken, and never a
// picture another IODD names.
namespace CatalogRemoval {

// The other IODDs' picture names come from the catalog's listing (and its cache).
CatalogReport remove(const QString& ioddName, IoddCatalog& catalog, const QString& catalogFolder,
                     const QString& standardDefFolder, const TextTable& texts);

} // namespace CatalogRemoval
