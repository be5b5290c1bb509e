/*
 * Folds every cell once when the rows arrive; each call to matching then folds the needle the same
 * way and returns the indices of the rows where any cell contains it.
 */
#include "common/RowFilter.h"

#include <algorithm>

RowFilter::RowFilter(const QList<QStringList>& rows)
{
    m_folded.reserve(rows.size());
    for (const QStringList& row : rows) {
        QStringList folded;
        folded.reserve(row.size());
        for (const QString& cell : row)
            folded.append(cell.toCaseFolded());
        m_folded.append(folded);
    }
}

QList<int> RowFilter::matching(const QString& text) const
{
    // Folded like the cells, so "ABC" finds a cell holding "xAbCx".
    const QString needle = text.toCaseFolded();
    QList<int> indices;
    indices.reserve(m_folded.size());
    for (int i = 0; i < m_folded.size(); ++i) {
        const QStringList& cells = m_folded[i];
        if (std::any_of(cells.begin(), cells.end(),
                        [&needle](const QString& cell) { return cell.contains(needle); }))
            indices.append(i);
    }
    return indices;
}
