#pragma once

#include "common/GridRows.h"
#include "iolink/DataMap.h"
#include "iolink/PlacedData.h"
#include "mqtt/TopicColumns.h"

#include <QString>
#include <QtGlobal>

#include <vector>

// Topic rows filled from the data placed in the IO-Link configuration: the publish list takes
// the input area's items, the subscribe list the output area's.
namespace TopicPick {

inline const QString DefaultPattern = QStringLiteral("<configuration>/ch<channel>/<item name>");

DataMap::Area areaOf(TopicListKind kind);

// What a topic row needs of an item: its whole bytes (ItemPlace), since the converter publishes
// bytes, and the data type those bytes can travel as.
struct Fields {
    qint64 position = 0;
    qint64 dimension = 1;
    QString dataType;

    friend bool operator==(const Fields&, const Fields&) = default;
};
Fields fieldsOf(const QString& type, qint64 position, int bit, qint64 bitLength);

// The pattern with its placeholders <configuration>, <channel> and <item name> replaced. MQTT
// wildcards, NUL and control characters become '_'; inside a placeholder's value also blanks and
// '/', so that a value stays one level of the topic.
QString topicName(const QString& pattern, const QString& configuration, int channel,
                  const QString& itemName);

// Rows from `first` on, of the `count` the items would fill, that hold text outside their check
// boxes.
QList<int> rowsInUse(const TextRows& rows, TopicListKind kind, int first, int count);

struct Filled {
    int rows = 0;    // items written, one a row from `first`
    int leftOut = 0; // items past the list's last row
};
// Writes Position, Dimension, Data Type and Mnemonic of each item into its row; QoS "0" where the
// row has none, and on a publish row without a trigger "on change"; the topic from the pattern
// where the row has none.
Filled fill(TextRows& rows, TopicListKind kind, int first,
            const std::vector<PlacedData::Item>& items, const QString& pattern,
            const QString& configuration);

} // namespace TopicPick
