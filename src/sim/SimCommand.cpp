/*
 * Parses one input line into a SimCommand, or into Malformed when the line fits no form. Fixed
 * lines are compared whole. set and get lines are cut into five blank-separated words plus the
 * rest, and their numbers are read with std::from_chars.
 */
#include "sim/SimCommand.h"

#include "sim/DataArea.h"

#include <QList>

#include <charconv>

namespace {

std::optional<qint64> wholeNumber(QByteArrayView text)
{
    qint64 value = 0;
    const char* const last = text.data() + text.size();
    const std::from_chars_result result = std::from_chars(text.data(), last, value);
    // Rejects empty text, a number out of qint64 range, and any trailing character. from_chars
    // takes a leading '-' but not '+' or blanks.
    if (text.isEmpty() || result.ec != std::errc() || result.ptr != last)
        return std::nullopt;
    return value;
}

// The line's first `count` words, split at single blanks, and what follows them.
struct Words {
    QList<QByteArrayView> words;
    QByteArrayView rest;
};

// Each single blank ends a word, so two blanks in a row give an empty word, which later fails as a
// number or type.
Words split(QByteArrayView line, int count)
{
    Words result;
    while (result.words.size() < count && !line.isEmpty()) {
        const qsizetype blank = line.indexOf(' ');
        result.words.append(blank < 0 ? line : line.first(blank));
        line = blank < 0 ? QByteArrayView() : line.sliced(blank + 1);
    }
    result.rest = line;
    return result;
}

} // namespace

std::variant<SimCommand, SimCommand::Malformed> SimCommand::parse(QByteArrayView line)
{
    // A line may arrive with '\n', "\r\n" or neither. All three parse alike.
    if (line.endsWith('\n'))
        line.chop(1);
    if (line.endsWith('\r'))
        line.chop(1);
    SimCommand command;
    if (line == "quit")
        return command;
    if (line == "pause devices" || line == "resume devices") {
        command.kind = line.startsWith("pause") ? Kind::PauseDevices : Kind::ResumeDevices;
        return command;
    }
    const bool set = line.startsWith("set ");
    const Words words = split(line, 5);
    // A get line must end after LENGTH. A set line keeps everything after LENGTH's blank as its
    // value, which may be empty: "set in 0 Int 4" sets an empty value.
    if (words.words.size() < 5 || (!set && (words.words[0] != "get" || !words.rest.isEmpty())))
        return Malformed{};
    command.kind = set ? Kind::Set : Kind::Get;
    if (words.words[1] != "in" && words.words[1] != "out")
        return Malformed{};
    command.area = words.words[1] == "in" ? Area::In : Area::Out;
    const std::optional<qint64> position = wholeNumber(words.words[2]);
    const std::optional<AreaValue::DataType> type =
        AreaValue::fromName(QString::fromLatin1(words.words[3]));
    const std::optional<qint64> length = wholeNumber(words.words[4]);
    // LENGTH must be 1 to Size. POSITION is only required to be a whole number here, negatives
    // included.
    if (!position || !type || !length || *length < 1 || *length > DataArea::Size)
        return Malformed{};
    command.position = *position;
    command.type = *type;
    // The check above keeps LENGTH at most Size, so it fits in int.
    command.length = int(*length);
    command.value = words.rest.toByteArray();
    return command;
}
