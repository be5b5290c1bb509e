#pragma once

#include <QString>

#include <stdexcept>

// Unreadable outside input or a failed file operation. The text is the user's: the window that
// started the operation shows it as it stands and the tool goes on.
class KtError final : public std::runtime_error {
public:
    explicit KtError(const QString& text)
        : std::runtime_error(text.toStdString())
        , m_text(text)
    {}

    const QString& text() const noexcept { return m_text; }

private:
    QString m_text;
};
