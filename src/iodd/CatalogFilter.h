#pragma once

#include "common/RowFilter.h"
#include "iodd/IoddCatalog.h"

#include <QList>
#include <QString>

// Narrows the entries of a catalog listing to those whose vendor, device name or file name
// contains a text, letter case ignored (RowFilter).
class CatalogFilter final {
public:
    CatalogFilter() = default;
    explicit CatalogFilter(const QList<IoddCatalog::Entry>& entries);

    // The indices of the matching entries, in the listing's order; every entry for an empty
    // text. The text is taken as typed: blanks count like any letter.
    QList<int> matching(const QString& text) const { return m_rows.matching(text); }

private:
    RowFilter m_rows; // per entry: its vendor, device and file name
};
