/*
 * Lists the differences between two IO-Link configurations channel by channel, as changes of the
 * Channels section. between walks every channel number up to the larger channel count, using a
 * default channel for a number one side lacks. For each it compares the device, the channel's own
 * columns and its pin 2 and pin 4 columns. Only when both IODD objects are present and describe
 * the same device does it also compare the physical layer, the condition and the variable,
 * process-data and event lists. Each field table pairs a text-table entry for the column heading
 * with a member pointer, so the same templates serve every item type.
 */
#include "configuration/ChannelChanges.h"

#include "configuration/ChangeList.h"
#include "configuration/DiffTexts.h"
#include "iodd/TIODD.h"
#include "iolink/IoLinkConfiguration.h"
#include "iolink/IoddItems.h"
#include "texts/TextTable.h"

#include <QHash>

#include <algorithm>
#include <variant>
#include <vector>

namespace ChannelChanges {

namespace {
using Kind = ConfigurationChange::Kind;

// A column of the IO-Link window's grids and the member of the item it shows.
template <typename Item> struct Field {
    // Text-table entry whose text names the field in a change.
    int headerEntry;
    // Either a text or a bool member; shown tells them apart with get_if.
    std::variant<QString Item::*, bool Item::*> member;
    bool checkBox = false; // a text member holding "Y" when ticked
};

template <typename Item> using Fields = std::vector<Field<Item>>;

// A check-box text member shows the on text only when it holds "Y"; "" and "N" both show off, so a
// change between them yields no entry. Bool members always show on or off, and other text members
// show as stored.
template <typename Item>
QString shown(const Item& item, const Field<Item>& field, const ChangeList& list)
{
    if (const auto* text = std::get_if<QString Item::*>(&field.member))
        return field.checkBox ? list.flag(item.**text == u"Y") : item.**text;
    return list.flag(item.*std::get<bool Item::*>(field.member));
}

template <typename Item>
void compareFields(ChangeList& list, const QString& item, const Item& before, const Item& after,
                   const Fields<Item>& fields)
{
    // One compare per field. Equal shown values add nothing.
    for (const Field<Item>& field : fields) {
        list.compare(item, list.texts().text(field.headerEntry), shown(before, field, list),
                     shown(after, field, list));
    }
}

// An item only one side holds, by its fields that show something.
template <typename Item>
void addFields(ChangeList& list, const QString& item, const Item& held, Kind kind,
               const Fields<Item>& fields)
{
    for (const Field<Item>& field : fields) {
        const QString value = shown(held, field, list);
        // Fields that show nothing are left out. Check-box and bool fields show the on or off
        // text, so they are listed unless that text is empty.
        if (value.isEmpty())
            continue;
        list.addOneSided(item, list.texts().text(field.headerEntry), kind, value);
    }
}

QString path(const QStringList& parts)
{
    return parts.join(QStringLiteral(" / "));
}

// An item as its grid row names it: its name, then its keys.
QString itemLabel(const QString& name, QStringList keys)
{
    // Empty keys are dropped first. Name "Temp" with keys {"1", ""} gives "Temp (1)". An empty
    // name gives "1" alone, and a name with only empty keys gives "Temp ()".
    keys.removeAll(QString());
    const QString joined = keys.join(QStringLiteral(", "));
    return name.isEmpty() ? joined : QStringLiteral("%1 (%2)").arg(name, joined);
}

// A channel's device as the report names it.
struct Device {
    QString vendor;
    QString name;
    QString file;
    QString version;
    // All four members must match. between compares the item lists only when the devices are
    // equal.
    friend bool operator==(const Device&, const Device&) = default;
};

const Fields<Device> deviceFields{{1212, &Device::vendor},
                                  {1213, &Device::name},
                                  {1214, &Device::file},
                                  {DiffTexts::IoddVersion, &Device::version}};

// The channel's IODD object; null when the converter has no such channel, the channel no device
// or its copy could not be read.
const TIODD* ioddOf(const IoLinkConfiguration& configuration, int channel)
{
    // isChannel is checked first, so iod is asked only about channels the configuration has.
    return configuration.isChannel(channel) ? configuration.iodd(channel) : nullptr;
}

// The device a channel names, by its file name alone when its IODD object is not given.
Device deviceOf(const IoLinkConfiguration& configuration, int channel, const QString& file,
                const TIODD* iodd)
{
    // Without an IODD object only the file is set. Two sides naming the same file then compare
    // equal, whatever else differs.
    Device device;
    device.file = file;
    if (iodd) {
        device.vendor = configuration.vendorName(channel);
        device.name = configuration.deviceName(channel);
        device.version = iodd->DocumentInfo->FVersion;
    }
    return device;
}

const Fields<TChannel_IOLink> channelFields{{1297, &TChannel_IOLink::Pin4Mode},
                                            {1298, &TChannel_IOLink::ReadPin2, true},
                                            {1731, &TChannel_IOLink::TimeOut}};
const Fields<TChannel_IOLink> pin2Fields{{1712, &TChannel_IOLink::Pin2_Pos},
                                         {1713, &TChannel_IOLink::Pin2_Bit},
                                         {1714, &TChannel_IOLink::Pin2_Inv, true},
                                         {1733, &TChannel_IOLink::Pin2_In_Type},
                                         {1715, &TChannel_IOLink::Pin2_Mne}};
const Fields<TChannel_IOLink> pin4Fields{{1712, &TChannel_IOLink::Pin4_Pos},
                                         {1713, &TChannel_IOLink::Pin4_Bit},
                                         {1714, &TChannel_IOLink::Pin4_Inv, true},
                                         {1715, &TChannel_IOLink::Pin4_Mne}};
const Fields<TVarObjValue> variableFields{
    {1247, &TVarObjValue::Enable},   {1226, &TVarObjValue::Value},
    {1271, &TVarObjValue::Position}, {1272, &TVarObjValue::Bit},
    {1273, &TVarObjValue::On_CMD},   {1274, &TVarObjValue::On_Change},
    {1275, &TVarObjValue::On_Timer}, {1276, &TVarObjValue::Time},
    {1734, &TVarObjValue::ReadPos},  {1737, &TVarObjValue::ReadBit},
    {1729, &TVarObjValue::ReadTime}};
// The unit code has no column; the compiler sends it all the same.
const Fields<TProcDataObjValue> processDataInFields{
    {1256, &TProcDataObjValue::gradient},
    {1257, &TProcDataObjValue::offset},
    {DiffTexts::UnitCode, &TProcDataObjValue::unitCode},
    {1259, &TProcDataObjValue::position},
    {1260, &TProcDataObjValue::bit}};
const Fields<TProcDataObjValue> processDataOutFields{
    {1266, &TProcDataObjValue::gradient},
    {1267, &TProcDataObjValue::offset},
    {DiffTexts::UnitCode, &TProcDataObjValue::unitCode},
    {1269, &TProcDataObjValue::position},
    {1270, &TProcDataObjValue::bit}};
const Fields<TEventObjValue> eventFields{{1717, &TEventObjValue::Enable},
                                         {1721, &TEventObjValue::TimeOut},
                                         {1722, &TEventObjValue::Position},
                                         {1723, &TEventObjValue::Bit},
                                         {1724, &TEventObjValue::Mnemonic}};

// How the items of one list are matched and named.
template <typename Item> struct ListRule {
    // Matches items across the two sides; label names an item from its own side's IODD and
    // channel.
    QString (*key)(const Item&);
    // The item's name in its device's IODD, for the channel's condition.
    QString (*label)(const Item&, const TIODD&, const TChannel_IOLink&);
};

QString variableKey(const TVarObjValue& item)
{
    // The newline keeps the parts apart: "1" with "23" gives "1\n23", and "12" with "3" gives
    // "12\n3", so the two keys differ.
    return item.Index + u'\n' + item.SubIndex;
}

QString variableLabel(const TVarObjValue& item, const TIODD& iodd, const TChannel_IOLink&)
{
    return itemLabel(IoddItems::variableNameAndType(iodd, item.Index, item.SubIndex).name,
                     {item.Index, item.SubIndex});
}

QString processDataKey(const TProcDataObjValue& item)
{
    return item.variableId + u'\n' + item.SubIndex;
}

// In is a template argument, so each direction is a plain function that fits ListRule's pointer.
template <bool In>
QString processDataLabel(const TProcDataObjValue& item, const TIODD& iodd,
                         const TChannel_IOLink& channel)
{
    return itemLabel(IoddItems::processDataNameAndType(iodd, channel.ProcDataCondition, In,
                                                       item.variableId, item.SubIndex)
                         .name,
                     {item.variableId, item.SubIndex});
}

QString eventKey(const TEventObjValue& item)
{
    // Events are matched by their code alone.
    return item.Code_;
}

QString eventLabel(const TEventObjValue& item, const TIODD&, const TChannel_IOLink&)
{
    return itemLabel(item.Name, {item.Code_});
}

// One side of a channel whose device both sides hold.
struct Side {
    const TChannel_IOLink& channel;
    const TIODD& iodd;
};

// The items of both lists matched by their keys, the first item with a key taking it: changed
// fields of matched items, every field of the others.
template <typename Item>
void compareLists(ChangeList& list, const QString& title, const std::vector<Item>& before,
                  const std::vector<Item>& after, const Side& was, const Side& is,
                  const ListRule<Item>& rule, const Fields<Item>& fields)
{
    // Filled from the back, so a later insert overwrites an earlier one and each key ends mapped
    // to its first index. After keys [A, B, A] give A→0 and B→1.
    QHash<QString, std::size_t> later;
    for (std::size_t i = after.size(); i-- > 0;)
        later.insert(rule.key(after[i]), i);
    std::vector<bool> matched(after.size());
    for (const Item& item : before) {
        const auto found = later.constFind(rule.key(item));
        // A before item is reported as Removed when its key is missing or its first after item is
        // already claimed. With before [A, A] and after [A], the first A is matched and the second
        // is Removed. An after duplicate is never found by key and is reported as Inserted below.
        if (found == later.cend() || matched[*found]) {
            addFields(list, path({title, rule.label(item, was.iodd, was.channel)}), item,
                      Kind::Removed, fields);
            continue;
        }
        matched[*found] = true;
        // A matched item is labelled from the after side.
        compareFields(list, path({title, rule.label(after[*found], is.iodd, is.channel)}), item,
                      after[*found], fields);
    }
    // The after items left unmatched are Inserted, in their order.
    for (std::size_t i = 0; i < after.size(); ++i) {
        if (!matched[i]) {
            addFields(list, path({title, rule.label(after[i], is.iodd, is.channel)}), after[i],
                      Kind::Inserted, fields);
        }
    }
}

// The bit rate as the compiler codes it: COM1 to COM3, or none.
QString bitRateText(const TPhysicalLayer& layer)
{
    // A code above zero gives "COM" and the code, so 2 gives "COM2"; zero or a negative code gives
    // an empty text.
    const int code = layer.Get_BitRate();
    return code > 0 ? QStringLiteral("COM%1").arg(code) : QString();
}

// The settings of the items of a channel that kept its device, read on both sides, and the
// physical layer its copy states, which the converter is sent.
void compareItems(ChangeList& list, const QString& label, const IoLinkConfiguration& before,
                  const IoLinkConfiguration& after, int channel)
{
    const TextTable& texts = list.texts();
    // Dereferences both IODD objects; between calls this only after ioddOf returned non-null for
    // both sides.
    const Side was{before.channel(channel), *before.iodd(channel)};
    const Side is{after.channel(channel), *after.iodd(channel)};
    const TPhysicalLayer& layerBefore = *was.iodd.PhysicalLayer;
    const TPhysicalLayer& layerAfter = *is.iodd.PhysicalLayer;
    // The bit rate and the minimum cycle time come from each side's IODD copy and are compared as
    // text.
    list.compare(label, texts.text(1239), bitRateText(layerBefore), bitRateText(layerAfter));
    list.compare(label, texts.text(1240), QString::number(layerBefore.Get_MinCycleTime()),
                 QString::number(layerAfter.Get_MinCycleTime()));
    list.compare(label, texts.text(DiffTexts::Condition), before.conditionText(channel),
                 after.conditionText(channel));
    compareLists(list, path({label, texts.text(1215)}), was.channel.Var_List, is.channel.Var_List,
                 was, is, ListRule<TVarObjValue>{variableKey, variableLabel}, variableFields);
    // Input lists are compared before output lists. When a side has no list, the static empty
    // vector stands in, so all of the other side's items count as inserted or removed.
    for (const bool In : {true, false}) {
        static const std::vector<TProcDataObjValue> none;
        const auto& itemsBefore = was.channel.processDataList(In);
        const auto& itemsAfter = is.channel.processDataList(In);
        compareLists(list, path({label, texts.text(In ? 1249 : 1250)}),
                     itemsBefore ? *itemsBefore : none, itemsAfter ? *itemsAfter : none, was, is,
                     ListRule<TProcDataObjValue>{processDataKey, In ? processDataLabel<true>
                                                                    : processDataLabel<false>},
                     In ? processDataInFields : processDataOutFields);
    }
    compareLists(list, path({label, texts.text(1716)}), was.channel.Event_List,
                 is.channel.Event_List, was, is, ListRule<TEventObjValue>{eventKey, eventLabel},
                 eventFields);
}

// The device of a channel inserted, removed or replaced: its fields that differ.
void compareDevices(ChangeList& list, const QString& label, const Device& before,
                    const Device& after)
{
    // If neither side names a file, nothing is reported. If only one side does, that device's
    // non-empty fields are Inserted or Removed. If both do, each field that differs is Replaced,
    // including the version alone.
    if (before.file.isEmpty() && after.file.isEmpty())
        return;
    if (before.file.isEmpty()) {
        addFields(list, label, after, Kind::Inserted, deviceFields);
        return;
    }
    if (after.file.isEmpty()) {
        addFields(list, label, before, Kind::Removed, deviceFields);
        return;
    }
    for (const Field<Device>& field : deviceFields) {
        const QString was = shown(before, field, list);
        const QString is = shown(after, field, list);
        if (was != is)
            list.add(label, list.texts().text(field.headerEntry), Kind::Replaced, was, is);
    }
}
} // namespace

QList<ConfigurationChange> between(const IoLinkConfiguration& before,
                                   const IoLinkConfiguration& after, const TextTable& texts)
{
    ChangeList list(ConfigurationChange::Section::Channels, texts);
    // Stands in for a channel number that one side lacks, so the other side's fields are compared
    // against defaults.
    static const TChannel_IOLink fresh;
    // With 2 channels before and 4 after, channels 3 and 4 compare a default channel against the
    // after side's.
    const int channels = std::max(before.Num_Channels(), after.Num_Channels());
    for (int channel = 1; channel <= channels; ++channel) {
        const TChannel_IOLink& was = before.isChannel(channel) ? before.channel(channel) : fresh;
        const TChannel_IOLink& is = after.isChannel(channel) ? after.channel(channel) : fresh;
        const QString label = IoLinkConfiguration::channelLabel(texts, channel);
        const TIODD* ioddBefore = ioddOf(before, channel);
        const TIODD* ioddAfter = ioddOf(after, channel);
        // A copy that cannot be read tells its file name only: the same name is the same device.
        const bool bothRead =
            (was.IODD_File.isEmpty() || ioddBefore) && (is.IODD_File.isEmpty() || ioddAfter);
        const Device deviceBefore =
            deviceOf(before, channel, was.IODD_File, bothRead ? ioddBefore : nullptr);
        const Device deviceAfter =
            deviceOf(after, channel, is.IODD_File, bothRead ? ioddAfter : nullptr);
        compareDevices(list, label, deviceBefore, deviceAfter);
        // The channel and pin columns are compared even when the device changed.
        compareFields(list, label, was, is, channelFields);
        compareFields(list, path({label, texts.text(1749)}), was, is, pin2Fields);
        compareFields(list, path({label, texts.text(1750)}), was, is, pin4Fields);
        // bothRead holds here, so the equality covers vendor, name and version as well as the
        // file.
        if (ioddBefore && ioddAfter && deviceBefore == deviceAfter)
            compareItems(list, label, before, after, channel);
    }
    return list.changes();
}

} // namespace ChannelChanges
