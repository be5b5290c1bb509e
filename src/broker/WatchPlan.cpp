/*
 * Builds the live check's expectations from a configuration folder. fromFolder reads its sources,
 * runs the folder check and decodes the checked banks. It turns each publish row of the broker
 * record into a WatchTopic, which addItem enriches with the matching IO-Link item's number type,
 * scaling and IODD range, then appends the Will and connection topics. A failing check or bank
 * decoding returns a plan holding only a refusal and no topics. filters and firstLevel give the
 * subscriptions.
 */
#include "broker/WatchPlan.h"

#include "common/TextRules.h"
#include "configuration/ConfigurationFolder.h"
#include "configuration/FolderSources.h"
#include "iodd/TSimpleDataType.h"
#include "iolink/IoLinkFolder.h"
#include "iolink/IoLinkNumbers.h"
#include "iolink/IoddItems.h"
#include "iolink/ItemPlace.h"
#include "iolink/PlacedData.h"
#include "parameters/ParameterSet.h"
#include "sim/SimBanks.h"
#include "texts/TextTable.h"

#include <QSet>

#include <algorithm>
#include <charconv>

namespace {

// Only these three IODD types are read; any other leaves the row without an item, scaling or
// range.
std::optional<WatchTopic::Item::Number> numberOf(const QString& ioddType)
{
    if (ioddType == u"UIntegerT")
        return WatchTopic::Item::Number::Unsigned;
    if (ioddType == u"IntegerT")
        return WatchTopic::Item::Number::Signed;
    if (ioddType == u"Float32T")
        return WatchTopic::Item::Number::Float32;
    return std::nullopt;
}

std::optional<double> readDouble(const QString& text)
{
    // The trimmed text goes to TextRules::cDecimal with ',' and '.' as its separators, and the
    // result must parse to its last character, so trailing text gives none.
    const std::optional<QByteArray> c = TextRules::cDecimal(TextRules::trimmed(text), u",.");
    if (!c)
        return std::nullopt;
    double value = 0;
    const std::from_chars_result result = std::from_chars(c->cbegin(), c->cend(), value);
    if (result.ec != std::errc() || result.ptr != c->cend())
        return std::nullopt;
    return value;
}

// The range of the IODD's value ranges (single values are no range); none without one.
void addRange(WatchTopic& topic, const TSimpleDataType& type)
{
    // Entries with a ValueType set are skipped; the others widen one span covering them all, so
    // ranges 0..100 and 200..300 give lowest 0 and highest 300, the gap included.
    for (const auto& entry : type.SingleValueRange) {
        std::optional<std::pair<double, double>> range;
        if (const auto* integer = std::get_if<TIntegerValueRangeT>(&entry);
            integer && !integer->ValueType)
            range = {double(integer->LowerValue), double(integer->UpperValue)};
        else if (const auto* real = std::get_if<TFloat32ValueRangeT>(&entry);
                 real && !real->ValueType)
            range = {double(real->LowerValue), double(real->UpperValue)};
        if (!range)
            continue;
        topic.lowest = topic.lowest ? std::min(*topic.lowest, range->first) : range->first;
        topic.highest = topic.highest ? std::max(*topic.highest, range->second) : range->second;
    }
}

// A publish row takes an item's value when its bytes are the item's whole bytes in the input
// area: that is how a row picked from the placements names it.
void addItem(WatchTopic& topic, qint64 position, const IoLinkConfiguration& ioLink,
             const std::vector<PlacedData::Item>& placed)
{
    // The first process-data item placed at the row's position whose byte count is exactly the
    // row's length and for which liesInItsBytes holds; an item at that position but longer or
    // shorter than the row does not match.
    const auto found = std::ranges::find_if(placed, [&](const PlacedData::Item& item) {
        const ItemPlace place(item.position, item.bit, item.bitLength);
        return item.kind == DataMap::Kind::ProcessData && place.position() == position &&
               place.byteCount() == topic.length && place.liesInItsBytes();
    });
    if (found == placed.end())
        return;
    const std::optional<WatchTopic::Item::Number> number = numberOf(found->type);
    const TChannel_IOLink& channel = ioLink.channel(found->channel);
    // A row keeps no item unless the type is a known number, the channel has a process-data index
    // for it, and gradient and offset both parse.
    if (!number || channel.PD_Get_Index(true, found->id, found->subIndex) < 0)
        return;
    const std::optional<double> gradient =
        readDouble(channel.PD_Get_Gradient(true, found->id, found->subIndex));
    const std::optional<qint64> offset =
        TextRules::readWholeNumber64(channel.PD_Get_Offset(true, found->id, found->subIndex));
    if (!gradient || !offset)
        return;
    topic.item =
        WatchTopic::Item{found->channel, found->name, found->bit, found->bitLength, *number};
    topic.scaling = WatchTopic::Scaling{*gradient, double(*offset)};
    // The range is optional: without the channel's IODD or its process-data type, the row is
    // scaled but has no bounds.
    if (const TIODD* device = ioLink.iodd(found->channel)) {
        if (const TSimpleDataType* type = IoddItems::processDataType(
                *device, channel.ProcDataCondition, true, found->id, found->subIndex))
            addRange(topic, *type);
    }
}

WatchTopic publishTopic(int row, const TMQTT_Publish_Data& data)
{
    WatchTopic topic;
    topic.row = row;
    topic.topic = data.Publish_Topic.CString;
    topic.description = QString::fromUtf8(data.Description);
    // An unknown type code is decoded as String text.
    topic.type = AreaValue::fromCode(data.Type_Data).value_or(AreaValue::DataType::String);
    topic.length = data.Length;
    topic.payloadTemplate = data.Output_Template;
    topic.retained = data.Retained != 0;
    topic.onChange = (data.Options & TMQTT_Publish_Data::Option_OnChange) != 0;
    // timerMs stays 0, so the row is never judged silent, unless the OnTimer option is set.
    if ((data.Options & TMQTT_Publish_Data::Option_OnTimer) != 0)
        topic.timerMs = data.Timer;
    return topic;
}

WatchTopic fixedTopic(WatchTopic::Kind kind, const QByteArray& topicName, const QByteArray& payload,
                      bool retained)
{
    WatchTopic topic;
    topic.kind = kind;
    topic.topic = topicName;
    topic.fixedPayload = payload;
    topic.retained = retained;
    return topic;
}

} // namespace

QByteArray WatchPlan::firstLevel(const QByteArray& topic)
{
    const qsizetype slash = topic.indexOf('/');
    // "plant/line1/temp" gives "plant"; a topic with no "/" is its own first level, and "/a" gives
    // the empty level.
    return slash < 0 ? topic : topic.first(slash);
}

QList<QByteArray> WatchPlan::filters() const
{
    QList<QByteArray> filters;
    QSet<QByteArray> levels;
    for (const WatchTopic& topic : topics) {
        const QByteArray level = firstLevel(topic.topic);
        // Kept in order of first appearance: rows "plant/a", "hall/b", "plant/c" give "plant/#"
        // then "hall/#".
        if (!levels.contains(level)) {
            levels.insert(level);
            filters.append(level + "/#");
        }
    }
    return filters;
}

WatchPlan WatchPlan::fromFolder(const ConfigurationFolder& folder, const TextTable& texts)
{
    WatchPlan plan;
    const CompileSources sources = folder.sources();
    const ParameterSet parameters = FolderSources::parameters(sources);
    const IoLinkFolder ioLink(folder.path(), folder.appFolder(), sources.parGen,
                              sources.ioLinkSetAccess);
    const TopicFile::Content topicFile = FolderSources::topics(sources);
    // What the converter publishes is what the checked compile sends it: the rows are read
    // back from bank 3 as the simulator reads them.
    const ConfigurationFolder::Check check =
        folder.check({parameters, ioLink.configuration(), topicFile, sources}, texts,
                     IoLinkNumbers::systemDecimalSeparator());
    // A refused plan has no topics, and its broker settings stay default.
    if (!check.passed()) {
        plan.refusal = check.refusal();
        return plan;
    }
    const SimBanks banks =
        SimBanks::decode({check.banks.bank(1), check.banks.bank(2), check.banks.bank(3)}, texts);
    if (banks.refusal) {
        plan.refusal = banks.refusal;
        return plan;
    }
    // The check admits no more than Most_Topics publish rows.
    const TMQTT& record = banks.broker;
    plan.broker = BrokerSettings::fromRecord(record, texts);
    const std::vector<PlacedData::Item> placed =
        PlacedData::items(ioLink.configuration(), DataMap::Area::Input);
    // Rows are numbered from 1 in record order, which becomes the order of the ledger's states and
    // of the saved lines.
    for (std::size_t i = 0; i < record.Publish_Data.size(); ++i) {
        const TMQTT_Publish_Data& data = record.Publish_Data[i];
        WatchTopic topic = publishTopic(int(i) + 1, data);
        addItem(topic, data.Position, ioLink.configuration(), placed);
        plan.topics.push_back(std::move(topic));
    }
    const TMQTTPacket_ConnectData& connect = record.Connect_Data;
    // The Will and connection topics come after all publish rows, and only when switched on with a
    // non-empty topic name.
    if (connect.WillFlag != 0 && !connect.Will.TopicName.CString.isEmpty())
        plan.topics.push_back(fixedTopic(WatchTopic::Kind::Will, connect.Will.TopicName.CString,
                                         connect.Will.WillMessage.CString,
                                         connect.Will.Retained != 0));
    if (record.onconnectFlag != 0 && !record.onconnect.topicName.CString.isEmpty())
        plan.topics.push_back(
            fixedTopic(WatchTopic::Kind::Connection, record.onconnect.topicName.CString,
                       record.onconnect.conn_message.CString, record.onconnect.reteined != 0));
    return plan;
}
