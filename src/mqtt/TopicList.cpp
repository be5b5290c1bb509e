#include "mqtt/TopicList.h"

#include "common/TextRules.h"

TopicList::TopicList(TopicListKind kind)
    : m_kind(kind)
    , m_rows(GridRows::numberedRows(RowCount, int(TopicColumns::columns(kind).size())))
{}

bool TopicList::endsList(const QString& topic)
{
    return TextRules::trimmed(topic).isEmpty();
}

int TopicList::usedRows() const
{
    int used = 0;
    while (used < RowCount && !endsList(m_rows[used][TopicColumns::Topic]))
        ++used;
    return used;
}

int TopicList::rowsPastTheEnd() const
{
    const QList<TopicColumn>& columns = this->columns();
    int filled = 0;
    for (int row = usedRows() + 1; row < RowCount; ++row) {
        for (int column = 0; column < columns.size(); ++column) {
            const TopicColumn::Editor editor = columns[column].editor;
            if (editor != TopicColumn::Editor::RowNumber &&
                editor != TopicColumn::Editor::CheckBox &&
                !TextRules::trimmed(m_rows[row][column]).isEmpty()) {
                ++filled;
                break;
            }
        }
    }
    return filled;
}
