/*
 * Keeps a running size of MQTT bank 3: the broker texts' length plus, for each of its two topic
 * lists, the encoded lengths of the rows before the first list-ending row. Row edits re-encode
 * only rows whose cells changed, and shift the list's sum by the length difference. Insertions,
 * deletions and a moved list end trigger a recount from the stored row lengths instead.
 */
#include "mqtt/Bank3Room.h"

#include "compiler/MqttBank.h"
#include "compiler/ParGenFields.h"
#include "mqtt/TopicFile.h"
#include "mqtt/TopicList.h"
#include "parameters/ParGenFile.h"
#include "parameters/ParameterSet.h"

#include <QFileInfo>

#include <algorithm>
#include <string_view>

namespace {
std::string_view view(const QByteArray& bytes)
{
    return {bytes.constData(), std::size_t(bytes.size())};
}
} // namespace

Bank3Room::Bank3Room()
{
    // Each list keeps exactly RowCount rows, so insert and delete shift rows within that fixed
    // size.
    for (List& list : m_lists)
        list.rows.resize(TopicList::RowCount);
    // Starts from an empty broker record until a ParGen file is read.
    readParameters(QString());
}

void Bank3Room::readParameters(const QString& parGenPath)
{
    // A missing or empty path sizes the broker from an empty record.
    if (parGenPath.isEmpty() || !QFileInfo::exists(parGenPath)) {
        readParameters(nullptr, parGenPath);
        return;
    }
    const ParameterSet parameters = ParGenFile::read(parGenPath);
    readParameters(&parameters, parGenPath);
}

void Bank3Room::readParameters(const ParameterSet* parameters, const QString& origin)
{
    TMQTT record;
    if (parameters)
        MqttBank::readBrokerTexts(record, ParGenFields(*parameters, origin));
    m_broker = MqttBank::brokerLength(record);
}

void Bank3Room::setList(const TopicList& topics)
{
    setRows(topics.kind(), topics.rows(), 0, TopicList::RowCount - 1);
}

void Bank3Room::setRows(TopicListKind kind, const TextRows& rows, int first, int last)
{
    List& topics = list(kind);
    const int templateColumn = TopicColumns::templateColumn(kind);
    bool endMoved = false;
    // The range is clipped to 0 and to the rows given. Example: first -3, last 100 with 40 rows
    // visits 0..39.
    for (int index = qMax(first, 0); index <= qMin(last, int(rows.size()) - 1); ++index) {
        const QStringList& cells = rows[index];
        Row& row = topics.rows[std::size_t(index)];
        const QString& topic = cells.at(TopicColumns::Topic);
        const QString& templateText = cells.at(templateColumn);
        const QString mnemonic =
            kind == TopicListKind::Publish ? cells.at(TopicColumns::PublishMnemonic) : QString();
        // Rows with unchanged cells skip the encoding.
        if (row.topic == topic && row.templateText == templateText && row.mnemonic == mnemonic)
            continue;
        const qint64 oldLength = row.length;
        const bool oldEnd = row.endsList;
        row.topic = topic;
        row.templateText = templateText;
        row.mnemonic = mnemonic;
        row.length = rowLength(kind, row);
        row.endsList = TopicList::endsList(topic);
        // A row that starts or stops ending the list changes which rows count, so the whole list
        // is recounted. Otherwise only rows before the end adjust the sum, by their length
        // difference.
        if (row.endsList != oldEnd)
            endMoved = true;
        else if (index < topics.used)
            topics.usedLength += row.length - oldLength;
    }
    if (endMoved)
        recount(topics);
}

void Bank3Room::insertRow(TopicListKind kind, int row)
{
    List& topics = list(kind);
    if (row < 0 || row >= TopicList::RowCount)
        return;
    // Moves every row from here down by one, dropping the last, then blanks the freed row.
    std::rotate(topics.rows.begin() + row, topics.rows.end() - 1, topics.rows.end());
    topics.rows[std::size_t(row)] = Row{};
    recount(topics);
}

void Bank3Room::deleteRow(TopicListKind kind, int row)
{
    List& topics = list(kind);
    if (row < 0 || row >= TopicList::RowCount)
        return;
    // Moves the following rows up by one and blanks the last.
    std::rotate(topics.rows.begin() + row, topics.rows.begin() + row + 1, topics.rows.end());
    topics.rows.back() = Row{};
    recount(topics);
}

qint64 Bank3Room::length() const
{
    return m_broker + m_lists[0].usedLength + m_lists[1].usedLength;
}

qint64 Bank3Room::rowLength(TopicListKind kind, const Row& row)
{
    // The cells as the topic file stores them, handed to the compiler as its own record.
    const QByteArray topic = TopicFile::storedText(row.topic);
    const QByteArray templateText = TopicFile::storedText(row.templateText);
    if (kind == TopicListKind::Publish) {
        const QByteArray mnemonic = TopicFile::storedText(row.mnemonic);
        return MqttBank::publicationLength(
            {.topic = view(topic), .templateText = view(templateText), .mnemonic = view(mnemonic)});
    }
    return MqttBank::subscriptionLength({.topic = view(topic), .templateText = view(templateText)});
}

// Only the sum of the kept parts: no row is encoded again.
void Bank3Room::recount(List& topics)
{
    topics.used = 0;
    topics.usedLength = 0;
    for (const Row& row : topics.rows) {
        // Example: if row 3 is the first ending row, used is 3 and the sum covers rows 0 to 2.
        if (row.endsList)
            break;
        ++topics.used;
        topics.usedLength += row.length;
    }
}
