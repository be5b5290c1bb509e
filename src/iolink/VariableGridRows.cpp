/*
 * Serves one channel's variables grid straight from its Var_List. The constructor numbers the
 * variables as groups, one per run of rows. Cells read the item's fields, or the IODD variable
 * found by its Index, which is looked up once per group and cached. Edits do not write the item;
 * they go through the configuration's setters, keyed by the item's index and subindex.
 */
#include "iolink/VariableGridRows.h"

#include "common/TextRules.h"
#include "iodd/TIODD.h"
#include "iolink/IoLinkConfiguration.h"

namespace {
using Config = IoLinkConfiguration;

QString yesNo(bool on)
{
    return on ? QStringLiteral("Y") : QStringLiteral("N");
}

// The default of the record-item info with that subindex, in the first list that has one.
QString recordItemDefault(std::initializer_list<const TVariable*> holders, int subIndex)
{
    // Holders are searched in the order given, skipping null ones. Within each holder, standard
    // record item refs come before record item infos. The first matching subindex wins; with no
    // match the result is empty.
    for (const TVariable* holder : holders) {
        if (!holder)
            continue;
        for (const auto* list : {&holder->StdRecordItemRefList, &holder->RecordItemInfoList}) {
            for (const auto& info : *list) {
                if (info->Subindex == subIndex)
                    return info->DefaultValue;
            }
        }
    }
    return {};
}
} // namespace

VariableGridRows::VariableGridRows(IoLinkConfiguration& configuration, int channel)
    : m_configuration(configuration)
    , m_channel(channel)
{
    // For an unknown channel no rows are recorded: rowCount gives one row and every cell is empty.
    if (!m_configuration.isChannel(channel))
        return;
    const auto& items = m_configuration.channel(channel).Var_List;
    m_group.reserve(items.size());
    int group = -1;
    for (const TVarObjValue& item : items) {
        // A row with an empty SubIndex opens a new group, and the very first row always opens
        // group 0. Example: SubIndex "", "1", "2", "", "" gives groups 0, 0, 0, 1, 2.
        if (item.SubIndex.isEmpty() || group < 0)
            ++group;
        m_group.push_back(group);
    }
}

int VariableGridRows::itemCount() const
{
    return int(m_group.size());
}

int VariableGridRows::rowCount() const
{
    return qMax(1, itemCount());
}

int VariableGridRows::rowGroup(int row) const
{
    // Groups alternate as 0 and 1; rows outside the items give -1.
    return row >= 0 && row < itemCount() ? m_group[std::size_t(row)] % 2 : -1;
}

const IoddItems::VariableSource& VariableGridRows::source(int row) const
{
    // The lookup uses the Index of whichever row of the group is asked first, and that result then
    // serves every row of the group.
    const int group = m_group[std::size_t(row)];
    auto found = m_sources.constFind(group);
    if (found == m_sources.cend()) {
        const TIODD* device = m_configuration.iodd(m_channel);
        const QString& index = m_configuration.channel(m_channel).Var_List[std::size_t(row)].Index;
        // Without a device, an empty source is cached, so the group's cells stay empty for this
        // object's lifetime.
        found = m_sources.insert(group, device ? IoddItems::findVariable(*device, index)
                                               : IoddItems::VariableSource());
    }
    return *found;
}

QString VariableGridRows::defaultValue(int row) const
{
    const TVarObjValue& item = m_configuration.channel(m_channel).Var_List[std::size_t(row)];
    const IoddItems::VariableSource& found = source(row);
    if (!found.variable)
        return {};
    // A whole variable takes the standard definition's entry default when it comes from the
    // standard definitions and has an entry, else its own default.
    if (item.SubIndex.isEmpty())
        return found.standardDefinitions && found.entry ? found.entry->DefaultValue
                                                        : found.variable->DefaultValue;
    // Array elements have no default of their own.
    if (IoddItems::arrayElement(found.dataType))
        return {};
    const std::optional<int> subIndex = TextRules::readWholeNumber(item.SubIndex);
    // A subindex that is not a whole number gives no default. Otherwise the entry is searched
    // before the variable.
    return subIndex ? recordItemDefault({found.entry, found.variable}, *subIndex) : QString();
}

QString VariableGridRows::description(int row) const
{
    const TVarObjValue& item = m_configuration.channel(m_channel).Var_List[std::size_t(row)];
    const IoddItems::VariableSource& found = source(row);
    if (!found.variable)
        return {};
    // A non-null variable is only cached when a device was present, so this dereference follows
    // the check above.
    const TIODD& device = *m_configuration.iodd(m_channel);
    const bool sd = found.standardDefinitions;
    const std::optional<int> subIndex = TextRules::readWholeNumber(item.SubIndex);
    // A record item's own description is used only for a numeric subindex the data type knows.
    // Head rows and anything else fall back to the variable's description.
    if (!item.SubIndex.isEmpty() && subIndex) {
        if (const TRecordItem* recordItem = IoddItems::recordItem(found.dataType, *subIndex))
            return device.GetDesc_ExtTextCol(sd, recordItem->Description);
    }
    return device.GetDesc_ExtTextCol(sd, found.variable->Description);
}

QString VariableGridRows::cell(int row, int column) const
{
    // This also covers the placeholder row shown when the channel has no variables.
    if (row < 0 || row >= itemCount())
        return {};
    const TVarObjValue& item = m_configuration.channel(m_channel).Var_List[std::size_t(row)];
    switch (Column(column)) {
    case Enable:
        return yesNo(item.Enable);
    case Index:
        return item.Index;
    case SubIndex:
        return item.SubIndex;
    case Id:
        return source(row).variable ? source(row).variable->Id : QString();
    case Name:
    case Type: {
        const TIODD* device = m_configuration.iodd(m_channel);
        if (!device)
            return {};
        const IoddItems::NameAndType found =
            IoddItems::variableNameAndType(*device, source(row), item.SubIndex);
        // Name and Type share one lookup and differ only in the field returned.
        return column == Name ? found.name : found.type;
    }
    case AccessRights:
        return item.Access;
    case Length:
        return item.Dimension;
    case SindAccSupp: {
        const IoddItems::VariableSource& found = source(row);
        return found.variable ? found.variable->Get_SubIndAccSup(*m_configuration.iodd(m_channel),
                                                                 found.standardDefinitions)
                              : QString();
    }
    case TotBitLen:
        return item.total_bit_length;
    case BitOff:
        // An empty bit offset is shown as 0.
        return item.bit_offset.isEmpty() ? QStringLiteral("0") : item.bit_offset;
    case DefaultValue:
        return defaultValue(row);
    case Value:
        return item.Value;
    case Position:
        return item.Position;
    case StartBit:
        return item.Bit;
    case OnCmd:
        return yesNo(item.On_CMD);
    case OnChange:
        return yesNo(item.On_Change);
    case OnTimer:
        return yesNo(item.On_Timer);
    case Time:
        return item.Time;
    case ReadPos:
        return item.ReadPos;
    case ReadStartBit:
        return item.ReadBit;
    case ReadTime:
        return item.ReadTime;
    case Description:
        return description(row);
    }
    return {};
}

bool VariableGridRows::isCellEditable(int row, int column) const
{
    // Enable plus the run of columns from Value to ReadTime in enum order, which includes the
    // three event flags. Reordering the enum changes which cells are editable.
    return row >= 0 && row < itemCount() &&
           (column == Enable || (column >= Value && column <= ReadTime));
}

bool VariableGridRows::setCell(int row, int column, const QString& text)
{
    if (!isCellEditable(row, column))
        return false;
    const TVarObjValue& item = m_configuration.channel(m_channel).Var_List[std::size_t(row)];
    // Copies: the edit may not read the item it writes.
    const QString index = item.Index;
    const QString subIndex = item.SubIndex;
    const auto flag = [&](Config::VariableFlag which) {
        // Flag columns treat "Y" as on and any other text as off.
        return m_configuration.setVariableFlag(m_channel, index, subIndex, which, text == u"Y");
    };
    const auto textField = [&](Config::VariableText which) {
        return m_configuration.setVariableText(m_channel, index, subIndex, which, text);
    };
    switch (Column(column)) {
    case Enable:
        return flag(Config::VariableFlag::Enable);
    case OnCmd:
        return flag(Config::VariableFlag::On_CMD);
    case OnChange:
        return flag(Config::VariableFlag::On_Change);
    case OnTimer:
        return flag(Config::VariableFlag::On_Timer);
    case Value:
        return textField(Config::VariableText::Value);
    case Position:
        return textField(Config::VariableText::Position);
    case StartBit:
        return textField(Config::VariableText::Bit);
    case Time:
        return textField(Config::VariableText::Time);
    case ReadPos:
        return textField(Config::VariableText::ReadPos);
    case ReadStartBit:
        return textField(Config::VariableText::ReadBit);
    case ReadTime:
        return textField(Config::VariableText::ReadTime);
    default:
        return false;
    }
}
