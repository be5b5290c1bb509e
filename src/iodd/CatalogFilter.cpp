/*
 * Builds the RowFilter's rows once from the catalog entries, one row of vendor, device and file
 * name per entry, so every later matching call reuses them.
 */
#include "iodd/CatalogFilter.h"

namespace {

QList<QStringList> names(const QList<IoddCatalog::Entry>& entries)
{
    QList<QStringList> rows;
    rows.reserve(entries.size());
    for (const IoddCatalog::Entry& entry : entries)
        rows.append({entry.VendorName, entry.DeviceName, entry.FileName});
    return rows;
}
} // namespace

CatalogFilter::CatalogFilter(const QList<IoddCatalog::Entry>& entries)
    : m_rows(names(entries))
{}
