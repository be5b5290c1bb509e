#pragma once

#include "common/GridRows.h"
#include "compiler/TopicRecord.h"
#include "mqtt/TopicColumns.h"

// One of the two topic lists: 1024 rows of cell texts, column 0 holding the row number. The
// list ends at its first row whose topic is empty or blank; rows after it are neither checked
// nor saved.
class TopicList final {
public:
    // As many as the compiler takes.
    static constexpr int RowCount = TopicRecord::List_Rows;

    explicit TopicList(TopicListKind kind);

    TopicListKind kind() const { return m_kind; }
    const QList<TopicColumn>& columns() const { return TopicColumns::columns(m_kind); }

    const TextRows& rows() const { return m_rows; }
    TextRows& rows() { return m_rows; }
    const QString& cell(int row, int column) const { return m_rows[row][column]; }
    void setCell(int row, int column, const QString& text) { m_rows[row][column] = text; }

    // A row with this topic ends the list.
    static bool endsList(const QString& topic);
    // The number of rows before the first one whose topic is empty or blank.
    int usedRows() const;
    // The rows after that first one that hold text outside their check boxes: typed, but past the
    // end of the list, so neither checked nor saved.
    int rowsPastTheEnd() const;

private:
    TopicListKind m_kind;
    TextRows m_rows;
};
