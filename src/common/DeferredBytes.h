#pragma once

// Bytes made only when first asked for, then kept; every copy shares them.

#include <QByteArray>

#include <functional>
#include <memory>
#include <utility>

// What an editing window would have saved at its opening is needed only when the user edits or
// leaves: making it as the window opens would hold up every opening.
class DeferredBytes final {
public:
    DeferredBytes()
        : DeferredBytes(QByteArray())
    {}
    // Bytes known already.
    DeferredBytes(QByteArray bytes)
        : m_state(std::make_shared<State>(State{{}, std::move(bytes)}))
    {}
    explicit DeferredBytes(std::function<QByteArray()> make)
        : m_state(std::make_shared<State>(State{std::move(make), {}}))
    {}

    const QByteArray& bytes() const
    {
        if (m_state->make) {
            m_state->bytes = m_state->make();
            m_state->make = nullptr;
        }
        return m_state->bytes;
    }

private:
    struct State {
        std::function<QByteArray()> make;
        QByteArray bytes;
    };
    std::shared_ptr<State> m_state;
};
