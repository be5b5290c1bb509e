/*
 * Checks an IO-Link configuration before it is saved, and builds the texts of related notices.
 * Check_Configuration makes one Walk. The walk first refuses kept extra channels and extra rows.
 * It then checks the channels in order, each as its pin 4 mode requires, and carries the running
 * ends of the input and output areas from one channel to the next. Each failing check appends one
 * error, located by channel, grid, row and column, and the walk stops there. Warnings build up and
 * are returned with the verdict either way. VarInRange and Check_SimpleDataType test a value
 * against the type the IODD gives the variable.
 */
#include "iolink/IoLinkCheck.h"

#include "common/TextFormat.h"
#include "common/TextRules.h"
#include "iodd/TIODD.h"
#include "iolink/ChannelElements.h"
#include "iolink/ChannelGridRows.h"
#include "iolink/IoLinkConfiguration.h"
#include "iolink/IoddItems.h"
#include "iolink/ItemPlace.h"
#include "iolink/SetAccessRecords.h"
#include "iolink/VariableGridRows.h"
#include "texts/TextTable.h"

#include <limits>
#include <optional>

namespace IoLinkCheck {

namespace {
using TextRules::readWholeNumber64;
namespace Rows = ChannelGridRows;
using VarColumn = VariableGridRows::Column;

// Puts the fields in the order Message::Where takes them (column, grid, row, channel), narrowing
// row and channel to int.
Message::Where at(qint64 channel, Grid grid, qint64 row, int column)
{
    return {column, int(grid), int(row), int(channel)};
}

// An absent value fails every range, so a text that is not a whole number is refused. Both bounds
// are inclusive.
bool inRange(const std::optional<qint64>& value, qint64 low, qint64 high)
{
    return value && *value >= low && *value <= high;
}

bool inRange64(const QString& text, qint64 low, qint64 high)
{
    return inRange(readWholeNumber64(text), low, high);
}

// Reads the text as an int, then compares it with the 64-bit bounds.
bool inRange32(QStringView text, qint64 low, qint64 high)
{
    const std::optional<int> value = TextRules::readWholeNumber(text);
    return value && *value >= low && *value <= high;
}

QString copyReason(const IoLinkConfiguration::UnreadableCopy& copy, const TextTable& texts)
{
    using Cause = IoLinkConfiguration::UnreadableCopy::Cause;
    // The Missing and NotAFileName causes use fixed table texts. Any other cause gives the
    // reader's own error text.
    return copy.cause == Cause::Missing        ? texts.text(1740)
           : copy.cause == Cause::NotAFileName ? texts.text(1741)
                                               : copy.readerError;
}

namespace Limits = SetAccessRecords::FieldLimits;

// Whether the converter's field holds the value as the compiler reads it: an empty text takes
// the field's default, any other must be a whole number within the field.
bool fitsField(QStringView text, qint64 low, qint64 high)
{
    return text.isEmpty() || inRange(readWholeNumber64(text), low, high);
}

// Bytes from a length text, 0 when the text is not a whole number.
qint64 bytesOrZero(const QString& bitLength)
{
    // A length that is 0, negative or not a number counts as 0 bytes, so such an item does not
    // push the channel's end. Any other length goes to byteCount as the original text.
    const qint64 bits = readWholeNumber64(bitLength).value_or(0);
    return bits <= 0 ? 0 : IoLinkNumbers::byteCount(bitLength);
}

// One walk over the channels; messages collects the warnings and the error that ends it.
class Walk final {
public:
    // Holds references only, so the configuration and the texts must outlive the walk.
    // Check_Configuration makes and runs it in one expression.
    Walk(const IoLinkConfiguration& configuration, const TextTable& texts, QChar separator)
        : m_configuration(configuration)
        , m_texts(texts)
        , m_separator(separator)
    {}

    CheckResult run()
    {
        // Before the ports: settings the converter would never see must not be saved unseen.
        if (const QList<int> extra = m_configuration.extraChannels(); !extra.isEmpty())
            return refused(error(1738, {ChannelElements::numbersText(extra)}));
        if (const QList<IoLinkConfiguration::ExtraRow> rows = m_configuration.extraRows();
            !rows.isEmpty()) {
            // Only the first extra row is named. The error points at the channel's file-name cell
            // in the channel list, whose row is the channel number minus 1.
            const IoLinkConfiguration::ExtraRow& row = rows.constFirst();
            const qint64 n = row.channel;
            return refused(
                error(1763,
                      {n, listTitle(row.list, m_texts), qint64(row.row), rowKeyText(row, m_texts),
                       m_configuration.channel(row.channel).IODD_File},
                      at(n, Grid::Channels, n - 1, Rows::FileName)));
        }
        // Channels are numbered from 1. The first channel that fails ends the walk, with the
        // messages gathered so far.
        for (int n = 1; n <= m_configuration.Num_Channels(); ++n) {
            if (!checkChannel(n))
                return refused();
        }
        // The area ends are compared only after all channels, because each channel moves them
        // further.
        if (m_inputEnd > MaxPosition)
            return refused(error(1707, {m_inputEnd}));
        if (m_outputEnd > MaxPosition)
            return refused(error(1708, {m_outputEnd}));
        return {true, m_messages};
    }

private:
    // Always returns false, so a check can append its error and stop the walk with a single return
    // error(...).
    bool error(int entry, std::initializer_list<TextFormat::Argument> arguments,
               std::optional<Message::Where> where = std::nullopt)
    {
        m_messages.append(
            Message::error(TextFormat::format(m_texts.text(entry), arguments), where));
        return false;
    }

    void warning(int entry, std::initializer_list<TextFormat::Argument> arguments)
    {
        m_messages.append(Message::warning(TextFormat::format(m_texts.text(entry), arguments)));
    }

    // The ignored bool lets refused(error(...)) append the error and refuse in one expression.
    CheckResult refused(bool = false) const { return {false, m_messages}; }

    // Looks up the cause recorded for channel n when the file was loaded. With none recorded, it
    // uses the same text as a missing copy.
    QString unreadableReason(int n) const
    {
        for (const IoLinkConfiguration::UnreadableCopy& copy : m_configuration.unreadableCopies()) {
            if (copy.channel == n)
                return copyReason(copy, m_texts);
        }
        return m_texts.text(1740);
    }

    // Only a channel that reads pin 2 is checked here. When end is given, the pin's byte extends
    // the input area's running end to position + 1. The non-IO-Link modes pass null, so there the
    // place is checked but not counted.
    bool checkPin2(qint64 n, const TChannel_IOLink& channel, qint64* end)
    {
        if (!channel.readsPin2())
            return true;
        const std::optional<qint64> position = readWholeNumber64(channel.Pin2_Pos);
        if (!inRange(position, 0, MaxPosition))
            return error(1701, {n, MaxPosition}, at(n, Grid::IoOptions, 2, Rows::IoPosition));
        if (!inRange64(channel.Pin2_Bit, 0, 7))
            return error(1702, {n}, at(n, Grid::IoOptions, 2, Rows::IoStartBit));
        if (end)
            *end = qMax(*end, *position + 1);
        return true;
    }

    bool checkChannel(qint64 n)
    {
        const TChannel_IOLink& channel = m_configuration.channel(int(n));
        // An empty or disabled mode passes without any check and uses no area space.
        if (channel.Pin4Mode.isEmpty() || channel.Pin4Mode == TChannel_IOLink::Disable)
            return true;
        // Every mode other than IO-Link checks only the pin places, and adds nothing to either
        // area end.
        if (channel.Pin4Mode != TChannel_IOLink::IOLink) {
            if (!checkPin2(n, channel, nullptr))
                return false;
            if (!inRange64(channel.Pin4_Pos, 0, MaxPosition))
                return error(1703, {n, MaxPosition}, at(n, Grid::IoOptions, 4, Rows::IoPosition));
            if (!inRange64(channel.Pin4_Bit, 0, 7))
                return error(1704, {n}, at(n, Grid::IoOptions, 4, Rows::IoStartBit));
            return checkPinFields(n, channel);
        }
        if (channel.IODD_File.isEmpty())
            return error(1700, {n}, at(n, Grid::Channels, n - 1, Rows::FileName));
        // Without its IODD copy the channel's items are neither known nor checked, and the
        // compiler would send the channel without them.
        if (!m_configuration.iodd(int(n)))
            return error(1766, {n, channel.IODD_File, unreadableReason(int(n))},
                         at(n, Grid::Channels, n - 1, Rows::FileName));
        // An empty timeout is allowed. Any other must be a whole number from 0 to 65000.
        if (!channel.TimeOut.isEmpty() && !inRange32(channel.TimeOut, 0, 65000))
            return error(1732, {n}, at(n, Grid::Channels, n - 1, Rows::TimeOut));
        if (!checkVariables(n, channel) || !checkAllOrNone(n, channel))
            return false;

        // The channel works on copies of the running ends, so a channel that fails leaves the
        // walk's ends unchanged. The input end is written back only after the events and pin 2
        // have been counted as well.
        qint64 inputEnd = m_inputEnd;
        if (!checkProcessData(n, channel, true, inputEnd))
            return false;
        qint64 outputEnd = m_outputEnd;
        if (!checkProcessData(n, channel, false, outputEnd))
            return false;
        m_outputEnd = outputEnd;
        // Every event must have a valid timeout and position, whether it is enabled or not, and
        // its position extends the input end. Only the start bit of an enabled event is checked
        // against a byte field.
        for (std::size_t row = 0; row < channel.Event_List.size(); ++row) {
            const TEventObjValue& event = channel.Event_List[row];
            if (!inRange64(event.TimeOut, 0, 100000000))
                return error(1725, {n, event.Code_},
                             at(n, Grid::Events, qint64(row), Rows::EvTimeOut));
            const std::optional<qint64> position = readWholeNumber64(event.Position);
            if (!inRange(position, 0, MaxPosition))
                return error(1726, {n, event.Code_, MaxPosition},
                             at(n, Grid::Events, qint64(row), Rows::EvPosition));
            // For example, an event at position 20 raises inputEnd to at least 21.
            inputEnd = qMax(inputEnd, *position + 1);
            if (event.Enable && !fitsField(event.Bit, 0, Limits::Byte))
                return error(3742,
                             {n, m_texts.text(Rows::eventCaptions[Rows::EvStartBit]), event.Code_,
                              qint64(0), qint64(Limits::Byte)},
                             at(n, Grid::Events, qint64(row), Rows::EvStartBit));
        }
        // Pin 2 is counted into the input end after the process data and the events.
        if (!checkPin2(n, channel, &inputEnd) || !checkPinFields(n, channel))
            return false;
        m_inputEnd = inputEnd;
        return true;
    }

    // The pin places are sent in every mode, also those the mode does not use.
    bool checkPinFields(qint64 n, const TChannel_IOLink& channel)
    {
        // Each entry refers to the channel's own text. The pin number 2 or 4 also serves as the
        // row in the I/O options grid.
        const struct {
            qint64 pin;
            const QString& text;
            Rows::IoOptionColumn column;
        } fields[] = {{2, channel.Pin2_Pos, Rows::IoPosition},
                      {2, channel.Pin2_Bit, Rows::IoStartBit},
                      {4, channel.Pin4_Pos, Rows::IoPosition},
                      {4, channel.Pin4_Bit, Rows::IoStartBit}};
        for (const auto& field : fields) {
            if (fitsField(field.text, 0, Limits::Word))
                continue;
            // The field is named from three table texts joined by commas: the options title, the
            // pin caption and the column caption.
            const QString name = m_texts.text(1709) + QStringLiteral(", ") +
                                 m_texts.text(field.pin == 2 ? 1749 : 1750) + QStringLiteral(", ") +
                                 m_texts.text(Rows::ioOptionCaptions[field.column]);
            return error(3740, {n, name, qint64(0), qint64(Limits::Word)},
                         at(n, Grid::IoOptions, field.pin, field.column));
        }
        return true;
    }

    bool checkVariables(qint64 n, const TChannel_IOLink& channel)
    {
        for (std::size_t i = 0; i < channel.Var_List.size(); ++i) {
            const TVarObjValue& item = channel.Var_List[i];
            // A disabled item is skipped entirely, including its warnings.
            if (!item.Enable)
                continue;
            const auto cell = [&](VarColumn column) {
                return at(n, Grid::Variables, qint64(i), column);
            };
            // Any access other than exactly "Read Only" counts as writable, and then needs a value
            // that suits the IODD type.
            if (item.Access != u"Read Only") {
                const QString value = TextRules::trimmed(item.Value).toString();
                if (value.isEmpty())
                    return error(1282, {n, item.Index, item.SubIndex}, cell(VarColumn::Value));
                if (!VarInRange(m_configuration, value, int(n), int(i), m_texts, m_separator,
                                m_messages)) {
                    // VarInRange appends its error without a location, so the error is placed on
                    // the Value cell here.
                    m_messages.last().where = cell(VarColumn::Value);
                    return false;
                }
            }
            const QStringView position = TextRules::trimmed(item.Position);
            if (!position.isEmpty()) {
                // The position must be a non-negative int. Values from 0 to 511 pass, but each one
                // adds a warning.
                if (!inRange32(position, 0, std::numeric_limits<int>::max()))
                    return error(1727, {n, item.Index, item.SubIndex}, cell(VarColumn::Position));
                if (inRange32(position, 0, 511))
                    warning(1728, {n, item.Index, item.SubIndex});
            }
            const QStringView readTime = TextRules::trimmed(item.ReadTime);
            // An empty read time is allowed. Any other must be from 0 to 65535.
            if (!readTime.isEmpty() && !inRange32(readTime, 0, 65535))
                return error(1730, {n, item.Index, item.SubIndex}, cell(VarColumn::ReadTime));
            const QStringView readPosition = TextRules::trimmed(item.ReadPos);
            if (!readPosition.isEmpty()) {
                if (!inRange32(readPosition, 0, std::numeric_limits<int>::max()))
                    return error(1735, {n, item.Index, item.SubIndex}, cell(VarColumn::ReadPos));
                if (inRange32(readPosition, 0, 511))
                    warning(1736, {n, item.Index, item.SubIndex});
            }
            // What the value's type allows, the converter's fields must hold as well; the
            // compiler reads the value and the places trimmed, as above.
            const struct {
                VarColumn column;
                QStringView text;
                qint64 low;
                qint64 high;
            } fields[] = {
                {VarColumn::Value, TextRules::trimmed(item.Value), Limits::ValueLow,
                 Limits::DoubleWord},
                {VarColumn::Position, position, 0, Limits::Word},
                {VarColumn::StartBit, item.Bit, 0, Limits::Byte},
                {VarColumn::Time, item.Time, 0, Limits::DoubleWord},
                {VarColumn::ReadPos, readPosition, 0, Limits::Word},
                {VarColumn::ReadStartBit, item.ReadBit, 0, Limits::Byte},
            };
            // The first field the converter cannot hold is reported with its column caption and
            // its bounds. Bit, Time and ReadBit are tested as entered, without trimming.
            for (const auto& field : fields) {
                if (!fitsField(field.text, field.low, field.high))
                    return error(3741,
                                 {n, m_texts.text(VariableGridRows::captions[field.column]),
                                  item.Index, item.SubIndex, field.low, field.high},
                                 cell(field.column));
            }
        }
        return true;
    }

    // Items of a variable that the device cannot write one by one are chosen together or not.
    bool checkAllOrNone(qint64 n, const TChannel_IOLink& channel)
    {
        // Items are grouped into runs of equal Index, because the state resets whenever Index
        // differs from the previous row's. A variable's items are therefore judged together only
        // while they are consecutive.
        bool chosen = false;
        bool unchosen = false;
        const QString* groupIndex = nullptr;
        for (std::size_t row = 0; row < channel.Var_List.size(); ++row) {
            const TVarObjValue& item = channel.Var_List[row];
            if (!groupIndex || item.Index != *groupIndex) {
                groupIndex = &item.Index;
                chosen = unchosen = false;
            }
            const std::optional<int> subIndex = TextRules::readWholeNumber(item.SubIndex);
            // Only an item whose subindex access flag is present and exactly "0", with a nonzero
            // subindex, takes part. For example, if subindex 1 is enabled and subindex 2 of the
            // same Index is not, the error points at row 2's Enable cell.
            const bool takesPart = item.SubindexAccSupPresent &&
                                   item.subindexAccessSupported == u"0" && subIndex &&
                                   *subIndex != 0;
            if (!takesPart)
                continue;
            (item.Enable ? chosen : unchosen) = true;
            if (chosen && unchosen)
                return error(1293, {n, item.Index},
                             at(n, Grid::Variables, qint64(row), VarColumn::Enable));
        }
        return true;
    }

    // end: the running end of the area, replaced by where this channel's data ends when it
    // has items.
    bool checkProcessData(qint64 n, const TChannel_IOLink& channel, bool In, qint64& end)
    {
        const auto& list = channel.processDataList(In);
        // An empty list ends nowhere: the area's running end stays (not reset to 0).
        if (!list || list->empty())
            return true;
        // In selects the input or output variant of every message entry and of the grid.
        const int gradientEntry = In ? 1283 : 1288;
        const int offsetEntry = In ? 1284 : 1289;
        const int positionEntry = In ? 1286 : 1291;
        const int bitEntry = In ? 1287 : 1292;
        const int bytesEntry = In ? 1780 : 1781;
        const Grid grid = In ? Grid::ProcessDataIn : Grid::ProcessDataOut;
        // The start value is above MaxPosition, and every position is checked against MaxPosition
        // first, so the first item's position always replaces it.
        qint64 min = 100000;
        qint64 minRow = 0;
        qint64 channelEnd = 0;
        for (std::size_t row = 0; row < list->size(); ++row) {
            const TProcDataObjValue& item = (*list)[row];
            const auto cell = [&](Rows::ProcessDataColumn column) {
                return at(n, grid, qint64(row), column);
            };
            if (!IoLinkNumbers::readGradient(item.gradient))
                return error(gradientEntry, {n, item.variableId, item.SubIndex},
                             cell(Rows::Gradient));
            if (!inRange64(item.offset, -32768, 32767))
                return error(offsetEntry, {n, item.variableId, item.SubIndex}, cell(Rows::Offset));
            const std::optional<qint64> position = readWholeNumber64(item.position);
            if (!inRange(position, 0, MaxPosition))
                return error(positionEntry, {n, item.variableId, item.SubIndex, MaxPosition},
                             cell(Rows::PdPosition));
            // On equal positions the earlier row is kept, and the overlap error points at it.
            if (*position < min) {
                min = *position;
                minRow = qint64(row);
            }
            // channelEnd is one past the last byte any item covers. For example, an item at
            // position 4 that takes 2 bytes ends at 6.
            channelEnd = qMax(channelEnd, *position + bytesOrZero(item.BitLength));
            const std::optional<qint64> bit = readWholeNumber64(item.bit);
            if (!inRange(bit, 0, 7))
                return error(bitEntry, {n, item.variableId, item.SubIndex}, cell(Rows::PdStartBit));
            // The converter moves the item's bytes: bits beyond them would be lost.
            const ItemPlace place(*position, int(*bit), ItemPlace::readBitLength(item.BitLength));
            if (!place.liesInItsBytes())
                return error(bytesEntry,
                             {n, item.variableId, item.SubIndex, qint64(place.lastBit()),
                              place.bitLength(), place.byteCount()},
                             cell(Rows::PdStartBit));
        }
        // The channel's lowest item must start at or after the end left by earlier channels. For
        // example, end 10 and an item at 8 are refused. After that, end is replaced by this
        // channel's end.
        if (min < end)
            return error(In ? 1705 : 1706, {n, end}, at(n, grid, minRow, Rows::PdPosition));
        end = channelEnd;
        return true;
    }

    const IoLinkConfiguration& m_configuration;
    const TextTable& m_texts;
    const QChar m_separator;
    QList<Message> m_messages;
    // One past the last byte used so far in the input area and the output area, across the
    // channels already walked.
    qint64 m_inputEnd = 0;
    qint64 m_outputEnd = 0;
};
} // namespace

// Each call makes a fresh walk, so nothing carries over from one check to the next.
CheckResult Check_Configuration(const IoLinkConfiguration& configuration, const TextTable& texts,
                                QChar decimalSeparator)
{
    return Walk(configuration, texts, decimalSeparator).run();
}

Message unreadableCopyMessage(const IoLinkConfiguration::UnreadableCopy& copy,
                              const TextTable& texts)
{
    return Message::warning(TextFormat::format(
        texts.text(1739), {qint64(copy.channel), copy.fileName, copyReason(copy, texts)}));
}

QString listTitle(IoLinkConfiguration::ExtraRow::List list, const TextTable& texts)
{
    using List = IoLinkConfiguration::ExtraRow::List;
    // Events, and any list the switch does not name, take the last title.
    switch (list) {
    case List::Variables:
        return texts.text(1215);
    case List::ProcessDataIn:
        return texts.text(1249);
    case List::ProcessDataOut:
        return texts.text(1250);
    case List::Events:
        break;
    }
    return texts.text(1716);
}

QString rowKeyText(const IoLinkConfiguration::ExtraRow& row, const TextTable& texts)
{
    using List = IoLinkConfiguration::ExtraRow::List;
    const auto pair = [&](int entry, const QString& value) {
        return texts.text(entry) + u' ' + value;
    };
    // Variable rows and process-data rows are named by key and subkey, each with its own captions.
    // Event rows are named by key alone.
    switch (row.list) {
    case List::Variables:
        return row.name + u' ' + pair(1218, row.key) + QStringLiteral(", ") +
               pair(1219, row.subKey);
    case List::ProcessDataIn:
    case List::ProcessDataOut:
        return row.name + u' ' + pair(1251, row.key) + QStringLiteral(", ") +
               pair(1252, row.subKey);
    case List::Events:
        break;
    }
    return row.name + u' ' + pair(1718, row.key);
}

QList<Message> extraRowNotices(const IoLinkConfiguration& configuration, const TextTable& texts)
{
    QList<Message> notices;
    const QList<IoLinkConfiguration::ExtraRow> rows = configuration.extraRows();
    // Groups consecutive rows of the same channel into one warning, with count end - i and the
    // first row's list and row. For example, rows of channels 3, 3 and 5 give two warnings,
    // counting 2 and 1.
    for (qsizetype i = 0; i < rows.size();) {
        const IoLinkConfiguration::ExtraRow& first = rows[i];
        qsizetype end = i;
        while (end < rows.size() && rows[end].channel == first.channel)
            ++end;
        notices.append(Message::warning(TextFormat::format(
            texts.text(1764),
            {qint64(first.channel), qint64(end - i), configuration.channel(first.channel).IODD_File,
             listTitle(first.list, texts), qint64(first.row)})));
        i = end;
    }
    return notices;
}

QString extraRowsQuestion(const QList<IoLinkConfiguration::ExtraRow>& rows, const TextTable& texts)
{
    Q_ASSERT(!rows.isEmpty());
    const IoLinkConfiguration::ExtraRow& first = rows.constFirst();
    // Names the total number of rows and the first row's channel, list and row.
    return TextFormat::format(texts.text(1765), {qint64(rows.size()), qint64(first.channel),
                                                 listTitle(first.list, texts), qint64(first.row)});
}

bool VarInRange(const IoLinkConfiguration& configuration, const QString& value, int channel,
                int itemPosition, const TextTable& texts, QChar decimalSeparator,
                QList<Message>& messages)
{
    const auto refuse = [&](int entry, std::initializer_list<TextFormat::Argument> arguments) {
        messages.append(Message::error(TextFormat::format(texts.text(entry), arguments)));
        return false;
    };
    const qint64 n = channel;
    // isChannel is tested first, so a number outside the layout is refused instead of reaching
    // slot's assertion.
    const TIODD* device = configuration.isChannel(channel) ? configuration.iodd(channel) : nullptr;
    if (!device)
        return refuse(1281, {n});
    const TVarObjValue& item =
        configuration.channel(channel).Var_List.at(std::size_t(itemPosition));
    const IoddItems::VariableSource source = IoddItems::findVariable(*device, item.Index);
    if (!source.variable)
        return refuse(1277, {n, item.Index, item.SubIndex});
    const TDataType* dataType = source.dataType;
    // A variable without a data type accepts any value.
    if (!dataType)
        return true;
    // sd carries the source's standardDefinitions flag into every type lookup below.
    const bool sd = source.standardDefinitions;
    const auto checkValue = [&](const TSimpleDataType* type) {
        if (type && !Check_SimpleDataType(*type, value, decimalSeparator))
            return refuse(1278, {n, item.Index, item.SubIndex});
        return true;
    };
    if (dataType->IsSimpleDataType) {
        const TSimpleDataType* type = dataType->SimpleDataType.get();
        // A reference to another simple type is followed once. If the target is missing or not
        // simple, no type is left, and checkValue then accepts the value.
        if (type && type->IsSimpleDataRef) {
            const TDataType* target = device->resolveDataTypeId(type->DataTypeId, sd);
            type = target && target->IsSimpleDataType ? target->SimpleDataType.get() : nullptr;
        }
        return checkValue(type);
    }
    const TComplexDataType* complex = dataType->ComplexDataType.get();
    if (!complex)
        return true;
    const std::optional<int> subIndex = TextRules::readWholeNumber(item.SubIndex);
    if (complex->ActualComplexDataType == acdtArrayT) {
        // An array whose element type cannot be found is refused with the same entry as a record
        // without items.
        const TSimpleDataType* element = IoddItems::arrayElement(dataType);
        if (!element)
            return refuse(1280, {n, item.Index, item.SubIndex});
        // The element numbers insertion gives: 0 to Count - 1.
        if (!subIndex || *subIndex < 0 || *subIndex >= complex->Count)
            return refuse(1279, {n, item.Index, item.SubIndex});
        return checkValue(element);
    }
    if (complex->ActualComplexDataType == acdtRecordT) {
        // A record must have at least one TRecordItem among its Arr_RecItem entries.
        bool hasItems = false;
        for (const auto& entry : complex->Arr_RecItem)
            hasItems = hasItems || std::holds_alternative<TRecordItem>(entry);
        if (!hasItems)
            return refuse(1280, {n, item.Index, item.SubIndex});
        // A subindex that is not a number, or that names no record item, is refused.
        const TRecordItem* recordItem =
            subIndex ? IoddItems::recordItem(dataType, *subIndex) : nullptr;
        if (!recordItem)
            return refuse(1279, {n, item.Index, item.SubIndex});
        return checkValue(IoddItems::recordItemType(*device, *recordItem, sd));
    }
    // Any other complex kind is accepted without a check.
    return true;
}

bool Check_SimpleDataType(const TSimpleDataType& type, const QString& value, QChar decimalSeparator)
{
    const int bits = type.BitLength;
    switch (type.ActualSimpleDataType) {
    case asdtBooleanT:
        return inRange64(value, 0, 1);
    case asdtUIntegerT: {
        // 8 bits allow 0 to 255. 63 bits or more are capped at qint64's maximum, which keeps the
        // shift away from the sign bit. 0 bits or fewer allow only 0.
        const qint64 high = bits <= 0    ? 0
                            : bits >= 63 ? std::numeric_limits<qint64>::max()
                                         : (qint64(1) << bits) - 1;
        return inRange64(value, 0, high);
    }
    case asdtIntegerT: {
        if (bits >= 64)
            return readWholeNumber64(value).has_value();
        // 8 bits allow -128 to 127. 0 bits or fewer allow only 0, and 64 or more accept any number
        // the 64-bit reader takes.
        const qint64 high = bits <= 0 ? 0 : (qint64(1) << (bits - 1)) - 1;
        return inRange64(value, bits <= 0 ? 0 : -high - 1, high);
    }
    case asdtFloat32T:
        // Any decimal the reader parses with the given separator is accepted. The range is not
        // tested.
        return IoLinkNumbers::readDecimal(value, decimalSeparator).has_value();
    // Strings, octet strings, times and NONE are not tested and always pass.
    case asdtNONE:
    case asdtStringT:
    case asdtOctetStringT:
    case asdtTimeT:
    case asdtTimeSpanT:
        break;
    }
    return true;
}

} // namespace IoLinkCheck
