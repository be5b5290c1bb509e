/*
 * Reads and writes the per-channel records of IOLink_SetAccess.xml with pugixml. Reading is split
 * in two steps. readChannelRecord fills a channel's header fields. readRows then matches each row
 * of the Variables, ProcessData and Events lists to an item the device has already built, and
 * copies the saved settings onto it; rows that no item takes go to KeptRows with their channel,
 * list, row number and key texts. Writing rebuilds the whole document from the channels, adds back
 * what KeptRows holds per channel and list, and then adds the kept channels after the ports. The
 * item lists must exist before readRows is called, since it never adds items.
 */
#include "iolink/SetAccessFile.h"

#include "common/ProductIdentity.h"
#include "common/TextRules.h"
#include "common/Xml.h"
#include "iolink/SetAccessRecords.h"

#include <QHash>

#include <array>
#include <cstring>
#include <limits>
#include <optional>
#include <vector>

namespace SetAccessFile {

namespace {

using ExtraRow = KeptRows::ExtraRow;

QString boolText(bool value)
{
    // isTrue accepts only this exact spelling, so the booleans read back as they were written.
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

// A text exactly as QString::number writes an int ("" for the empty text), as a number; the
// items' keys are written that way, so equal numbers mean equal texts.
std::optional<qint64> keyNumber(const char* text)
{
    // A null or empty text maps to the lowest qint64. Numbers of at most ten digits never reach
    // it, so empty keys match each other and never collide with a real number.
    if (!text || !*text)
        return std::numeric_limits<qint64>::min();
    const char* digits = *text == '-' ? text + 1 : text;
    qint64 value = 0;
    int count = 0;
    for (const char* c = digits; *c; ++c, ++count) {
        // The tenth-digit cut keeps value below 10^10, so it cannot overflow. For example,
        // "12345678901" is refused at its eleventh character.
        if (*c < '0' || *c > '9' || count == 10)
            return std::nullopt;
        value = value * 10 + (*c - '0');
    }
    // No digits, a leading zero, or "-0" are texts no item has.
    if (count == 0 || (*digits == '0' && (count > 1 || digits != text)))
        return std::nullopt;
    return digits != text ? -value : value;
}

std::optional<qint64> keyNumber(const QString& text)
{
    return keyNumber(text.toLatin1().constData());
}

QString text(const char* value, const QString& fallback = {})
{
    // A missing attribute (null) gets the fallback. A present but empty attribute stays empty, so
    // TimeOut="" reads as "" while a missing TimeOut on an Event reads as "1000".
    if (!value)
        return fallback;
    return *value ? QString::fromUtf8(value) : QString();
}

bool isTrue(const char* value)
{
    // Absent, "true" and "1" all read as false.
    return value && std::strcmp(value, "True") == 0;
}

void setAttributes(pugi::xml_node node,
                   std::initializer_list<std::pair<const char*, QString>> attributes)
{
    // Attributes are appended in the order given. Values are encoded as UTF-8.
    for (const auto& [name, value] : attributes)
        node.append_attribute(name).set_value(value.toUtf8().constData());
}

QString normalisedPin4Mode(const QString& text)
{
    // Any other text, including a missing attribute, becomes Disable, so Pin4Mode only ever holds
    // one of these four modes.
    for (const QString& mode : {TChannel_IOLink::Disable, TChannel_IOLink::IOLink,
                                TChannel_IOLink::DIn, TChannel_IOLink::DOut}) {
        if (text == mode)
            return mode;
    }
    return TChannel_IOLink::Disable;
}

// Calls visit(record, row) for every element row of a list (row from 1): the compiler takes
// every element, whatever its name.
template <typename Visit> void forEachRow(pugi::xml_node list, Visit visit)
{
    // Only element nodes advance the row, so comments or text between records do not shift the
    // numbers KeptRows stores.
    int row = 0;
    for (pugi::xml_node record = list.first_child(); record; record = record.next_sibling()) {
        if (record.type() == pugi::node_element)
            visit(record, ++row);
    }
}

bool named(pugi::xml_node record, const char* name)
{
    return std::strcmp(record.name(), name) == 0;
}

void readVariables(TChannel_IOLink& target, int channel, pugi::xml_node list, KeptRows& kept)
{
    namespace Record = SetAccessRecords::Variable;
    static constexpr Xml::RecordAttributes<Record::Count> attributes(Record::names);
    // A device has hundreds of items and the file a record for each: they are found through
    // their keys as numbers, without converting or comparing texts.
    QHash<std::pair<qint64, qint64>, int> variables;
    variables.reserve(qsizetype(target.Var_List.size()));
    bool allKeyed = true;
    // The loop runs backwards because QHash::insert replaces an existing value for the same key.
    // The item with the lowest position is inserted last, so it is the one that stays.
    for (std::size_t i = target.Var_List.size(); i-- > 0;) {
        const TVarObjValue& item = target.Var_List[i];
        const std::optional<qint64> index = keyNumber(item.Index);
        const std::optional<qint64> subIndex = keyNumber(item.SubIndex);
        if (index && subIndex)
            variables.insert({*index, *subIndex}, int(i)); // the first item with a key wins
        else
            allKeyed = false;
    }
    // Each item takes at most one row. A second row with the same key is kept as extra instead of
    // overwriting the first.
    std::vector<bool> taken(target.Var_List.size());
    forEachRow(list, [&](pugi::xml_node record, int row) {
        const auto values = attributes.read(record);
        int position = -1;
        if (named(record, "Variable")) {
            const std::optional<qint64> index = keyNumber(values[Record::Index]);
            const std::optional<qint64> subIndex = keyNumber(values[Record::SubIndex]);
            if (index && subIndex)
                position = variables.value({*index, *subIndex}, -1);
            if (position < 0 && !allKeyed)
                position =
                    target.Get_Index(text(values[Record::Index]), text(values[Record::SubIndex]));
        }
        // Rows with another element name, an unknown key or an already-used key are kept with
        // their row and key texts.
        if (position < 0 || taken[std::size_t(position)]) {
            kept.keepRow({channel, ExtraRow::List::Variables, row, QString::fromUtf8(record.name()),
                          text(values[Record::Index]), text(values[Record::SubIndex])},
                         record);
            return;
        }
        taken[std::size_t(position)] = true;
        TVarObjValue& item = target.Var_List[std::size_t(position)];
        // Index and SubIndex are left as the device built them. Length, Access, Name and the other
        // descriptive attributes are not read back either. Missing flags read false and missing
        // texts read empty.
        item.Enable = isTrue(values[Record::Enable]);
        item.Value = text(values[Record::Value]);
        item.Position = text(values[Record::Position]);
        item.Bit = text(values[Record::Bit]);
        item.Time = text(values[Record::Time]);
        item.On_CMD = isTrue(values[Record::On_CMD]);
        item.On_Change = isTrue(values[Record::On_Change]);
        item.On_Timer = isTrue(values[Record::On_Timer]);
        item.ReadTime = text(values[Record::ReadTime]);
        item.ReadPos = text(values[Record::ReadPos]);
        item.ReadBit = text(values[Record::ReadBit]);
    });
}

void readProcessData(TChannel_IOLink& target, int channel, pugi::xml_node processData,
                     KeptRows& kept)
{
    namespace Record = SetAccessRecords::ProcessData;
    static constexpr Xml::RecordAttributes<Record::Count> attributes(Record::names);
    const auto take = [](TProcDataObjValue& item,
                         const std::array<const char*, Record::Count>& values) {
        item.gradient = text(values[Record::Gradient]);
        item.offset = text(values[Record::Offset]);
        item.unitCode = text(values[Record::UnitCode]);
        item.position = text(values[Record::Position]);
        item.bit = text(values[Record::Bit]);
    };
    const auto extra = [&](ExtraRow::List list, pugi::xml_node record, int row,
                           const std::array<const char*, Record::Count>& values) {
        kept.keepRow({channel, list, row, QString::fromUtf8(record.name()),
                      text(values[Record::VariableId]), text(values[Record::SubIndex])},
                     record);
    };
    // In by order, out by key: the two lists have always been read this way.
    std::size_t k = 0;
    forEachRow(processData.child("ProcessDataIn"), [&](pugi::xml_node record, int row) {
        const auto values = attributes.read(record);
        if (!named(record, "PD_Record") || !target.ProcDataIn_List ||
            k >= target.ProcDataIn_List->size())
            return extra(ExtraRow::List::ProcessDataIn, record, row, values);
        // In rows are assigned by order, whatever their VariableId: the k-th PD_Record fills the
        // k-th item. Records with another name do not advance k, and once the list is full or
        // absent every further row is kept.
        take((*target.ProcDataIn_List)[k++], values);
    });
    // With no Out list the vector is empty. That is harmless, because PD_Get_Index then returns -1
    // and taken is never indexed.
    std::vector<bool> taken(target.ProcDataOut_List ? target.ProcDataOut_List->size() : 0);
    forEachRow(processData.child("ProcessDataOut"), [&](pugi::xml_node record, int row) {
        const auto values = attributes.read(record);
        // Out rows are matched by exact VariableId and SubIndex text, and the first matching item
        // is used.
        const int position = named(record, "PD_Record")
                                 ? target.PD_Get_Index(false, text(values[Record::VariableId]),
                                                       text(values[Record::SubIndex]))
                                 : -1;
        if (position < 0 || taken[std::size_t(position)])
            return extra(ExtraRow::List::ProcessDataOut, record, row, values);
        taken[std::size_t(position)] = true;
        take((*target.ProcDataOut_List)[std::size_t(position)], values);
    });
}

void readEvents(TChannel_IOLink& target, int channel, pugi::xml_node list, KeptRows& kept)
{
    namespace Record = SetAccessRecords::Event;
    static constexpr Xml::RecordAttributes<Record::Count> attributes(Record::names);
    std::vector<bool> taken(target.Event_List.size());
    forEachRow(list, [&](pugi::xml_node record, int row) {
        const auto values = attributes.read(record);
        // The Code text is read as a whole number and matched against RealCode. The first event
        // with that code is the target.
        const int position =
            named(record, "Event")
                ? target.Event_Get_Index(
                      TextRules::readWholeNumber(text(values[Record::Code])).value_or(-1))
                : -1;
        if (position < 0 || taken[std::size_t(position)]) {
            kept.keepRow({channel,
                          ExtraRow::List::Events,
                          row,
                          QString::fromUtf8(record.name()),
                          text(values[Record::Code]),
                          {}},
                         record);
            return;
        }
        taken[std::size_t(position)] = true;
        TEventObjValue& item = target.Event_List[std::size_t(position)];
        item.Enable = isTrue(values[Record::Enable]);
        // These fallbacks apply only when the attribute is missing, not when it is empty.
        item.TimeOut = text(values[Record::TimeOut], QStringLiteral("1000"));
        item.Position = text(values[Record::Position], QStringLiteral("0"));
        item.Bit = text(values[Record::Bit], QStringLiteral("0"));
        item.Mnemonic = text(values[Record::Mnemonic], QStringLiteral("0"));
    });
}

void writeItems(pugi::xml_node element, const TChannel_IOLink& channel, int number,
                const KeptRows& kept)
{
    pugi::xml_node variables = element.append_child("Variables");
    for (const TVarObjValue& item : channel.Var_List) {
        setAttributes(variables.append_child("Variable"),
                      {{"Enable", boolText(item.Enable)},
                       {"Index", item.Index},
                       {"SubIndex", item.SubIndex},
                       {"Value", item.Value},
                       {"Position", item.Position},
                       {"Bit", item.Bit},
                       {"Time", item.Time},
                       {"On_CMD", boolText(item.On_CMD)},
                       {"On_Change", boolText(item.On_Change)},
                       {"On_Timer", boolText(item.On_Timer)},
                       {"Length", item.Dimension},
                       {"Access", item.Access},
                       {"ReadTime", item.ReadTime},
                       {"ReadPos", item.ReadPos},
                       {"ReadBit", item.ReadBit},
                       {"Total_bit_length", item.total_bit_length},
                       {"SubindexAccessSupported", item.subindexAccessSupported},
                       {"Bit_offset", item.bit_offset},
                       {"Name", item.Name},
                       {"VarType", item.VarType}});
    }
    // Kept rows of each list are written after the device's own items, so they keep their relative
    // order but follow the device's rows.
    kept.appendRows(number, ExtraRow::List::Variables, element, "Variables");
    pugi::xml_node processData = element.append_child("ProcessData");
    Xml::appendTextElement(processData, "processDataCondition",
                           QString::number(channel.ProcDataCondition));
    for (const bool In : {true, false}) {
        const auto& items = channel.processDataList(In);
        // A channel whose list is absent writes no element for it. Reading it back then finds no
        // rows, and every saved row for that list goes through the extra path.
        if (!items)
            continue;
        pugi::xml_node listElement =
            processData.append_child(In ? "ProcessDataIn" : "ProcessDataOut");
        for (const TProcDataObjValue& item : *items) {
            setAttributes(listElement.append_child("PD_Record"), {{"VariableId", item.variableId},
                                                                  {"SubIndex", item.SubIndex},
                                                                  {"BitLength", item.BitLength},
                                                                  {"Gradient", item.gradient},
                                                                  {"Offset", item.offset},
                                                                  {"UnitCode", item.unitCode},
                                                                  {"Position", item.position},
                                                                  {"Bit", item.bit},
                                                                  {"BitOffset", item.BitOffset},
                                                                  {"Name", item.Name},
                                                                  {"VarType", item.VarType}});
        }
    }
    // The kept In and Out rows are appended inside ProcessData, after both lists.
    kept.appendRows(number, ExtraRow::List::ProcessDataIn, processData, "ProcessDataIn");
    kept.appendRows(number, ExtraRow::List::ProcessDataOut, processData, "ProcessDataOut");
    pugi::xml_node events = element.append_child("Events");
    for (const TEventObjValue& item : channel.Event_List) {
        // Code is written from the numeric RealCode, which is the value readEvents matches on.
        setAttributes(events.append_child("Event"), {{"Enable", boolText(item.Enable)},
                                                     {"Code", QString::number(item.RealCode)},
                                                     {"TimeOut", item.TimeOut},
                                                     {"Position", item.Position},
                                                     {"Bit", item.Bit},
                                                     {"Mnemonic", item.Mnemonic},
                                                     {"Name", item.Name}});
    }
    kept.appendRows(number, ExtraRow::List::Events, element, "Events");
}

} // namespace

// The fallbacks for missing attributes are the same texts SetAccessRecords::Channel::emptyValues
// lists for a port's initial pins.
void readChannelRecord(TChannel_IOLink& channel, pugi::xml_node record)
{
    namespace Record = SetAccessRecords::Channel;
    static constexpr Xml::RecordAttributes<Record::Count> attributes(Record::names);
    const auto values = attributes.read(record);
    channel.IODD_File = text(values[Record::FileName]);
    channel.Pin4Mode = normalisedPin4Mode(text(values[Record::Pin4Mode]));
    channel.ReadPin2 = text(values[Record::ReadPin2], QStringLiteral("N"));
    channel.Pin2_Pos = text(values[Record::Pin2Pos]);
    channel.Pin2_Bit = text(values[Record::Pin2Bit]);
    channel.Pin2_Inv = text(values[Record::Pin2Inv], QStringLiteral("N"));
    channel.Pin2_In_Type = text(values[Record::Pin2InType], QStringLiteral("None"));
    channel.Pin2_Mne = text(values[Record::Pin2Mne]);
    channel.Pin4_Pos = text(values[Record::Pin4Pos]);
    channel.Pin4_Bit = text(values[Record::Pin4Bit]);
    channel.Pin4_Inv = text(values[Record::Pin4Inv], QStringLiteral("N"));
    channel.Pin4_Mne = text(values[Record::Pin4Mne]);
    channel.TimeOut = text(values[Record::TimeOut]);
}

qint32 processDataCondition(pugi::xml_node processData)
{
    // A missing element or a text that is not a whole number gives 0.
    return TextRules::readWholeNumber(
               QString::fromUtf8(processData.child("processDataCondition").child_value()))
        .value_or(0);
}

void readRows(TChannel_IOLink& channel, int number, pugi::xml_node element, KeptRows& kept)
{
    readVariables(channel, number, element.child("Variables"), kept);
    // A missing Variables or Events element yields no rows, so those items keep what the device
    // built. ProcessData is read only when present.
    if (const pugi::xml_node processData = element.child("ProcessData"))
        readProcessData(channel, number, processData, kept);
    readEvents(channel, number, element.child("Events"), kept);
}

void write(pugi::xml_document& document, const std::vector<TChannel_IOLink>& channels,
           const KeptRows& kept)
{
    // reset discards whatever the document held, so the output depends only on channels and kept.
    document.reset();
    pugi::xml_node root = document.append_child("IO-Link");
    Xml::appendVersionComment(document, ProductIdentity::SW_Version);
    pugi::xml_node list = root.append_child("IO-Link_Channels");
    for (std::size_t k = 0; k < channels.size(); ++k) {
        const TChannel_IOLink& channel = channels[k];
        // Channels are numbered from 1, the same numbering readRows uses, so kept rows go back to
        // the channel they came from.
        const int number = int(k) + 1;
        pugi::xml_node element = list.append_child("Channel");
        setAttributes(element.append_child("IODD_File"), {{"FileName", channel.IODD_File},
                                                          {"Pin4Mode", channel.Pin4Mode},
                                                          {"ReadPin2", channel.ReadPin2},
                                                          {"Pin2Pos", channel.Pin2_Pos},
                                                          {"Pin2Bit", channel.Pin2_Bit},
                                                          {"Pin2Inv", channel.Pin2_Inv},
                                                          {"Pin2InType", channel.Pin2_In_Type},
                                                          {"Pin2Mne", channel.Pin2_Mne},
                                                          {"Pin4Pos", channel.Pin4_Pos},
                                                          {"Pin4Bit", channel.Pin4_Bit},
                                                          {"Pin4Inv", channel.Pin4_Inv},
                                                          {"Pin4Mne", channel.Pin4_Mne},
                                                          {"TimeOut", channel.TimeOut}});
        // A channel without a device file writes only its IODD_File record.
        if (channel.IODD_File.isEmpty())
            continue;
        // When KeptRows holds a channel's items, they are copied unchanged in place of the
        // channel's own lists.
        if (const pugi::xml_node items = kept.items(number)) {
            for (pugi::xml_node item = items.first_child(); item; item = item.next_sibling())
                element.append_copy(item);
            continue;
        }
        writeItems(element, channel, number, kept);
    }
    // Kept channels come after all ports, whatever their count.
    kept.appendChannels(list);
}

QByteArray bytes(const std::vector<TChannel_IOLink>& channels, const KeptRows& kept)
{
    pugi::xml_document document;
    write(document, channels, kept);
    // Output is written with no XML declaration and no indentation.
    return Xml::bytes(document, Xml::Declaration::Omit, Xml::Indentation::None);
}

} // namespace SetAccessFile
