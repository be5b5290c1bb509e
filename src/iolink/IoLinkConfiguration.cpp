/*
 * Holds the IO-Link channels of one configuration: one record and one decoded IODD per channel,
 * loaded from and saved to IOLink_SetAccess.xml. Loading resets every channel and reads each
 * Channel element in turn. It decodes the channel's IODD copy from the configuration's IODD folder
 * and builds the item lists from it before the stored rows are read. Channels beyond the layout,
 * and the items of channels without a readable copy, go to m_kept, which every write is given.
 * Inserting a device stages its catalog bytes and pictures in m_insertedCopies, and only
 * Save_Configuration writes them into the folder. The edit methods address a channel by its
 * number, counted from 1.
 */
#include "iolink/IoLinkConfiguration.h"

#include "common/FileNames.h"
#include "common/KtError.h"
#include "common/SafeFile.h"
#include "common/TextRules.h"
#include "common/WriteFolder.h"
#include "common/Xml.h"
#include "iodd/IoddPictures.h"
#include "iodd/IoddReader.h"
#include "iodd/PictureFile.h"
#include "iodd/TIODD.h"
#include "iolink/ChannelElements.h"
#include "iolink/ChannelEntries.h"
#include "iolink/IoddItems.h"
#include "iolink/SetAccessFile.h"
#include "texts/TextTable.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <algorithm>

IoLinkConfiguration::IoLinkConfiguration(const PortLayout& layout, Folders folders)
    : m_layout(layout)
    , m_folders(std::move(folders))
{
    // Sizes the per-channel vectors to the layout from the start, so channel(k) is valid for every
    // k from 1 to Num_Channels.
    resetChannels();
}

IoLinkConfiguration::~IoLinkConfiguration() = default;

// Rebuilds both per-channel vectors with one default entry per layout channel, taking TypeA from
// the layout. It also drops every kept item, unreadable-copy record, read copy and staged
// insertion, so nothing of an earlier file survives a load.
void IoLinkConfiguration::resetChannels()
{
    m_channels.clear();
    m_IODD_List.clear();
    for (int k = 1; k <= Num_Channels(); ++k) {
        m_channels.emplace_back(m_layout.isTypeA(k));
        m_IODD_List.emplace_back();
    }
    m_kept.reset(Num_Channels());
    m_unreadableCopies.clear();
    m_copiesRead.clear();
    m_insertedCopies.clear();
}

// Channel 1 is slot 0. Only Q_ASSERT checks the number here, so the public edit methods test
// isChannel before they call it.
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
    // The standard-definitions folder is set on each device before its bytes are decoded.
    auto iodd = std::make_unique<TIODD>();
    iodd->FStandardDef_Path = m_folders.IOLink_StaDef_Folder;
    iodd->decodeBytes(bytes, origin, false);
    return iodd;
}

// Returns null, and records the cause in unreadable, for a name with folder parts, a missing file,
// or a read or decode that throws KtError. Only a successful read keeps its bytes in m_copiesRead,
// under the file name.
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

// Used when a channel's device changes, so the items kept for the old device and its
// unreadable-copy notices go with it.
void IoLinkConfiguration::forgetKeptItems(int channel)
{
    m_kept.forget(channel);
    m_unreadableCopies.removeIf(
        [channel](const UnreadableCopy& copy) { return copy.channel == channel; });
}

QList<int> IoLinkConfiguration::extraChannels() const
{
    return m_kept.extraChannels();
}

QList<int> IoLinkConfiguration::dropExtraChannels()
{
    return m_kept.dropExtraChannels();
}

ChannelLists::FreePlaces IoLinkConfiguration::Find_First_Address_Data_Free(int channelsBefore) const
{
    return ChannelLists::Find_First_Address_Data_Free(m_channels, channelsBefore);
}

// Needs a decoded device for the channel. The new lists start after the data of the channels
// before this one, and a stored condition outside the device's ProcessData_List falls back to 0
// before the process-data lists are built. When pins are placed, both take the value returned by
// the input list, pin 2 on bit 0 and pin 4 on bit 1, and events start one position later.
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
    // A missing file is not an error: the channels stay reset, and the outcome is returned with no
    // fileError.
    resetChannels();
    LoadOutcome outcome;
    if (!QFileInfo::exists(File_IOLink_SetAccess))
        return outcome;
    pugi::xml_document document;
    try {
        Xml::load(document, File_IOLink_SetAccess);
    } catch (const KtError& error) {
        // A parse failure gives the error text and leaves every channel reset.
        outcome.fileError = error.text();
        return outcome;
    }
    return loadDocument(document);
}

IoLinkConfiguration::LoadOutcome
IoLinkConfiguration::loadDocument(const pugi::xml_document& document)
{
    // Resets again because loadDocument can also be called directly, without Load_Configuration.
    resetChannels();
    LoadOutcome outcome;
    outcome.fileRead = true;
    const pugi::xml_node list = Xml::firstElement(document).child("IO-Link_Channels");
    int k = 1;
    // Channel elements are counted from 1 in document order. Those beyond the layout are kept in
    // m_kept only when they hold settings, and are never read into a channel.
    for (pugi::xml_node element = list.child("Channel"); element;
         element = element.next_sibling("Channel"), ++k) {
        if (k <= Num_Channels())
            readChannel(k, element, outcome);
        else if (ChannelElements::holdsSettings(element))
            m_kept.keepChannel(k, element);
    }
    // Replaces the record with this load's list alone.
    m_unreadableCopies = outcome.unreadableCopies;
    return outcome;
}

void IoLinkConfiguration::readChannel(int channel, pugi::xml_node element, LoadOutcome& outcome)
{
    TChannel_IOLink& target = m_channels[slot(channel)];
    // Cleared first, so a Channel element without IODD_File leaves the channel without a device.
    target.IODD_File.clear();
    const pugi::xml_node processData = element.child("ProcessData");
    if (const pugi::xml_node file = element.child("IODD_File")) {
        SetAccessFile::readChannelRecord(target, file);
        if (!target.IODD_File.isEmpty()) {
            m_IODD_List[slot(channel)] =
                readCopy(channel, target.IODD_File, outcome.unreadableCopies);
            // Without a readable copy, the whole element is kept in m_kept so its items are not
            // lost from the data.
            if (!m_IODD_List[slot(channel)])
                m_kept.keepItems(channel, element);
            // The stored condition is known before the lists are built, so they are built once.
            if (processData)
                target.ProcDataCondition = SetAccessFile::processDataCondition(processData);
            if (m_IODD_List[slot(channel)])
                buildLists(channel, false);
        }
    }
    // Also reached when the element names no file. Such a channel stops before its rows, with
    // condition 0.
    if (!m_IODD_List[slot(channel)]) {
        // Without a device nothing of the file's items is used, the condition included.
        target.ProcDataCondition = 0;
        return;
    }
    // The stored rows are read only after buildLists has made the lists from the device, and
    // m_kept is passed along.
    SetAccessFile::readRows(target, channel, element, m_kept);
}

QList<IoLinkConfiguration::ExtraRow> IoLinkConfiguration::extraRows() const
{
    return m_kept.extraRows();
}

QList<IoLinkConfiguration::ExtraRow> IoLinkConfiguration::dropExtraRows()
{
    return m_kept.dropExtraRows();
}

QList<IoLinkConfiguration::UnreadableCopy> IoLinkConfiguration::unreadableCopies() const
{
    return m_unreadableCopies;
}

void IoLinkConfiguration::saveDocument(pugi::xml_document& document) const
{
    SetAccessFile::write(document, m_channels, m_kept);
}

void IoLinkConfiguration::Save_Configuration(const QString& File_IOLink_SetAccess)
{
    // Refused before anything is written, so that a refused insertion leaves no copy behind.
    WriteFolder::refuseLinks(m_folders.Conf_Folder,
                             m_insertedCopies.isEmpty() ? m_folders.Conf_Folder : ioddFolder());
    // Writes only the staged copies that some channel still names, each followed by its pictures.
    // For example, a device inserted on a channel and then removed is named by no channel, so it
    // is skipped and its bytes are discarded below.
    for (auto copy = m_insertedCopies.cbegin(); copy != m_insertedCopies.cend(); ++copy) {
        // A device inserted and removed again leaves the configuration's copy alone.
        const bool named = std::any_of(
            m_channels.cbegin(), m_channels.cend(),
            [&](const TChannel_IOLink& channel) { return channel.IODD_File == copy.key(); });
        if (!named)
            continue;
        // The IODD folder is created only when a copy is actually written.
        QDir().mkpath(ioddFolder());
        SafeFile::writeAll(ioddFolder() + u'/' + copy.key(), copy->Bytes);
        // Runs after the write, so an earlier copy whose name differs only in letter case does not
        // stay beside the new one.
        removeOtherSpelling(copy.key());
        for (auto picture = copy->Pictures.cbegin(); picture != copy->Pictures.cend(); ++picture)
            SafeFile::writeAll(ioddFolder() + u'/' + picture.key(), picture.value());
    }
    // Emptied before the XML is written, including copies that were skipped.
    m_insertedCopies.clear();
    pugi::xml_document document;
    saveDocument(document);
    Xml::save(document, File_IOLink_SetAccess, Xml::Declaration::Omit, Xml::Indentation::None);
}

QByteArray IoLinkConfiguration::fileBytes() const
{
    return SetAccessFile::bytes(m_channels, m_kept);
}

DeferredBytes IoLinkConfiguration::deferredFileBytes() const
{
    // The init-captures copy the channels and the kept items, so edits made after this call do not
    // change the bytes produced later.
    return DeferredBytes(
        [channels = m_channels, kept = m_kept] { return SetAccessFile::bytes(channels, kept); });
}

void IoLinkConfiguration::Add_Name_to_Configuration()
{
    // Channels without a device keep their names and types. Process-data items are looked up under
    // the channel's current condition.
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
    // Returns NotInCatalog for a channel outside the layout, a name with folder parts, or a file
    // missing from the catalog. A name Windows cannot hold throws instead.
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
    // Another channel that names the same file with different letter case causes a throw. An
    // identical name is allowed, since both channels share one copy.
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
    // Staged only when the catalog file is not itself the configuration's copy. canonicalFilePath
    // is empty for a file that does not exist, so a copy not yet made always differs.
    if (QFileInfo(source).canonicalFilePath() != QFileInfo(copy).canonicalFilePath())
        m_insertedCopies.insert(catalogFileName, {std::move(bytes), cataloguedPictures(*device)});

    TChannel_IOLink& target = m_channels[slot(channel)];
    m_IODD_List[slot(channel)] = std::move(device);
    target.IODD_File = catalogFileName;
    forgetKeptItems(channel);
    // Pins are placed again here, unlike loading, which keeps the places read from the file.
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
    // Reads every picture the device identity names from the catalog folder. Missing files are
    // skipped.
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
    // Pictures of a staged device are served from memory, and only when PictureFile recognises
    // their type. Otherwise the picture is read from the configuration's IODD folder. A bad
    // channel or an unusable name gives empty bytes.
    const auto staged = m_insertedCopies.constFind(m_channels[slot(channel)].IODD_File);
    if (staged != m_insertedCopies.cend()) {
        const QByteArray bytes = staged->Pictures.value(name);
        return PictureFile::mimeTypeOf(bytes).isEmpty() ? QByteArray() : bytes;
    }
    return PictureFile::read(ioddFolder() + u'/' + name);
}

bool IoLinkConfiguration::removeDevice(int channel)
{
    // A file name of whitespace only counts as no device, and nothing changes.
    if (!isChannel(channel) || TextRules::trimmed(m_channels[slot(channel)].IODD_File).isEmpty())
        return false;
    TChannel_IOLink& target = m_channels[slot(channel)];
    m_IODD_List[slot(channel)].reset();
    forgetKeptItems(channel);
    target.IODD_File.clear();
    target.clearItems();
    return true;
}

// Takes a snapshot of one channel for setChannelState: a fresh const copy of the record, the
// device, the kept items and extra rows, the channel's unreadable-copy entries, and its staged
// copy if there is one.
IoLinkConfiguration::ChannelState IoLinkConfiguration::channelState(int channel) const
{
    const std::size_t k = slot(channel);
    ChannelState state;
    state.channel = channel;
    state.record = std::make_shared<const TChannel_IOLink>(m_channels[k]);
    state.device = m_IODD_List[k];
    state.keptItems = m_kept.items(channel);
    state.extraRows = m_kept.rowsOf(channel);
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
    m_kept.setChannel(channel, state.keptItems, state.extraRows);
    const QString& fileName = state.record->IODD_File;
    // A snapshot with a staged copy puts it back. Without one, the staging for that file name is
    // dropped only when no other channel still names the file.
    if (state.staged) {
        m_insertedCopies.insert(fileName, *state.staged);
    } else if (std::none_of(m_channels.cbegin(), m_channels.cend(),
                            [&](const TChannel_IOLink& other) {
                                return &other != &m_channels[k] && other.IODD_File == fileName;
                            })) {
        m_insertedCopies.remove(fileName);
    }
    // Only this channel's unreadable-copy entries are replaced. The lambda compares each entry's
    // channel with this one by subtraction.
    ChannelEntries::replace(
        m_unreadableCopies, state.unreadableCopies,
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
    // j is an index into ProcessData_List. A value out of range, or equal to the current
    // condition, changes nothing and returns false.
    if (j < 0 || j >= entries || j == target.ProcDataCondition)
        return false;
    target.ProcDataCondition = j;
    // The process-data lists are erased and rebuilt with 0 as their start position, so values
    // edited on them are lost.
    target.ProcessData_Erase();
    ChannelLists::Create_List_ProcessDataIn(target, device, 0);
    ChannelLists::Create_List_ProcessDataOut(target, device, 0);
    return true;
}

QString IoLinkConfiguration::conditionText(int channel) const
{
    const QStringList conditions = conditionTexts(channel);
    const qint32 chosen = this->channel(channel).ProcDataCondition;
    // Falls back to the bare number when the condition has no line, for example when the channel
    // has no device.
    return chosen >= 0 && chosen < conditions.size() ? conditions[chosen] : QString::number(chosen);
}

QStringList IoLinkConfiguration::conditionTexts(int channel) const
{
    QStringList lines;
    const TIODD* device = isChannel(channel) ? iodd(channel) : nullptr;
    if (!device)
        return lines;
    const TVariableCollection& variables = *device->ProfileBody->DeviceFunction->VariableCollection;
    // Gives one line per ProcessData entry, and an entry without a Condition uses a default
    // TCondition. A standard variable reference is resolved before its name is read. An unknown
    // variable gives the raw id, subindex and value.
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
    // Returns false when the channel is out of range or no item has this Index and SubIndex.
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
        // An item with SubIndex_Present cannot be enabled: Enable is forced to false and false is
        // returned, whatever on is.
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
    // row is an index into Event_List, counted from 0.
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
    // Pin 2 fields are refused on a channel that is not TypeA, and nothing changes.
    if (pin2 && !target.TypeA)
        return false;
    // A pointer to a member selects the field, so a single assignment serves every case of the
    // switch.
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
    // The mode text is stored without a check. A channel out of range is ignored silently.
    if (isChannel(channel))
        m_channels[slot(channel)].Pin4Mode = mode;
}

bool IoLinkConfiguration::setReadPin2(int channel, bool on)
{
    if (!isChannel(channel) || !m_channels[slot(channel)].TypeA)
        return false;
    // Stored as the text "Y" or "N".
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
    // The label is the table text followed directly by the number, with no separator added.
    return texts.text(3761) + QString::number(channel);
}

QString IoLinkConfiguration::vendorName(int channel) const
{
    const TIODD* device = isChannel(channel) ? iodd(channel) : nullptr;
    // An empty text when the channel is out of range or has no device. The same holds for
    // deviceName.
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
