#pragma once

#include <QList>
#include <QString>

#include <optional>

// A message of a check, with its finished text (entry text with its placeholders filled).
struct Message {
    enum class Kind { Error, Warning, Information };

    // Where the fault lies, for the window that shows the message to lead the user there: the
    // field (a parameter key, or the column of a list) and, in a list, the list and the row; in
    // a window of several channels, the channel (from 1). -1 where a part does not apply.
    struct Where {
        int field = -1;
        int list = -1;
        int row = -1;
        int channel = -1;

        friend bool operator==(const Where&, const Where&) = default;
    };

    Kind kind = Kind::Error;
    QString text;
    std::optional<Where> where;

    static Message error(QString text, std::optional<Where> where = std::nullopt)
    {
        return {Kind::Error, std::move(text), where};
    }
    static Message warning(QString text) { return {Kind::Warning, std::move(text), std::nullopt}; }
    static Message information(QString text)
    {
        return {Kind::Information, std::move(text), std::nullopt};
    }

    friend bool operator==(const Message&, const Message&) = default;
};

// Warnings come before the error that ended the check; a passed check holds warnings only.
struct CheckResult {
    bool passed = true;
    QList<Message> messages;
};
