#pragma once

#include <QList>
#include <QString>

// A message of a check, with its finished text (entry text with its placeholders filled).
struct Message {
    enum class Kind { Error, Warning };

    Kind kind = Kind::Error;
    QString text;

    static Message error(QString text) { return {Kind::Error, std::move(text)}; }
    static Message warning(QString text) { return {Kind::Warning, std::move(text)}; }

    friend bool operator==(const Message&, const Message&) = default;
};

// Warnings come before the error that ended the check; a passed check holds warnings only.
struct CheckResult {
    bool passed = true;
    QList<Message> messages;
};
