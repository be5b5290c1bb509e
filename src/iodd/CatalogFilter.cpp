#include "iodd/CatalogFilter.h"

#include <algorithm>

CatalogFilter::CatalogFilter(const QList<IoddCatalog::Entry>& entries)
{
    m_folded.reserve(entries.size());
    for (const IoddCatalog::Entry& entry : entries) {
        m_folded.append({entry.VendorName.toCaseFolded(), entry.DeviceName.toCaseFolded(),
                         entry.FileName.toCaseFolded()});
    }
}

QList<int> CatalogFilter::matching(const QString& text) const
{
    const QString needle = text.toCaseFolded();
    QList<int> indices;
    indices.reserve(m_folded.size());
    for (int i = 0; i < m_folded.size(); ++i) {
        const auto& names = m_folded[i];
        if (std::any_of(names.begin(), names.end(),
                        [&needle](const QString& name) { return name.contains(needle); }))
            indices.append(i);
    }
    return indices;
}
