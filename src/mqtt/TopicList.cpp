#include "mqtt/TopicList.h"

#include "common/TextRules.h"

namespace {
// A list's empty grid, built once for each kind: a list starts as a shallow copy of it, and only
// the rows a file or an edit fills get copies of their own. A fleet reads its units' topic files
// by the thousand, each list holding 1024 rows.
const TextRows& emptyRows(TopicListKind kind)
{
    const auto numbered = [](TopicListKind of) {
        return GridRows::numberedRows(TopicList::RowCount, int(TopicColumns::columns(of).size()));
    };
    static const TextRows publish = numbered(TopicListKind::Publish);
    static const TextRows subscribe = numbered(TopicListKind::Subscribe);
    return kind == TopicListKind::Publish ? publish : subscribe;
}
} // namespace

TopicList::TopicList(TopicListKind kind)
    : m_kind(kind)
    , m_rows(emptyRows(kind))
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
