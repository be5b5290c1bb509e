#pragma once

#include <QUndoCommand>
#include <QVariant>

#include <concepts>
#include <functional>
#include <utility>

// A step of a window whose state is cheap to copy: the state before and after it, and how the
// window shows a state. The window has made the change already when it pushes the step, so the
// first redo (the push's) leaves the window alone.
//
// Steps with the same merge id and key (a cell's row and column, a parameter's key) that follow
// one another are one step, so that typing in one field is undone at once; a merged step that
// comes back to the state before it is dropped from the stack.
template <typename State> class StateStep final : public QUndoCommand {
public:
    using Show = std::function<void(const State&)>;

    struct Merge {
        int id = -1; // -1: never merged
        QVariant key;
    };

    StateStep(const QString& text, State before, State after, Show show, Merge merge = {})
        : QUndoCommand(text)
        , m_before(std::move(before))
        , m_after(std::move(after))
        , m_show(std::move(show))
        , m_merge(std::move(merge))
    {}

    const State& before() const { return m_before; }
    const State& after() const { return m_after; }

    int id() const override { return m_merge.id; }

    bool mergeWith(const QUndoCommand* other) override
    {
        const auto* next = dynamic_cast<const StateStep*>(other);
        if (!next || next->m_merge.key != m_merge.key)
            return false;
        m_after = next->m_after;
        if constexpr (std::equality_comparable<State>)
            setObsolete(m_after == m_before);
        return true;
    }

    void undo() override { m_show(m_before); }

    void redo() override
    {
        if (m_done)
            m_show(m_after);
        m_done = true;
    }

private:
    State m_before;
    State m_after;
    Show m_show;
    Merge m_merge;
    bool m_done = false;
};
