#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Narrows a list of rows to those with a text in one of their cells, letter case ignored. The
// cells are folded once, when the rows arrive, so that each keystroke of the user costs one scan
// of the rows and nothing more.
class RowFilter final {
public:
    RowFilter() = default;
    explicit RowFilter(const QList<QStringList>& rows);

    // The indices of the matching rows, in their order; every row for an empty text. The text is
    // taken as typed: blanks count like any letter.
    QList<int> matching(const QString& text) const;

private:
    QList<QStringList> m_folded;
};
