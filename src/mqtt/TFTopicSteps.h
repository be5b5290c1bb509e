#pragma once

#include "common/GridRows.h"
#include "mqtt/TopicColumns.h"
#include "widgets/StateStep.h"
#include "widgets/WindowUndo.h"

#include <QScopedValueRollback>
#include <QString>

#include <optional>
#include <utility>

class TextTable;

// Makes the steps of a window's undo from the changes the window has made: after each change the
// window hands over its present state, and a step from the state last handed over to this one is
// pushed. Nothing is pushed when the state did not change, nor while an undo or redo shows a
// state (its changes to the controls are the step's own).
template <typename State> class StepRecorder final {
    Q_DISABLE_COPY_MOVE(StepRecorder)
public:
    using Step = StateStep<State>;

    StepRecorder(WindowUndo& undo, typename Step::Show show)
        : m_undo(undo)
        , m_show(std::move(show))
    {}

    // The state an opening shows: the first of the steps, with nothing to undo before it.
    void start(State state)
    {
        m_last = std::move(state);
        m_undo.clear();
    }

    void record(const QString& name, State now, typename Step::Merge merge = {})
    {
        if (m_showing || now == m_last)
            return;
        State before = std::exchange(m_last, now);
        m_undo.push(new Step(
            name, std::move(before), std::move(now),
            [this](const State& state) {
                const QScopedValueRollback<bool> showing(m_showing, true);
                m_last = state;
                m_show(state);
            },
            std::move(merge)));
    }

private:
    WindowUndo& m_undo;
    typename Step::Show m_show;
    State m_last;
    bool m_showing = false;
};

// Both lists of the topic window: what its steps take back and forth.
struct TopicLists {
    TextRows publish;
    TextRows subscribe;

    friend bool operator==(const TopicLists&, const TopicLists&) = default;
};

namespace TopicSteps {

// The steps of both windows, as the hints of Undo and Redo name them.
QString cellEdited(const TextTable& texts, TopicListKind kind, int row, int column);
QString rowInserted(const TextTable& texts, int row);
QString rowDeleted(const TextTable& texts, int row);
QString rowPasted(const TextTable& texts, int row);
QString rowsPicked(const TextTable& texts, int first, int last);
QString templateSet(const TextTable& texts, int row);
QString templateEdited(const TextTable& texts);

// Typing in a text cell is one step, also over several edits of that cell one after the other;
// a check box or a choice from a list is a step of its own each time.
StateStep<TopicLists>::Merge cellMerge(TopicListKind kind, int row, int column);

// Typing in the template box is one step as long as the box's own undo keeps it one: `run`
// counts the box's undo steps.
StateStep<QString>::Merge templateMerge(int run);

struct Cell {
    int row = 0;
    int column = 0;
};
// The first cell, row by row, where the two lists of rows differ (the row numbers of column 0
// aside); none when they are the same.
std::optional<Cell> firstDifference(const TextRows& from, const TextRows& to);

// Where in `to` the change from `from` ends: the place for the cursor once `to` is shown.
int changeEnd(const QString& from, const QString& to);

} // namespace TopicSteps
