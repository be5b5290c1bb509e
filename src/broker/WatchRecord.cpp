/*
 * Turns a watch into a record and back. WatchRecord holds the lines the ledger produced, the
 * strangers and the start and end times. It writes them as a JSON object keyed by fixed names, and
 * reads such an object back with strict checks on kind, flags and times. Flag and row texts come
 * from the TextTable given and go into the saved remarks. save and read wrap the JSON in a file,
 * and read fails with KtError.
 */
#include "broker/WatchRecord.h"

#include "broker/WatchDecoding.h"
#include "broker/WatchTexts.h"
#include "common/FileBytes.h"
#include "common/KtError.h"
#include "common/SafeFile.h"
#include "common/ShownText.h"
#include "common/TextFormat.h"
#include "texts/TextTable.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>
#include <array>

using namespace Qt::StringLiterals;

namespace {

// A saved check of 1026 topics takes well under a megabyte.
constexpr qint64 Largest_File = 16 * 1024 * 1024;

// The format key marks a saved check; fromJson refuses any object whose format differs before
// looking at its lines.
constexpr QStringView Format_Key = u"format";
constexpr QStringView Format = u"kt40512-watch";

struct FlagKey {
    WatchLedger::Flag flag;
    QStringView key;
};
// Holds all five flags, so the searches in toJson always find one; these names are the only ones
// fromJson accepts.
constexpr std::array<FlagKey, 5> Flag_Keys{
    {{WatchLedger::Flag::Silent, u"silent"},
     {WatchLedger::Flag::DoesNotDecode, u"doesNotDecode"},
     {WatchLedger::Flag::OutOfRange, u"outOfRange"},
     {WatchLedger::Flag::RetainedDiffers, u"retainedDiffers"},
     {WatchLedger::Flag::NotSeenYet, u"notSeen"}}};

struct KindKey {
    WatchTopic::Kind kind;
    QStringView key;
};
constexpr std::array<KindKey, 3> Kind_Keys{{{WatchTopic::Kind::Publish, u"publish"},
                                            {WatchTopic::Kind::Will, u"will"},
                                            {WatchTopic::Kind::Connection, u"connection"}}};

QString timeText(qint64 ms)
{
    // Times are written in UTC with milliseconds: 1500 ms gives 1970-01-01T00:00:01.500Z.
    return QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC).toString(Qt::ISODateWithMs);
}

std::optional<qint64> timeOf(const QJsonValue& value)
{
    const QDateTime time = QDateTime::fromString(value.toString(), Qt::ISODateWithMs);
    if (!time.isValid())
        return std::nullopt;
    return time.toMSecsSinceEpoch();
}

QJsonValue optionalNumber(const std::optional<double>& number)
{
    // An absent bound is written as JSON null, and numberOf reads it back as none.
    return number ? QJsonValue(*number) : QJsonValue();
}

std::optional<double> numberOf(const QJsonValue& value)
{
    return value.isDouble() ? std::optional<double>(value.toDouble()) : std::nullopt;
}

std::optional<WatchRecord::Line> lineFromJson(const QJsonObject& object)
{
    WatchRecord::Line line;
    const QString kind = object.value(u"kind").toString();
    const auto kindKey = std::ranges::find(Kind_Keys, QStringView(kind), &KindKey::key);
    if (kindKey == Kind_Keys.end() || !object.value(u"topic").isString() ||
        !object.value(u"count").isDouble())
        return std::nullopt;
    line.kind = kindKey->kind;
    line.row = object.value(u"row").toInt();
    line.topic = object.value(u"topic").toString();
    line.description = object.value(u"description").toString();
    line.timerMs = qint64(object.value(u"timerMs").toDouble());
    line.lowest = numberOf(object.value(u"lowest"));
    line.highest = numberOf(object.value(u"highest"));
    line.count = qint64(object.value(u"count").toDouble());
    // A missing "last" means never seen; one present but unparsable rejects the line.
    if (object.value(u"last").isString()) {
        line.lastMs = timeOf(object.value(u"last"));
        if (!line.lastMs)
            return std::nullopt;
    }
    line.lastValue = object.value(u"lastValue").toString();
    line.scaledValue = object.value(u"scaledValue").toString();
    line.undecodable = qint64(object.value(u"undecodable").toDouble());
    line.outOfRange = qint64(object.value(u"outOfRange").toDouble());
    for (const QJsonValue flag : object.value(u"flags").toArray()) {
        const QString name = flag.toString();
        const auto key = std::ranges::find(Flag_Keys, QStringView(name), &FlagKey::key);
        // One unknown flag name rejects the line, and through fromJson the whole record.
        if (key == Flag_Keys.end())
            return std::nullopt;
        line.flags.append(key->flag);
    }
    return line;
}

} // namespace

bool WatchRecord::Line::flagged() const
{
    // NotSeenYet is a note, so a line with only that flag is not flagged.
    return std::ranges::any_of(
        flags, [](WatchLedger::Flag flag) { return flag != WatchLedger::Flag::NotSeenYet; });
}

bool WatchRecord::flagged() const
{
    // Any listed stranger flags the record, even when every line is clean; strangersLeftOut alone
    // does not.
    return flaggedLines() > 0 || !strangers.empty();
}

int WatchRecord::flaggedLines() const
{
    return int(std::ranges::count_if(lines, &Line::flagged));
}

QString WatchRecord::flagText(const Line& line, WatchLedger::Flag flag, const TextTable& texts)
{
    switch (flag) {
    case WatchLedger::Flag::Silent:
        return TextFormat::printf(texts.text(WatchTexts::Silent), line.timerMs);
    case WatchLedger::Flag::DoesNotDecode:
        return TextFormat::printf(texts.text(WatchTexts::Does_Not_Decode), line.undecodable);
    case WatchLedger::Flag::OutOfRange:
        return TextFormat::printf(
            texts.text(WatchTexts::Out_Of_Range), line.outOfRange,
            QString::fromUtf8(WatchDecoding::numberText(line.lowest.value_or(-qInf()))),
            QString::fromUtf8(WatchDecoding::numberText(line.highest.value_or(qInf()))));
    case WatchLedger::Flag::RetainedDiffers:
        return texts.text(WatchTexts::Retained_Differs);
    case WatchLedger::Flag::NotSeenYet:
        break;
    }
    return texts.text(WatchTexts::Not_Seen);
}

QString WatchRecord::rowText(const Line& line, const TextTable& texts)
{
    switch (line.kind) {
    case WatchTopic::Kind::Will:
        return texts.text(WatchTexts::Will);
    case WatchTopic::Kind::Connection:
        return texts.text(WatchTexts::Connection);
    case WatchTopic::Kind::Publish:
        break;
    }
    // Publish rows show their number, from 1.
    return QString::number(line.row);
}

QString WatchRecord::lastSeenText(const Line& line, const TextTable& texts) const
{
    if (!line.lastMs)
        return texts.text(WatchTexts::Never);
    return TextFormat::printf(texts.text(WatchTexts::Seconds_Ago),
                              qMax<qint64>(0, (endMs - *line.lastMs) / 1000));
}

QJsonObject WatchRecord::toJson(const TextTable& texts) const
{
    QJsonArray topics;
    for (const Line& line : lines) {
        QJsonArray flags;
        QJsonArray remarks;
        for (const WatchLedger::Flag flag : line.flags) {
            // The remarks are the flag texts in the given texts' language, saved beside the keys;
            // fromJson reads only the keys.
            flags.append(std::ranges::find(Flag_Keys, flag, &FlagKey::flag)->key.toString());
            remarks.append(flagText(line, flag, texts));
        }
        topics.append(QJsonObject{
            {u"kind"_s, std::ranges::find(Kind_Keys, line.kind, &KindKey::kind)->key.toString()},
            {u"row"_s, line.row},
            {u"topic"_s, line.topic},
            {u"description"_s, line.description},
            {u"timerMs"_s, line.timerMs},
            {u"lowest"_s, optionalNumber(line.lowest)},
            {u"highest"_s, optionalNumber(line.highest)},
            {u"count"_s, line.count},
            {u"last"_s, line.lastMs ? QJsonValue(timeText(*line.lastMs)) : QJsonValue()},
            {u"lastValue"_s, line.lastValue},
            {u"scaledValue"_s, line.scaledValue},
            {u"undecodable"_s, line.undecodable},
            {u"outOfRange"_s, line.outOfRange},
            {u"flags"_s, flags},
            {u"remarks"_s, remarks}});
    }
    QJsonArray others;
    for (const WatchLedger::Stranger& stranger : strangers)
        others.append(QJsonObject{{u"topic"_s, QString::fromUtf8(stranger.topic)},
                                  {u"count"_s, stranger.count}});
    // flagged is stored for readers of the file; fromJson does not read it, and flagged()
    // recomputes it from the lines.
    return {{Format_Key.toString(), Format.toString()},
            {u"broker"_s, broker},
            {u"clientId"_s, clientId},
            {u"start"_s, timeText(startMs)},
            {u"end"_s, timeText(endMs)},
            {u"flagged"_s, flagged()},
            {u"topics"_s, topics},
            {u"strangers"_s, others},
            {u"strangersLeftOut"_s, strangersLeftOut}};
}

std::optional<WatchRecord> WatchRecord::fromJson(const QJsonObject& object)
{
    if (object.value(Format_Key).toString() != Format)
        return std::nullopt;
    WatchRecord record;
    record.broker = object.value(u"broker").toString();
    record.clientId = object.value(u"clientId").toString();
    // Both times are required; an object lacking either is refused.
    const std::optional<qint64> start = timeOf(object.value(u"start"));
    const std::optional<qint64> end = timeOf(object.value(u"end"));
    if (!start || !end)
        return std::nullopt;
    record.startMs = *start;
    record.endMs = *end;
    for (const QJsonValue value : object.value(u"topics").toArray()) {
        std::optional<Line> line = lineFromJson(value.toObject());
        if (!line)
            return std::nullopt;
        record.lines.push_back(std::move(*line));
    }
    // Strangers are read without checks: a missing topic or count gives an empty topic or 0.
    for (const QJsonValue value : object.value(u"strangers").toArray()) {
        const QJsonObject stranger = value.toObject();
        record.strangers.push_back({stranger.value(u"topic").toString().toUtf8(),
                                    qint64(stranger.value(u"count").toDouble())});
    }
    record.strangersLeftOut = qint64(object.value(u"strangersLeftOut").toDouble());
    return record;
}

void WatchRecord::save(const QString& path, const TextTable& texts) const
{
    // The saved text is the indented form of toJson, remarks included.
    SafeFile::writeAll(path, QJsonDocument(toJson(texts)).toJson(QJsonDocument::Indented));
}

WatchRecord WatchRecord::read(const QString& path, const TextTable& texts)
{
    // When readAtMost gives no bytes, or the JSON is invalid, not an object or refused by
    // fromJson, the same KtError naming the path follows.
    const std::optional<QByteArray> bytes = FileBytes::readAtMost(path, Largest_File);
    QJsonParseError error{};
    const QJsonDocument document =
        bytes ? QJsonDocument::fromJson(*bytes, &error) : QJsonDocument();
    std::optional<WatchRecord> record;
    if (bytes && error.error == QJsonParseError::NoError && document.isObject())
        record = fromJson(document.object());
    if (!record)
        throw KtError(
            TextFormat::printf(texts.text(WatchTexts::Not_A_Saved_Check), ShownText::path(path)));
    return *record;
}
