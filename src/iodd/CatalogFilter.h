#pragma once

#include "iodd/IoddCatalog.h"

#include <QList>
#include <QString>

#include <array>

// Narrows the entries of a catalog listing to those whose vendor, device name or file name
// contains a text, letter case ignored. The names are folded once, when the listing arrives, so
// that each keystroke of the user costs one scan of the entries and nothing more.
class CatalogFilter final {
public:
    CatalogFilter() = default;
    explicit CatalogFilter(const QList<IoddCatalog::Entry>& entries);

    // The indices of the matching entries, in the listing's order; every entry for an empty
    // text. The text is taken as typed: blanks count like any letter.
    QList<int> matching(const QString& text) const;

private:
    // Per entry: its vendor, device and file name, case-folded.
    QList<std::array<QString, 3>> m_folded;
};
