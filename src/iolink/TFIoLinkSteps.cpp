/*
 * Records undo steps as snapshots of whole channel states. start copies every channel's state, and
 * after each change push compares the configuration's present state of the named channels with
 * that copy. It keeps only the channels that differ, as a before and an after side, and moves the
 * copy forward. The step's callback, set, writes one side back into the configuration and into the
 * copy. It then asks the window to show the step's place, telling it whether rows changed. Step
 * names are entries of the text table filled with caption, row, channel or file name.
 */
#include "iolink/TFIoLinkSteps.h"

#include "common/TextFormat.h"
#include "texts/TextTable.h"
#include "widgets/StateStep.h"
#include "widgets/WindowUndo.h"

namespace {

using State = IoLinkConfiguration::ChannelState;

// Full equality: device, kept items, extra rows and the record's contents, compared through the
// pointer, so two separate but equal records count as the same.
bool sameChannel(const State& a, const State& b)
{
    return a.device == b.device && a.keptItems == b.keptItems && a.extraRows == b.extraRows &&
           *a.record == *b.record;
}

// Only what decides the pages' rows: device, kept items and the counts of variables and events. An
// edit of a value inside the lists leaves this true.
bool sameRows(const State& a, const State& b)
{
    return a.device == b.device && a.keptItems == b.keptItems &&
           a.record->Var_List.size() == b.record->Var_List.size() &&
           a.record->Event_List.size() == b.record->Event_List.size();
}

} // namespace

TFIoLinkSteps::TFIoLinkSteps(WindowUndo& undo, const TextTable& texts, Show show)
    : m_undo(undo)
    , m_texts(texts)
    , m_show(std::move(show))
{}

void TFIoLinkSteps::start(IoLinkConfiguration& configuration)
{
    m_configuration = &configuration;
    m_states.clear();
    // Channels count from 1; channel n's copy sits in slot n - 1.
    for (int channel = 1; channel <= configuration.Num_Channels(); ++channel)
        m_states.push_back(configuration.channelState(channel));
}

void TFIoLinkSteps::changed(int channel, const QString& name, const Message::Where& place)
{
    push({channel}, name, place);
}

void TFIoLinkSteps::changedAll(const QString& name, const Message::Where& place)
{
    QList<int> channels;
    for (int channel = 1; channel <= m_configuration->Num_Channels(); ++channel)
        channels.append(channel);
    push(channels, name, place);
}

void TFIoLinkSteps::push(const QList<int>& channels, const QString& name,
                         const Message::Where& place)
{
    // Both sides lead to the same place, so undo and redo show the same cell.
    Shown before{{}, place};
    Shown after{{}, place};
    for (const int channel : channels) {
        State now = m_configuration->channelState(channel);
        State& last = m_states[std::size_t(channel - 1)];
        // Unchanged channels are left out. Example: changedAll over 8 channels where only channels
        // 2 and 5 differ from the copy gives a step holding just those two.
        if (sameChannel(now, last))
            continue;
        // The old copy can be moved out, since it is replaced by now right after.
        before.channels.append(std::move(last));
        after.channels.append(now);
        last = std::move(now);
    }
    // No step when nothing differs, such as a cell retyped with its own text.
    if (after.channels.isEmpty())
        return;
    m_undo.push(new StateStep<Shown>(name, std::move(before), std::move(after),
                                     [this](const Shown& shown) { set(shown); }));
}

void TFIoLinkSteps::set(const Shown& shown)
{
    bool reshaped = false;
    for (const State& state : shown.channels) {
        State& last = m_states[std::size_t(state.channel - 1)];
        // Compared against the copy before it is overwritten; once any channel's rows differ, the
        // whole set counts as reshaped.
        reshaped = reshaped || !sameRows(last, state);
        m_configuration->setChannelState(state);
        last = state;
    }
    // One show call after every channel is set, so the pages never see a half-restored step.
    m_show(shown.place, reshaped);
}

QString TFIoLinkSteps::cellName(const QString& caption, int row, int channel) const
{
    // Rows are shown from 1: row 0 becomes 1 in the name.
    return TextFormat::printf(m_texts.text(2320), caption, row + 1, channel);
}

QString TFIoLinkSteps::channelCellName(const QString& caption, int channel) const
{
    return TextFormat::printf(m_texts.text(2321), caption, channel);
}

QString TFIoLinkSteps::insertName(const QString& fileName, const QString& before, int channel) const
{
    // An empty before picks the entry that names no replaced file.
    return before.isEmpty() ? TextFormat::printf(m_texts.text(2322), fileName, channel)
                            : TextFormat::printf(m_texts.text(2323), before, fileName, channel);
}

QString TFIoLinkSteps::deleteName(const QString& fileName, int channel) const
{
    return TextFormat::printf(m_texts.text(2324), fileName, channel);
}

QString TFIoLinkSteps::conditionName(const QString& condition, int channel) const
{
    return TextFormat::printf(m_texts.text(2325), condition, channel);
}

QString TFIoLinkSteps::packName() const
{
    return m_texts.text(2326);
}

QString TFIoLinkSteps::dropRowsName() const
{
    return m_texts.text(2327);
}
