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
    int filled = 0;
    for (int row = usedRows() + 1; row < RowCount; ++row) {
        if (GridRows::holdsText(m_rows[row], TopicColumns::checkBoxColumns(m_kind)))
            ++filled;
    }
    return filled;
}
