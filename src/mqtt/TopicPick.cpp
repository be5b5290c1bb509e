/*
 * Turns items placed in the IO-Link configuration into topic-row cells. fill walks the items from
 * row first on: fieldsOf gives Position, Dimension and Data Type, and topicName builds a topic
 * only where the row has none. QoS and the publish triggers are set only when the row lacks them.
 * rowsInUse lets a caller see beforehand which of those rows already hold text, and areaOf pairs
 * each list with its data area.
 */
#include "mqtt/TopicPick.h"

#include "common/TextRules.h"
#include "iolink/ItemPlace.h"
#include "mqtt/TopicList.h"

namespace TopicPick {

namespace {
const QString Int = QStringLiteral("Int");
const QString Float = QStringLiteral("Float");
const QString String = QStringLiteral("String");
const QString Base64 = QStringLiteral("Base64");

// '+' and '#' are MQTT wildcards; Other_Control takes in NUL; inside a value '/' and blanks are
// replaced too, so the value cannot split into levels.
bool unsafe(QChar c, bool inValue)
{
    return c == u'+' || c == u'#' || c.category() == QChar::Other_Control ||
           (inValue && (c == u'/' || c.isSpace()));
}

QString replaceUnsafe(QString text, bool inValue)
{
    for (QChar& c : text) {
        if (unsafe(c, inValue))
            c = u'_';
    }
    return text;
}
} // namespace

DataMap::Area areaOf(TopicListKind kind)
{
    return kind == TopicListKind::Publish ? DataMap::Area::Input : DataMap::Area::Output;
}

Fields fieldsOf(const QString& type, qint64 position, int bit, qint64 bitLength)
{
    // The dimension counts the whole bytes the item touches, as ItemPlace computes them.
    Fields fields{position, ItemPlace(position, bit, bitLength).byteCount(), {}};
    // Float32T of 4 bytes gives Float; OctetStringT of any size, or a type other than StringT that
    // is 3 or 5 bytes long, gives Base64; any other such type of 1, 2, 4 or 8 bytes gives Int.
    if (type == u"StringT")
        fields.dataType = String;
    else if (type == u"Float32T" && fields.dimension == 4)
        fields.dataType = Float;
    else if (type != u"OctetStringT" && type != u"Float32T" &&
             (fields.dimension == 1 || fields.dimension == 2 || fields.dimension == 4 ||
              fields.dimension == 8))
        fields.dataType = Int;
    else
        fields.dataType = Base64; // an Int topic carries 1, 2, 4 or 8 bytes only
    return fields;
}

QString topicName(const QString& pattern, const QString& configuration, int channel,
                  const QString& itemName)
{
    const std::pair<QString, QString> placeholders[] = {
        {QStringLiteral("<configuration>"), configuration},
        {QStringLiteral("<channel>"), QString::number(channel)},
        {QStringLiteral("<item name>"), itemName}};
    QString topic;
    for (qsizetype i = 0; i < pattern.size();) {
        bool replaced = false;
        for (const auto& [placeholder, value] : placeholders) {
            if (QStringView(pattern).sliced(i).startsWith(placeholder)) {
                topic += replaceUnsafe(value, true);
                i += placeholder.size();
                replaced = true;
                break;
            }
        }
        if (!replaced)
            topic += replaceUnsafe(QString(pattern[i++]), false);
    }
    return topic;
}

QList<int> rowsInUse(const TextRows& rows, TopicListKind kind, int first, int count)
{
    QList<int> used;
    // The range is clipped to the rows there are.
    for (int row = first; row < qMin(first + count, int(rows.size())); ++row) {
        if (GridRows::holdsText(rows[row], TopicColumns::checkBoxColumns(kind)))
            used.append(row);
    }
    return used;
}

Filled fill(TextRows& rows, TopicListKind kind, int first,
            const std::vector<PlacedData::Item>& items, const QString& pattern,
            const QString& configuration)
{
    // With first 1020 and 5 items, 4 rows fit and 1 item is left out; a first at or past RowCount
    // fits none.
    const int fitting = qBound(0, TopicList::RowCount - first, int(items.size()));
    for (int i = 0; i < fitting; ++i) {
        const PlacedData::Item& item = items[std::size_t(i)];
        // rows must hold at least first plus fitting rows.
        QStringList& row = rows[first + i];
        const Fields fields = fieldsOf(item.type, item.position, item.bit, item.bitLength);
        row[TopicColumns::Position] = QString::number(fields.position);
        row[TopicColumns::Dimension] = QString::number(fields.dimension);
        row[TopicColumns::DataType] = fields.dataType;
        row[TopicColumns::mnemonicColumn(kind)] = item.name;
        // A QoS the user typed stays.
        if (TextRules::trimmed(row[TopicColumns::QoS]).isEmpty())
            row[TopicColumns::QoS] = QStringLiteral("0");
        // Only when neither trigger is ticked is on change ticked; a ticked timer stays alone.
        if (kind == TopicListKind::Publish &&
            !TopicColumns::isTicked(row[TopicColumns::PublishOnChange]) &&
            !TopicColumns::isTicked(row[TopicColumns::PublishOnTimer]))
            row[TopicColumns::PublishOnChange] = QStringLiteral("Y");
        // A topic already in the row survives a refill; only a blank one is built from the
        // pattern.
        if (TextRules::trimmed(row[TopicColumns::Topic]).isEmpty())
            row[TopicColumns::Topic] = topicName(pattern, configuration, item.channel, item.name);
    }
    return {fitting, int(items.size()) - fitting};
}

} // namespace TopicPick
