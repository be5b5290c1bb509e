#include "mqtt/TopicList.h"

#include "common/TextRules.h"

TopicList::TopicList(TopicListKind kind)
    : m_kind(kind)
    , m_rows(GridRows::numberedRows(RowCount, int(TopicColumns::columns(kind).size())))
{}

int TopicList::usedRows() const
{
    int used = 0;
    while (used < RowCount && !TextRules::trimmed(m_rows[used][TopicColumns::Topic]).isEmpty())
        ++used;
    return used;
}
