#pragma once

#include "common/Message.h"
#include "iolink/IoLinkConfiguration.h"

#include <QList>
#include <QString>

#include <functional>
#include <vector>

class TextTable;
class WindowUndo;

// The undo steps of the IO-Link window. A step holds only the channels the user's change touched,
// as they were before and after it, so that taking it back costs no more than the change did;
// setting a channel back restores its record, its device object and what the file held for it.
//
// The steps keep the channels as the last step left them: after each change the window names the
// channels it changed, and the step takes them from there to the configuration's present state.
class TFIoLinkSteps final {
public:
    // What a step sets back, and where the window shows it: the cell edited (a grid of
    // IoLinkCheck::Grid with its row and column), or the data map for a list of -1.
    struct Shown {
        QList<IoLinkConfiguration::ChannelState> channels;
        Message::Where place;
    };
    // Shows the configuration after a step set its channels back, leading to the place.
    // `reshaped`: a channel's device or the rows of its variables or events changed, so that
    // the pages must be built again rather than refreshed.
    using Show = std::function<void(const Message::Where& place, bool reshaped)>;

    TFIoLinkSteps(WindowUndo& undo, const TextTable& texts, Show show);

    // At each opening, after the window cleared its stack: the configuration the steps change.
    void start(IoLinkConfiguration& configuration);

    // After a change of one channel, or of all (places packed): one step, unless nothing
    // changed.
    void changed(int channel, const QString& name, const Message::Where& place);
    void changedAll(const QString& name, const Message::Where& place);

    // The steps' names.
    QString cellName(const QString& caption, int row, int channel) const;
    QString channelCellName(const QString& caption, int channel) const;
    QString insertName(const QString& fileName, const QString& before, int channel) const;
    QString deleteName(const QString& fileName, int channel) const;
    QString conditionName(const QString& condition, int channel) const;
    QString packName() const;
    QString dropRowsName() const;

private:
    void push(const QList<int>& channels, const QString& name, const Message::Where& place);
    void set(const Shown& shown);

    WindowUndo& m_undo;
    const TextTable& m_texts;
    Show m_show;
    IoLinkConfiguration* m_configuration = nullptr;
    // Each channel as the last step left it, by slot.
    std::vector<IoLinkConfiguration::ChannelState> m_states;
};
