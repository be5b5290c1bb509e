#include "iolink/IoLinkConfiguration.h"

#include "common/FileBytes.h"
#include "common/FileNames.h"
#include "common/KtError.h"
#include "common/ProductIdentity.h"
#include "common/SafeFile.h"
#include "common/TextRules.h"
#include "common/WriteFolder.h"
#include "common/Xml.h"
#include "iodd/IoddPictures.h"
#include "iodd/IoddReader.h"
#include "iodd/PictureFile.h"
#include "iodd/TIODD.h"
#include "iolink/ChannelElements.h"
#include "iolink/IoddItems.h"
#include "iolink/SetAccessRecords.h"
#include "texts/TextTable.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <optional>

namespace {

// Replaces the entries of one channel in a list ordered by channel: `order` gives an entry's
// channel less the one replaced. The other channels' entries keep their order.
template <typename T, typename Order>
void replaceChannelEntries(QList<T>& list, const QList<T>& entries, Order order)
{
    list.removeIf([&order](const T& entry) { return order(entry) == 0; });
    qsizetype at = std::find_if(list.cbegin(), list.cend(),
                                [&order](const T& entry) { return order(entry) > 0; }) -
                   list.cbegin();
    for (const T& entry : entries)
        list.insert(at++, entry);
}

QString boolText(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

// A text exactly as QString::number writes an int ("" for the empty text), as a number; the
// items' keys are written that way, so equal numbers mean equal texts.
std::optional<qint64> keyNumber(const char* text)
{
    if (!text || !*text)
        return std::numeric_limits<qint64>::min();
    const char* digits = *text == '-' ? text + 1 : text;
    qint64 value = 0;
    int count = 0;
    for (const char* c = digits; *c; ++c, ++count) {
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
    if (!value)
        return fallback;
    return *value ? QString::fromUtf8(value) : QString();
}

bool isTrue(const char* value)
{
    return value && std::strcmp(value, "True") == 0;
}

void setAttributes(pugi::xml_node node,
                   std::initializer_list<std::pair<const char*, QString>> attributes)
{
    for (const auto& [name, value] : attributes)
        node.append_attribute(name).set_value(value.toUtf8().constData());
}

class ByteWriter final : public pugi::xml_writer {
public:
    void write(const void* data, size_t size) override
    {
        m_bytes.append(static_cast<const char*>(data), qsizetype(size));
    }
    QByteArray m_bytes;
};

QString normalisedPin4Mode(const QString& text)
{
    for (const QString& mode : {TChannel_IOLink::Disable, TChannel_IOLink::IOLink,
                                TChannel_IOLink::DIn, TChannel_IOLink::DOut}) {
        if (text == mode)
            return mode;
    }
    return TChannel_IOLink::Disable;
}
} // namespace

IoLinkConfiguration::IoLinkConfiguration(const PortLayout& layout, Folders folders)
    : m_layout(layout)
    , m_folders(std::move(folders))
{
    resetChannels();
}

IoLinkConfiguration::~IoLinkConfiguration() = default;

void IoLinkConfiguration::resetChannels()
{
    m_channels.clear();
    m_IODD_List.clear();
    for (int k = 1; k <= Num_Channels(); ++k) {
        m_channels.emplace_back(m_layout.isTypeA(k));
        m_IODD_List.emplace_back();
    }
    m_kept.reset();
    m_keptItems.assign(m_channels.size(), pugi::xml_node());
    m_extraChannels.clear();
    m_extraRows.clear();
    m_unreadableCopies.clear();
    m_copiesRead.clear();
    m_insertedCopies.clear();
}

std::size_t IoLinkConfiguration::slot(int channel) const
{
    Q_ASSERT(isChannel(channel));
    return std::size_t(channel - 1);
}

const TChannel_IOLink& IoLinkConfiguration::channel(int channel) const
{
    return m_channels[slot(channel)];
}

TChannel_IOLink& IoLinkConfiguration::channel(int channel)
{
    return m_channels[slot(channel)];
}

const TIODD* IoLinkConfiguration::iodd(int channel) const
{
    return m_IODD_List[slot(channel)].get();
}

QString IoLinkConfiguration::ioddFolder() const
{
    return m_folders.Conf_Folder + QStringLiteral("/IODD");
}

std::unique_ptr<TIODD> IoLinkConfiguration::decode(const QByteArray& bytes,
                                                   const QString& origin) const
{
    auto iodd = std::make_unique<TIODD>();
    iodd->FStandardDef_Path = m_folders.IOLink_StaDef_Folder;
    iodd->decodeBytes(bytes, origin, false);
    return iodd;
}

std::unique_ptr<TIODD> IoLinkConfiguration::readCopy(int channel, const QString& fileName,
                                                     QList<UnreadableCopy>& unreadable)
{
    using Cause = UnreadableCopy::Cause;
    // A name from the file never leads outside the configuration's IODD folder.
    if (!FileNames::isSingleFolderName(fileName)) {
        unreadable.append({channel, fileName, Cause::NotAFileName, {}});
        return nullptr;
    }
    const QString path = ioddFolder() + u'/' + fileName;
    if (!QFileInfo(path).isFile()) {
        unreadable.append({channel, fileName, Cause::Missing, {}});
        return nullptr;
    }
    try {
        const QByteArray bytes = IoddReader::readFile(path);
        std::unique_ptr<TIODD> device = decode(bytes, path);
        m_copiesRead.insert(fileName, bytes);
        return device;
    } catch (const KtError& failure) {
        unreadable.append({channel, fileName, Cause::Unreadable, failure.text()});
        return nullptr;
    }
}

void IoLinkConfiguration::keepItems(int channel, pugi::xml_node element)
{
    pugi::xml_node kept = m_kept.append_child("Channel");
    for (pugi::xml_node child = element.first_child(); child; child = child.next_sibling()) {
        if (child.type() == pugi::node_element && std::strcmp(child.name(), "IODD_File") != 0)
            kept.append_copy(child);
    }
    m_keptItems[slot(channel)] = kept;
}

void IoLinkConfiguration::forgetKeptItems(int channel)
{
    m_keptItems[slot(channel)] = pugi::xml_node();
    m_extraRows.removeIf([channel](const std::pair<ExtraRow, pugi::xml_node>& extra) {
        return extra.first.channel == channel;
    });
    m_unreadableCopies.removeIf(
        [channel](const UnreadableCopy& copy) { return copy.channel == channel; });
}

QList<int> IoLinkConfiguration::extraChannels() const
{
    QList<int> numbers;
    for (const auto& [number, element] : m_extraChannels)
        numbers.append(number);
    return numbers;
}

QList<int> IoLinkConfiguration::dropExtraChannels()
{
    const QList<int> numbers = extraChannels();
    m_extraChannels.clear();
    return numbers;
}

ChannelLists::FreePlaces IoLinkConfiguration::Find_First_Address_Data_Free(int channelsBefore) const
{
    return ChannelLists::Find_First_Address_Data_Free(m_channels, channelsBefore);
}

void IoLinkConfiguration::buildLists(int channel, bool placePins)
{
    TChannel_IOLink& target = m_channels[slot(channel)];
    const TIODD& device = *m_IODD_List[slot(channel)];
    target.clearItems();
    const ChannelLists::FreePlaces free = Find_First_Address_Data_Free(channel - 1);
    ChannelLists::Create_List_Variables(target, device);
    const auto entries = qsizetype(
        device.ProfileBody->DeviceFunction->ProcessDataCollection->ProcessData_List.size());
    if (target.ProcDataCondition < 0 || target.ProcDataCondition >= entries)
        target.ProcDataCondition = 0;
    const qint64 in = ChannelLists::Create_List_ProcessDataIn(target, device, free.in);
    ChannelLists::Create_List_ProcessDataOut(target, device, free.out);
    if (placePins) {
        target.Pin2_Pos = QString::number(in);
        target.Pin2_Bit = QStringLiteral("0");
        target.Pin4_Pos = QString::number(in);
        target.Pin4_Bit = QStringLiteral("1");
    }
    ChannelLists::Create_List_Event(target, device, in + 1);
}

// --- IOLink_SetAccess.xml ---

IoLinkConfiguration::LoadOutcome
IoLinkConfiguration::Load_Configuration(const QString& File_IOLink_SetAccess)
{
    resetChannels();
    LoadOutcome outcome;
    if (!QFileInfo::exists(File_IOLink_SetAccess))
        return outcome;
    pugi::xml_document document;
    try {
        Xml::load(document, File_IOLink_SetAccess);
    } catch (const KtError& error) {
        outcome.fileError = error.text();
        return outcome;
    }
    return loadDocument(document);
}

IoLinkConfiguration::LoadOutcome
IoLinkConfiguration::loadDocument(const pugi::xml_document& document)
{
    resetChannels();
    LoadOutcome outcome;
    outcome.fileRead = true;
    const pugi::xml_node list = Xml::firstElement(document).child("IO-Link_Channels");
    int k = 1;
    for (pugi::xml_node element = list.child("Channel"); element;
         element = element.next_sibling("Channel"), ++k) {
        if (k <= Num_Channels())
            readChannel(k, element, outcome);
        else if (ChannelElements::holdsSettings(element))
            m_extraChannels.append({k, m_kept.append_copy(element)});
    }
    m_unreadableCopies = outcome.unreadableCopies;
    return outcome;
}

void IoLinkConfiguration::readChannel(int channel, pugi::xml_node element, LoadOutcome& outcome)
{
    TChannel_IOLink& target = m_channels[slot(channel)];
    target.IODD_File.clear();
    const pugi::xml_node processData = element.child("ProcessData");
    const pugi::xml_node file = element.child("IODD_File");
    if (file) {
        namespace Record = SetAccessRecords::Channel;
        static constexpr Xml::RecordAttributes<Record::Count> attributes(Record::names);
        const auto values = attributes.read(file);
        target.IODD_File = text(values[Record::FileName]);
        if (!target.IODD_File.isEmpty()) {
            m_IODD_List[slot(channel)] =
                readCopy(channel, target.IODD_File, outcome.unreadableCopies);
            if (!m_IODD_List[slot(channel)])
                keepItems(channel, element);
            // The stored condition is known before the lists are built, so they are built once.
            if (processData) {
                target.ProcDataCondition =
                    TextRules::readWholeNumber(
                        QString::fromUtf8(processData.child("processDataCondition").child_value()))
                        .value_or(0);
            }
            if (m_IODD_List[slot(channel)])
                buildLists(channel, false);
        }
        target.Pin4Mode = normalisedPin4Mode(text(values[Record::Pin4Mode]));
        target.ReadPin2 = text(values[Record::ReadPin2], QStringLiteral("N"));
        target.Pin2_Pos = text(values[Record::Pin2Pos]);
        target.Pin2_Bit = text(values[Record::Pin2Bit]);
        target.Pin2_Inv = text(values[Record::Pin2Inv], QStringLiteral("N"));
        target.Pin2_In_Type = text(values[Record::Pin2InType], QStringLiteral("None"));
        target.Pin2_Mne = text(values[Record::Pin2Mne]);
        target.Pin4_Pos = text(values[Record::Pin4Pos]);
        target.Pin4_Bit = text(values[Record::Pin4Bit]);
        target.Pin4_Inv = text(values[Record::Pin4Inv], QStringLiteral("N"));
        target.Pin4_Mne = text(values[Record::Pin4Mne]);
        target.TimeOut = text(values[Record::TimeOut]);
    }
    if (!m_IODD_List[slot(channel)]) {
        // Without a device nothing of the file's items is used, the condition included.
        target.ProcDataCondition = 0;
        return;
    }

    readVariables(channel, element.child("Variables"));
    if (processData)
        readProcessData(channel, processData);
    readEvents(channel, element.child("Events"));
}

namespace {
// Calls visit(record, row) for every element row of a list (row from 1): the compiler takes
// every element, whatever its name.
template <typename Visit> void forEachRow(pugi::xml_node list, Visit visit)
{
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
} // namespace

void IoLinkConfiguration::readVariables(int channel, pugi::xml_node list)
{
    namespace Record = SetAccessRecords::Variable;
    static constexpr Xml::RecordAttributes<Record::Count> attributes(Record::names);
    TChannel_IOLink& target = m_channels[slot(channel)];
    // A device has hundreds of items and the file a record for each: they are found through
    // their keys as numbers, without converting or comparing texts.
    QHash<std::pair<qint64, qint64>, int> variables;
    variables.reserve(qsizetype(target.Var_List.size()));
    bool allKeyed = true;
    for (std::size_t i = target.Var_List.size(); i-- > 0;) {
        const TVarObjValue& item = target.Var_List[i];
        const std::optional<qint64> index = keyNumber(item.Index);
        const std::optional<qint64> subIndex = keyNumber(item.SubIndex);
        if (index && subIndex)
            variables.insert({*index, *subIndex}, int(i)); // the first item with a key wins
        else
            allKeyed = false;
    }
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
        if (position < 0 || taken[std::size_t(position)]) {
            keepExtraRow({channel, ExtraRow::List::Variables, row, QString::fromUtf8(record.name()),
                          text(values[Record::Index]), text(values[Record::SubIndex])},
                         record);
            return;
        }
        taken[std::size_t(position)] = true;
        TVarObjValue& item = target.Var_List[std::size_t(position)];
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

void IoLinkConfiguration::readProcessData(int channel, pugi::xml_node processData)
{
    namespace Record = SetAccessRecords::ProcessData;
    static constexpr Xml::RecordAttributes<Record::Count> attributes(Record::names);
    TChannel_IOLink& target = m_channels[slot(channel)];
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
        keepExtraRow({channel, list, row, QString::fromUtf8(record.name()),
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
        take((*target.ProcDataIn_List)[k++], values);
    });
    std::vector<bool> taken(target.ProcDataOut_List ? target.ProcDataOut_List->size() : 0);
    forEachRow(processData.child("ProcessDataOut"), [&](pugi::xml_node record, int row) {
        const auto values = attributes.read(record);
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

void IoLinkConfiguration::readEvents(int channel, pugi::xml_node list)
{
    namespace Record = SetAccessRecords::Event;
    static constexpr Xml::RecordAttributes<Record::Count> attributes(Record::names);
    TChannel_IOLink& target = m_channels[slot(channel)];
    std::vector<bool> taken(target.Event_List.size());
    forEachRow(list, [&](pugi::xml_node record, int row) {
        const auto values = attributes.read(record);
        const int position =
            named(record, "Event")
                ? target.Event_Get_Index(
                      TextRules::readWholeNumber(text(values[Record::Code])).value_or(-1))
                : -1;
        if (position < 0 || taken[std::size_t(position)]) {
            keepExtraRow({channel,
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
        item.TimeOut = text(values[Record::TimeOut], QStringLiteral("1000"));
        item.Position = text(values[Record::Position], QStringLiteral("0"));
        item.Bit = text(values[Record::Bit], QStringLiteral("0"));
        item.Mnemonic = text(values[Record::Mnemonic], QStringLiteral("0"));
    });
}

void IoLinkConfiguration::keepExtraRow(ExtraRow row, pugi::xml_node record)
{
    m_extraRows.append({std::move(row), m_kept.append_copy(record)});
}

QList<IoLinkConfiguration::ExtraRow> IoLinkConfiguration::extraRows() const
{
    QList<ExtraRow> rows;
    for (const auto& [row, record] : m_extraRows)
        rows.append(row);
    return rows;
}

QList<IoLinkConfiguration::ExtraRow> IoLinkConfiguration::dropExtraRows()
{
    const QList<ExtraRow> rows = extraRows();
    m_extraRows.clear();
    return rows;
}

QList<IoLinkConfiguration::UnreadableCopy> IoLinkConfiguration::unreadableCopies() const
{
    return m_unreadableCopies;
}

void IoLinkConfiguration::appendExtraRows(std::size_t channelSlot, ExtraRow::List list,
                                          pugi::xml_node parent, const char* listElement) const
{
    pugi::xml_node element = parent.child(listElement);
    for (const auto& [row, record] : m_extraRows) {
        if (std::size_t(row.channel - 1) != channelSlot || row.list != list)
            continue;
        if (!element)
            element = parent.append_child(listElement);
        element.append_copy(record);
    }
}

void IoLinkConfiguration::saveDocument(pugi::xml_document& document) const
{
    document.reset();
    pugi::xml_node root = document.append_child("IO-Link");
    Xml::appendVersionComment(document, ProductIdentity::SW_Version);
    pugi::xml_node list = root.append_child("IO-Link_Channels");
    for (std::size_t k = 0; k < m_channels.size(); ++k) {
        const TChannel_IOLink& channel = m_channels[k];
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
        if (channel.IODD_File.isEmpty())
            continue;
        if (const pugi::xml_node kept = m_keptItems[k]) {
            for (pugi::xml_node item = kept.first_child(); item; item = item.next_sibling())
                element.append_copy(item);
            continue;
        }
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
        appendExtraRows(k, ExtraRow::List::Variables, element, "Variables");
        pugi::xml_node processData = element.append_child("ProcessData");
        Xml::appendTextElement(processData, "processDataCondition",
                               QString::number(channel.ProcDataCondition));
        for (const bool In : {true, false}) {
            const auto& items = channel.processDataList(In);
            if (!items)
                continue;
            pugi::xml_node listElement =
                processData.append_child(In ? "ProcessDataIn" : "ProcessDataOut");
            for (const TProcDataObjValue& item : *items) {
                setAttributes(listElement.append_child("PD_Record"),
                              {{"VariableId", item.variableId},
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
        appendExtraRows(k, ExtraRow::List::ProcessDataIn, processData, "ProcessDataIn");
        appendExtraRows(k, ExtraRow::List::ProcessDataOut, processData, "ProcessDataOut");
        pugi::xml_node events = element.append_child("Events");
        for (const TEventObjValue& item : channel.Event_List) {
            setAttributes(events.append_child("Event"), {{"Enable", boolText(item.Enable)},
                                                         {"Code", QString::number(item.RealCode)},
                                                         {"TimeOut", item.TimeOut},
                                                         {"Position", item.Position},
                                                         {"Bit", item.Bit},
                                                         {"Mnemonic", item.Mnemonic},
                                                         {"Name", item.Name}});
        }
        appendExtraRows(k, ExtraRow::List::Events, element, "Events");
    }
    for (const auto& [number, extra] : m_extraChannels)
        list.append_copy(extra);
}

void IoLinkConfiguration::Save_Configuration(const QString& File_IOLink_SetAccess)
{
    // Refused before anything is written, so that a refused insertion leaves no copy behind.
    WriteFolder::refuseLinks(m_folders.Conf_Folder,
                             m_insertedCopies.isEmpty() ? m_folders.Conf_Folder : ioddFolder());
    for (auto copy = m_insertedCopies.cbegin(); copy != m_insertedCopies.cend(); ++copy) {
        // A device inserted and removed again leaves the configuration's copy alone.
        const bool named = std::any_of(
            m_channels.cbegin(), m_channels.cend(),
            [&](const TChannel_IOLink& channel) { return channel.IODD_File == copy.key(); });
        if (!named)
            continue;
        QDir().mkpath(ioddFolder());
        SafeFile::writeAll(ioddFolder() + u'/' + copy.key(), copy->Bytes);
        removeOtherSpelling(copy.key());
        for (auto picture = copy->Pictures.cbegin(); picture != copy->Pictures.cend(); ++picture)
            SafeFile::writeAll(ioddFolder() + u'/' + picture.key(), picture.value());
    }
    m_insertedCopies.clear();
    pugi::xml_document document;
    saveDocument(document);
    Xml::save(document, File_IOLink_SetAccess, Xml::Declaration::Omit, Xml::Indentation::None);
}

QByteArray IoLinkConfiguration::fileBytes() const
{
    pugi::xml_document document;
    saveDocument(document);
    ByteWriter writer;
    document.save(writer, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
    return writer.m_bytes;
}

void IoLinkConfiguration::Add_Name_to_Configuration()
{
    for (int k = 1; k <= Num_Channels(); ++k) {
        const TIODD* device = iodd(k);
        if (!device)
            continue;
        TChannel_IOLink& target = m_channels[slot(k)];
        for (TVarObjValue& item : target.Var_List) {
            const IoddItems::NameAndType found =
                IoddItems::variableNameAndType(*device, item.Index, item.SubIndex);
            item.Name = found.name;
            item.VarType = found.type;
        }
        for (const bool In : {true, false}) {
            auto& items = target.processDataList(In);
            if (!items)
                continue;
            for (TProcDataObjValue& item : *items) {
                const IoddItems::NameAndType found = IoddItems::processDataNameAndType(
                    *device, target.ProcDataCondition, In, item.variableId, item.SubIndex);
                item.Name = found.name;
                item.VarType = found.type;
            }
        }
    }
}

// --- devices ---

IoLinkConfiguration::InsertResult
IoLinkConfiguration::Insert_IODD_File(int channel, const QString& catalogFileName)
{
    if (!isChannel(channel) || !FileNames::isSingleFolderName(catalogFileName))
        return InsertResult::NotInCatalog;
    const QString source = m_folders.IODD_Catalog_Folder + u'/' + catalogFileName;
    if (!QFileInfo(source).isFile())
        return InsertResult::NotInCatalog;
    // The configuration must open on a Windows PC, where such names are one file or none.
    if (FileNames::windowsProblem(catalogFileName)) {
        throw KtError(QStringLiteral("The device description \"%1\" cannot be copied into the "
                                     "configuration: Windows cannot hold its name")
                          .arg(catalogFileName));
    }
    for (int other = 1; other <= Num_Channels(); ++other) {
        const QString& named = this->channel(other).IODD_File;
        if (other != channel && named != catalogFileName &&
            named.compare(catalogFileName, Qt::CaseInsensitive) == 0) {
            throw KtError(QStringLiteral("The device description \"%1\" cannot be copied into the "
                                         "configuration: channel %2 uses \"%3\", whose name "
                                         "differs only in letter case, and Windows holds one "
                                         "file for both")
                              .arg(catalogFileName)
                              .arg(other)
                              .arg(named));
        }
    }
    // Read and understood before anything changes: a broken file leaves the channel as it was.
    QByteArray bytes = IoddReader::readFile(source);
    std::unique_ptr<TIODD> device = decode(bytes, source);
    const QString copy = ioddFolder() + u'/' + catalogFileName;
    if (QFileInfo(source).canonicalFilePath() != QFileInfo(copy).canonicalFilePath())
        m_insertedCopies.insert(catalogFileName, {std::move(bytes), cataloguedPictures(*device)});

    TChannel_IOLink& target = m_channels[slot(channel)];
    m_IODD_List[slot(channel)] = std::move(device);
    target.IODD_File = catalogFileName;
    forgetKeptItems(channel);
    buildLists(channel, true);
    return InsertResult::Inserted;
}

void IoLinkConfiguration::removeOtherSpelling(const QString& copy) const
{
    // No channel names the other spelling (an insertion refuses that): it is an earlier copy
    // that the new one replaces, as it would on Windows.
    const QStringList entries = QDir(ioddFolder()).entryList(QDir::Files | QDir::System);
    for (const QString& entry : entries) {
        if (entry != copy && entry.compare(copy, Qt::CaseInsensitive) == 0)
            QFile::remove(ioddFolder() + u'/' + entry);
    }
}

QHash<QString, QByteArray> IoLinkConfiguration::cataloguedPictures(const TIODD& device) const
{
    QHash<QString, QByteArray> pictures;
    for (const QString& name : IoddPictures::of(*device.ProfileBody->DeviceIdentity).All) {
        const QString path = m_folders.IODD_Catalog_Folder + u'/' + name;
        if (!QFileInfo(path).isFile())
            continue;
        // A picture that cannot be read is left out like a missing one: the device works
        // without it.
        try {
            pictures.insert(name, IoddReader::readFile(path));
        } catch (const KtError&) {
        }
    }
    return pictures;
}

QByteArray IoLinkConfiguration::picture(int channel, const QString& name) const
{
    if (!isChannel(channel) || !IoddPictures::isPlainFileName(name))
        return {};
    const auto staged = m_insertedCopies.constFind(m_channels[slot(channel)].IODD_File);
    if (staged != m_insertedCopies.cend()) {
        const QByteArray bytes = staged->Pictures.value(name);
        return PictureFile::mimeTypeOf(bytes).isEmpty() ? QByteArray() : bytes;
    }
    return PictureFile::read(ioddFolder() + u'/' + name);
}

bool IoLinkConfiguration::removeDevice(int channel)
{
    if (!isChannel(channel) || TextRules::trimmed(m_channels[slot(channel)].IODD_File).isEmpty())
        return false;
    TChannel_IOLink& target = m_channels[slot(channel)];
    m_IODD_List[slot(channel)].reset();
    forgetKeptItems(channel);
    target.IODD_File.clear();
    target.clearItems();
    return true;
}

IoLinkConfiguration::ChannelState IoLinkConfiguration::channelState(int channel) const
{
    const std::size_t k = slot(channel);
    ChannelState state;
    state.channel = channel;
    state.record = std::make_shared<const TChannel_IOLink>(m_channels[k]);
    state.device = m_IODD_List[k];
    state.keptItems = m_keptItems[k];
    for (const auto& extra : m_extraRows) {
        if (extra.first.channel == channel)
            state.extraRows.append(extra);
    }
    for (const UnreadableCopy& copy : m_unreadableCopies) {
        if (copy.channel == channel)
            state.unreadableCopies.append(copy);
    }
    if (const auto staged = m_insertedCopies.constFind(m_channels[k].IODD_File);
        staged != m_insertedCopies.cend())
        state.staged = *staged;
    return state;
}

void IoLinkConfiguration::setChannelState(const ChannelState& state)
{
    const int channel = state.channel;
    const std::size_t k = slot(channel);
    m_channels[k] = *state.record;
    m_IODD_List[k] = state.device;
    m_keptItems[k] = state.keptItems;
    replaceChannelEntries(m_extraRows, state.extraRows,
                          [channel](const auto& extra) { return extra.first.channel - channel; });
    const QString& fileName = state.record->IODD_File;
    if (state.staged) {
        m_insertedCopies.insert(fileName, *state.staged);
    } else if (std::none_of(m_channels.cbegin(), m_channels.cend(),
                            [&](const TChannel_IOLink& other) {
                                return &other != &m_channels[k] && other.IODD_File == fileName;
                            })) {
        m_insertedCopies.remove(fileName);
    }
    replaceChannelEntries(m_unreadableCopies, state.unreadableCopies,
                          [channel](const UnreadableCopy& copy) { return copy.channel - channel; });
}

bool IoLinkConfiguration::changeProcessDataCondition(int channel, int j)
{
    if (!isChannel(channel) || !iodd(channel))
        return false;
    const TIODD& device = *iodd(channel);
    const auto entries = qsizetype(
        device.ProfileBody->DeviceFunction->ProcessDataCollection->ProcessData_List.size());
    TChannel_IOLink& target = m_channels[slot(channel)];
    if (j < 0 || j >= entries || j == target.ProcDataCondition)
        return false;
    target.ProcDataCondition = j;
    target.ProcessData_Erase();
    ChannelLists::Create_List_ProcessDataIn(target, device, 0);
    ChannelLists::Create_List_ProcessDataOut(target, device, 0);
    return true;
}

QString IoLinkConfiguration::conditionText(int channel) const
{
    const QStringList conditions = conditionTexts(channel);
    const qint32 chosen = this->channel(channel).ProcDataCondition;
    return chosen >= 0 && chosen < conditions.size() ? conditions[chosen] : QString::number(chosen);
}

QStringList IoLinkConfiguration::conditionTexts(int channel) const
{
    QStringList lines;
    const TIODD* device = isChannel(channel) ? iodd(channel) : nullptr;
    if (!device)
        return lines;
    const TVariableCollection& variables = *device->ProfileBody->DeviceFunction->VariableCollection;
    for (const auto& entry :
         device->ProfileBody->DeviceFunction->ProcessDataCollection->ProcessData_List) {
        const TCondition condition = entry->Condition ? *entry->Condition : TCondition();
        const QString subIndex = QString::number(condition.SubIndex);
        const QString value = QString::number(condition.Value);
        const TVariable* found = variables.Get_Variables_IDs(condition.VariableId);
        const TVariable* named =
            found && found->VarType == vtStdVarRef ? found->Get_Index_Var_Ref(*device) : found;
        if (named) {
            const QString name =
                device->GetDesc_ExtTextCol(found->VarType == vtStdVarRef, named->Name);
            lines.append(QStringLiteral("Var Name : ") + name + QStringLiteral(", SubIndex : ") +
                         subIndex + QStringLiteral(", Value : ") + value);
        } else {
            lines.append(condition.VariableId + u' ' + subIndex + u' ' + value);
        }
    }
    return lines;
}

// --- edits ---

bool IoLinkConfiguration::setVariableText(int channel, const QString& Index,
                                          const QString& SubIndex, VariableText field,
                                          const QString& text)
{
    if (!isChannel(channel))
        return false;
    TChannel_IOLink& target = m_channels[slot(channel)];
    const int position = target.Get_Index(Index, SubIndex);
    if (position < 0)
        return false;
    TVarObjValue& item = target.Var_List[std::size_t(position)];
    switch (field) {
    case VariableText::Value:
        item.Value = text;
        break;
    case VariableText::Position:
        item.Position = text;
        break;
    case VariableText::Bit:
        item.Bit = text;
        break;
    case VariableText::Time:
        item.Time = text;
        break;
    case VariableText::ReadPos:
        item.ReadPos = text;
        break;
    case VariableText::ReadBit:
        item.ReadBit = text;
        break;
    case VariableText::ReadTime:
        item.ReadTime = text;
        break;
    }
    return true;
}

bool IoLinkConfiguration::setVariableFlag(int channel, const QString& Index,
                                          const QString& SubIndex, VariableFlag flag, bool on)
{
    if (!isChannel(channel))
        return false;
    TChannel_IOLink& target = m_channels[slot(channel)];
    const int position = target.Get_Index(Index, SubIndex);
    if (position < 0)
        return false;
    TVarObjValue& item = target.Var_List[std::size_t(position)];
    switch (flag) {
    case VariableFlag::Enable:
        if (item.SubIndex_Present) {
            item.Enable = false;
            return false;
        }
        item.Enable = on;
        break;
    case VariableFlag::On_CMD:
        item.On_CMD = on;
        break;
    case VariableFlag::On_Change:
        item.On_Change = on;
        break;
    case VariableFlag::On_Timer:
        item.On_Timer = on;
        break;
    }
    return true;
}

bool IoLinkConfiguration::setProcessDataText(int channel, bool In, const QString& variableId,
                                             const QString& SubIndex, ProcessDataText field,
                                             const QString& text)
{
    if (!isChannel(channel))
        return false;
    TChannel_IOLink& target = m_channels[slot(channel)];
    const int position = target.PD_Get_Index(In, variableId, SubIndex);
    if (position < 0)
        return false;
    TProcDataObjValue& item = (*target.processDataList(In))[std::size_t(position)];
    switch (field) {
    case ProcessDataText::Gradient:
        item.gradient = text;
        break;
    case ProcessDataText::Offset:
        item.offset = text;
        break;
    case ProcessDataText::Position:
        item.position = text;
        break;
    case ProcessDataText::Bit:
        item.bit = text;
        break;
    }
    return true;
}

bool IoLinkConfiguration::setEventText(int channel, int row, EventText field, const QString& text)
{
    if (!isChannel(channel))
        return false;
    auto& events = m_channels[slot(channel)].Event_List;
    if (row < 0 || std::size_t(row) >= events.size())
        return false;
    TEventObjValue& item = events[std::size_t(row)];
    switch (field) {
    case EventText::TimeOut:
        item.TimeOut = text;
        break;
    case EventText::Position:
        item.Position = text;
        break;
    case EventText::Bit:
        item.Bit = text;
        break;
    case EventText::Mnemonic:
        item.Mnemonic = text;
        break;
    }
    return true;
}

bool IoLinkConfiguration::setEventEnable(int channel, int row, bool on)
{
    if (!isChannel(channel))
        return false;
    auto& events = m_channels[slot(channel)].Event_List;
    if (row < 0 || std::size_t(row) >= events.size())
        return false;
    events[std::size_t(row)].Enable = on;
    return true;
}

bool IoLinkConfiguration::setPinText(int channel, PinText field, const QString& text)
{
    if (!isChannel(channel))
        return false;
    TChannel_IOLink& target = m_channels[slot(channel)];
    const bool pin2 = field == PinText::Pin2_Pos || field == PinText::Pin2_Bit ||
                      field == PinText::Pin2_Inv || field == PinText::Pin2_In_Type ||
                      field == PinText::Pin2_Mne;
    if (pin2 && !target.TypeA)
        return false;
    QString TChannel_IOLink::*member = nullptr;
    switch (field) {
    case PinText::Pin2_Pos:
        member = &TChannel_IOLink::Pin2_Pos;
        break;
    case PinText::Pin2_Bit:
        member = &TChannel_IOLink::Pin2_Bit;
        break;
    case PinText::Pin2_Inv:
        member = &TChannel_IOLink::Pin2_Inv;
        break;
    case PinText::Pin2_In_Type:
        member = &TChannel_IOLink::Pin2_In_Type;
        break;
    case PinText::Pin2_Mne:
        member = &TChannel_IOLink::Pin2_Mne;
        break;
    case PinText::Pin4_Pos:
        member = &TChannel_IOLink::Pin4_Pos;
        break;
    case PinText::Pin4_Bit:
        member = &TChannel_IOLink::Pin4_Bit;
        break;
    case PinText::Pin4_Inv:
        member = &TChannel_IOLink::Pin4_Inv;
        break;
    case PinText::Pin4_Mne:
        member = &TChannel_IOLink::Pin4_Mne;
        break;
    }
    target.*member = text;
    return true;
}

void IoLinkConfiguration::setPin4Mode(int channel, const QString& mode)
{
    if (isChannel(channel))
        m_channels[slot(channel)].Pin4Mode = mode;
}

bool IoLinkConfiguration::setReadPin2(int channel, bool on)
{
    if (!isChannel(channel) || !m_channels[slot(channel)].TypeA)
        return false;
    m_channels[slot(channel)].ReadPin2 = on ? QStringLiteral("Y") : QStringLiteral("N");
    return true;
}

void IoLinkConfiguration::setTimeOut(int channel, const QString& text)
{
    if (isChannel(channel))
        m_channels[slot(channel)].TimeOut = text;
}

QString IoLinkConfiguration::channelLabel(const TextTable& texts, int channel)
{
    return texts.text(3761) + QString::number(channel);
}

QString IoLinkConfiguration::vendorName(int channel) const
{
    const TIODD* device = isChannel(channel) ? iodd(channel) : nullptr;
    return device
               ? device->GetDesc_ExtTextCol(false, device->ProfileBody->DeviceIdentity->FVendorName)
               : QString();
}

QString IoLinkConfiguration::deviceName(int channel) const
{
    const TIODD* device = isChannel(channel) ? iodd(channel) : nullptr;
    return device
               ? device->GetDesc_ExtTextCol(false, device->ProfileBody->DeviceIdentity->FDeviceName)
               : QString();
}
