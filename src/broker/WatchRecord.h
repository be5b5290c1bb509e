#pragma once

#include "broker/WatchLedger.h"
#include "broker/WatchPlan.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <optional>
#include <vector>

class TextTable;

// The result of a live check as it is saved (--save), read back (report --watch) and shown:
// the broker, the time span, one line per configured topic and the strangers. It holds what the
// flags mean, not their words, so that a report in another language tells them in its own.
struct WatchRecord final {
    QString broker;
    QString clientId;
    qint64 startMs = 0; // milliseconds since the epoch
    qint64 endMs = 0;

    struct Line {
        WatchTopic::Kind kind = WatchTopic::Kind::Publish;
        int row = 0;
        QString topic;
        QString description;
        qint64 timerMs = 0;
        std::optional<double> lowest;
        std::optional<double> highest;
        qint64 count = 0;
        std::optional<qint64> lastMs;
        QString lastValue;
        QString scaledValue;
        qint64 undecodable = 0;
        qint64 outOfRange = 0;
        QList<WatchLedger::Flag> flags;

        bool flagged() const;
    };
    std::vector<Line> lines;
    std::vector<WatchLedger::Stranger> strangers;
    qint64 strangersLeftOut = 0;

    // Anything flagged: a line's flag (notes do not count) or a stranger.
    bool flagged() const;
    int flaggedLines() const;

    // Stable keys; each line also says its flags and notes in the texts' language.
    QJsonObject toJson(const TextTable& texts) const;
    // Nothing when the object is not a saved live check.
    static std::optional<WatchRecord> fromJson(const QJsonObject& object);

    // Through SafeFile; throws KtError when the file cannot be written.
    void save(const QString& path, const TextTable& texts) const;
    // Throws KtError when the file cannot be read or is not a saved live check.
    static WatchRecord read(const QString& path, const TextTable& texts);

    // A flag or note in the user's words, with its figures.
    static QString flagText(const Line& line, WatchLedger::Flag flag, const TextTable& texts);
    // The kind and row as a table shows them: the row number, "Will" or "Connection".
    static QString rowText(const Line& line, const TextTable& texts);
    // When the line was last seen, relative to the end of the check.
    QString lastSeenText(const Line& line, const TextTable& texts) const;
};
