#pragma once

// Lists ordered by channel whose entries of one channel are replaced as a whole.

#include <QList>

#include <algorithm>

namespace ChannelEntries {

// Replaces the entries of one channel in a list ordered by channel: `order` gives an entry's
// channel less the one replaced. The other channels' entries keep their order.
template <typename T, typename Order>
void replace(QList<T>& list, const QList<T>& entries, Order order)
{
    list.removeIf([&order](const T& entry) { return order(entry) == 0; });
    qsizetype at = std::find_if(list.cbegin(), list.cend(),
                                [&order](const T& entry) { return order(entry) > 0; }) -
                   list.cbegin();
    for (const T& entry : entries)
        list.insert(at++, entry);
}

} // namespace ChannelEntries
