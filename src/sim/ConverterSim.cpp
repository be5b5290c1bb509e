/*
 * Simulates a converter between IO-Link process data and MQTT for a bank's broker record,
 * reporting what it does as compact JSON lines through the sink. It keeps two byte areas. m_in is
 * filled by stepDevices from each channel's input items and read by publicationsDue. m_out is
 * written by receive for subscribed messages and by Set commands. Time enters only as the nowMs
 * and time text given to publicationsDue. command returns false only for Quit. Every problem
 * becomes an "error" event, and none stops the simulation.
 */
#include "sim/ConverterSim.h"

#include "common/TextFormat.h"
#include "iolink/ItemPlace.h"
#include "sim/AreaValue.h"
#include "sim/DeviceRamp.h"
#include "sim/Excerpt.h"
#include "sim/PayloadLimit.h"
#include "sim/SimCommand.h"
#include "sim/SimTexts.h"
#include "sim/TopicTemplate.h"
#include "texts/TextTable.h"

#include <QJsonArray>
#include <QJsonDocument>

ConverterSim::ConverterSim(const TMQTT& broker, std::vector<BankDump::Channel> channels,
                           const TextTable& texts, Sink sink)
    : m_broker(broker)
    , m_channels(std::move(channels))
    , m_texts(texts)
    , m_sink(std::move(sink))
    , m_reported(broker.Publish_Data.size(), false)
{
    for (const TMQTT_Publish_Data& publication : m_broker.Publish_Data)
        m_triggers.emplace_back(publication.Options, publication.Timer);
}

void ConverterSim::setOutputItemName(int channel, int row, const QString& name)
{
    m_outputNames.insert({channel, row}, name);
}

QByteArray ConverterSim::eventLine(const QJsonObject& event)
{
    // The compact form keeps each event on a single line of output.
    return QJsonDocument(event).toJson(QJsonDocument::Compact);
}

// event is taken by value, so callers pass their context object and it gains the "event" and
// "message" keys here.
void ConverterSim::error(QJsonObject event, const QString& message)
{
    event.insert(QStringLiteral("event"), QStringLiteral("error"));
    event.insert(QStringLiteral("message"), message);
    m_sink(eventLine(event));
}

void ConverterSim::stepDevices()
{
    // While paused the step counter stands still as well, so resuming continues the ramps where
    // they stopped.
    if (m_paused)
        return;
    for (const BankDump::Channel& channel : m_channels) {
        for (const TIO_Link_Process_Data& item : channel.lists.List_ProDataIn)
            m_in.writeField(item.Position, item.Bit, item.bit_length,
                            DeviceRamp::value(item, m_step));
    }
    ++m_step;
}

std::vector<ConverterSim::Message> ConverterSim::publicationsDue(qint64 nowMs,
                                                                 const QByteArray& time)
{
    std::vector<Message> due;
    // Every publication is read and converted on every poll, even when not due, so a bad type or
    // position is reported on the first poll.
    for (std::size_t i = 0; i < m_broker.Publish_Data.size(); ++i) {
        const TMQTT_Publish_Data& publication = m_broker.Publish_Data[i];
        const QString topic = QString::fromUtf8(publication.Publish_Topic.CString);
        const std::optional<AreaValue::DataType> type = AreaValue::fromCode(publication.Type_Data);
        const std::optional<QByteArray> bytes = m_in.read(publication.Position, publication.Length);
        const std::optional<QByteArray> value =
            type && bytes ? AreaValue::text(*type, *bytes) : std::nullopt;
        if (!value) {
            // The flag is never reset, so only the first failure of a publication is reported,
            // even if it later fails for another reason.
            if (!m_reported[i]) {
                m_reported[i] = true;
                QString message =
                    !type    ? TextFormat::printf(m_texts.text(SimTexts::Unknown_Data_Type),
                                                  publication.Type_Data)
                    : !bytes ? TextFormat::printf(m_texts.text(SimTexts::Outside_Area),
                                                  publication.Position, publication.Length)
                             : TextFormat::printf(m_texts.text(SimTexts::Value_Not_Converted),
                                                  QString::fromLatin1(bytes->toBase64()),
                                                  AreaValue::name(*type), publication.Length);
                error({{QStringLiteral("topic"), topic}}, message);
            }
            continue;
        }
        // The trigger receives the raw bytes along with the time.
        if (!m_triggers[i].due(nowMs, *bytes))
            continue;
        // The topic is sent as its stored bytes. The payload is the output template filled with
        // the value text, the description and the time text.
        Message message{
            publication.Publish_Topic.CString,
            TopicTemplate::fill(publication.Output_Template, *value, publication.Description, time),
            publication.QoS, publication.Retained != 0};
        // The publish event is written as soon as the message is found due, before the caller
        // sends anything.
        m_sink(eventLine({{QStringLiteral("event"), QStringLiteral("publish")},
                          {QStringLiteral("topic"), topic},
                          {QStringLiteral("payload"), QString::fromUtf8(message.payload)},
                          {QStringLiteral("qos"), message.qos},
                          {QStringLiteral("retain"), message.retain}}));
        due.push_back(std::move(message));
    }
    return due;
}

void ConverterSim::receive(int index, QByteArrayView payload)
{
    // An index outside the subscriptions is dropped without any event.
    if (index < 0 || std::size_t(index) >= m_broker.Subscribe_Data.size())
        return;
    const TMQTT_Subscribe_Data& subscription = m_broker.Subscribe_Data[std::size_t(index)];
    // Topic_Filters is indexed in step with Subscribe_Data.
    const QString topic = QString::fromUtf8(m_broker.Topic_Filters[std::size_t(index)].CString);
    const QJsonObject where{{QStringLiteral("topic"), topic},
                            {QStringLiteral("payload"), Excerpt::quote(payload, m_texts)}};
    const std::optional<AreaValue::DataType> type = AreaValue::fromCode(subscription.Type_SubData);
    // The length is checked before matching, so an oversized payload never reaches the template.
    // The limit depends on the template, the type and the length.
    const qint64 limit =
        PayloadLimit::longest(subscription.Input_Template, type, subscription.Length);
    if (payload.size() > limit) {
        error(where, TextFormat::printf(m_texts.text(SimTexts::Payload_Too_Long), payload.size(),
                                        limit, topic));
        return;
    }
    const std::optional<QByteArray> value =
        TopicTemplate::match(subscription.Input_Template, payload);
    if (!value) {
        error(where, TextFormat::printf(m_texts.text(SimTexts::Template_Mismatch), topic));
        return;
    }
    // The type is checked after the match, so a payload that does not match is reported as a
    // mismatch even when the type is unknown.
    if (!type) {
        error(where, TextFormat::printf(m_texts.text(SimTexts::Unknown_Data_Type),
                                        subscription.Type_SubData));
        return;
    }
    const std::optional<QByteArray> bytes =
        AreaValue::bytes(*type, int(subscription.Length), *value);
    if (!bytes) {
        error(where, TextFormat::printf(m_texts.text(SimTexts::Value_Not_Converted),
                                        Excerpt::quote(*value, m_texts), AreaValue::name(*type),
                                        subscription.Length));
        return;
    }
    // The value reported is the text of the stored bytes, in normal form: an Int given as "007" is
    // written and reported as "7".
    if (!writeOut(subscription.Position, *bytes, *AreaValue::text(*type, *bytes)))
        error(where, TextFormat::printf(m_texts.text(SimTexts::Outside_Area), subscription.Position,
                                        subscription.Length));
}

bool ConverterSim::writeOut(qint64 position, const QByteArray& bytes, const QByteArray& value)
{
    // Nothing is reported here when the range lies outside the area; each caller reports that
    // itself.
    if (!m_out.write(position, bytes))
        return false;
    m_sink(eventLine({{QStringLiteral("event"), QStringLiteral("write")},
                      {QStringLiteral("area"), QStringLiteral("out")},
                      {QStringLiteral("position"), position},
                      {QStringLiteral("length"), bytes.size()},
                      {QStringLiteral("value"), QString::fromUtf8(value)},
                      {QStringLiteral("items"), outputItems(position, bytes.size())}}));
    return true;
}

QJsonArray ConverterSim::outputItems(qint64 position, qint64 length) const
{
    QJsonArray items;
    // end is exclusive: the bytes written are position to end - 1.
    const qint64 end = position + length;
    for (const BankDump::Channel& channel : m_channels) {
        const int number = channel.entry.channelNumber;
        const std::vector<TIO_Link_Process_Data>& out = channel.lists.List_ProDataOut;
        for (std::size_t row = 0; row < out.size(); ++row) {
            const TIO_Link_Process_Data& item = out[row];
            // A write covers whole bytes, and a field that can be read lies in its bytes: it is
            // touched when its bytes are.
            const ItemPlace place(item.Position, item.Bit, item.bit_length);
            // A write of 2 bytes at 4 touches the bytes 4 and 5. An item whose endByte is 4, or
            // whose position is 6, is skipped.
            if (place.endByte() <= position || place.position() >= end)
                continue;
            const std::optional<quint64> value =
                m_out.readField(item.Position, item.Bit, item.bit_length);
            // An item whose field cannot be read back from the area is left out of the list.
            if (!value)
                continue;
            // An item with no name set by setOutputItemName is called by its row, counted from 1.
            const QString name = m_outputNames.value(
                {number, int(row)},
                TextFormat::printf(m_texts.text(SimTexts::Process_Data_Out_Item), row + 1));
            items.append(QJsonObject{{QStringLiteral("channel"), number},
                                     {QStringLiteral("item"), name},
                                     {QStringLiteral("value"), QString::number(*value)}});
        }
    }
    return items;
}

bool ConverterSim::command(QByteArrayView line)
{
    const auto parsed = SimCommand::parse(line);
    // Trailing CR and LF are cut only for echoing in events. parse receives the line as it came.
    QByteArrayView shown = line;
    while (shown.endsWith('\n') || shown.endsWith('\r'))
        shown.chop(1);
    if (std::holds_alternative<SimCommand::Malformed>(parsed)) {
        const QString quoted = Excerpt::quote(shown, m_texts);
        error({{QStringLiteral("command"), quoted}},
              TextFormat::printf(m_texts.text(SimTexts::Unknown_Command), quoted));
        // A malformed line is reported, and the session goes on.
        return true;
    }
    const SimCommand& command = std::get<SimCommand>(parsed);
    // Quit is the only command that ends the session, and it produces no event.
    if (command.kind == SimCommand::Kind::Quit)
        return false;
    run(command, shown);
    return true;
}

void ConverterSim::commandTooLong(const LineReader::Line& line)
{
    // Only the part the reader kept is quoted, next to the full length of the line.
    error({{QStringLiteral("command"), Excerpt::quote(line.text, line.length, m_texts)}},
          TextFormat::printf(m_texts.text(SimTexts::Command_Too_Long), line.length,
                             LineReader::Longest));
}

void ConverterSim::run(const SimCommand& command, QByteArrayView shown)
{
    // Every error this command causes echoes the command, trimmed.
    const QJsonObject where{{QStringLiteral("command"), Excerpt::quote(shown, m_texts).trimmed()}};
    const auto outside = [&] {
        error(where, TextFormat::printf(m_texts.text(SimTexts::Outside_Area), command.position,
                                        command.length));
    };
    // The area is chosen before the switch, even though pause and resume use none.
    DataArea& area = command.area == SimCommand::Area::In ? m_in : m_out;
    switch (command.kind) {
    case SimCommand::Kind::PauseDevices:
    case SimCommand::Kind::ResumeDevices:
        // Pause and resume produce no event.
        m_paused = command.kind == SimCommand::Kind::PauseDevices;
        return;
    case SimCommand::Kind::Get: {
        const std::optional<QByteArray> bytes = area.read(command.position, command.length);
        if (!bytes)
            return outside();
        const std::optional<QByteArray> value = AreaValue::text(command.type, *bytes);
        if (!value)
            return error(where, TextFormat::printf(m_texts.text(SimTexts::Value_Not_Converted),
                                                   QString::fromLatin1(bytes->toBase64()),
                                                   AreaValue::name(command.type), command.length));
        // A Get answers with the bare value text, not with a JSON event.
        return m_sink(*value);
    }
    case SimCommand::Kind::Set: {
        const std::optional<QByteArray> bytes =
            AreaValue::bytes(command.type, command.length, command.value);
        if (!bytes)
            return error(where, TextFormat::printf(m_texts.text(SimTexts::Value_Not_Converted),
                                                   Excerpt::quote(command.value, m_texts),
                                                   AreaValue::name(command.type), command.length));
        // Only writes to the output area give a write event with the items touched. A write to the
        // input area is silent, and unless devices are paused the next stepDevices writes over the
        // input item fields it covers.
        const bool written =
            command.area == SimCommand::Area::In
                ? m_in.write(command.position, *bytes)
                : writeOut(command.position, *bytes, *AreaValue::text(command.type, *bytes));
        if (!written)
            outside();
        return;
    }
    // Quit is handled in command, so reaching it here does nothing.
    case SimCommand::Kind::Quit:
        return;
    }
}
