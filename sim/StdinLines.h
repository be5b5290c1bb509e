#pragma once

#include "sim/LineReader.h"

#include <QObject>

#include <memory>
#include <vector>

// Standard input read line by line without blocking the event loop, on every system: a thread of
// its own reads the bytes (Windows has no notifier for a console's or a pipe's handle) and hands
// them to the owner's thread. The reader is never joined: a read cannot be interrupted, so at the
// end of the program it is left blocked and ends with the process.
class StdinLines final : public QObject {
    Q_OBJECT

public:
    explicit StdinLines(QObject* parent = nullptr);
    ~StdinLines() override;
    StdinLines(const StdinLines&) = delete;
    StdinLines& operator=(const StdinLines&) = delete;

    // Starts reading; the signals come in the thread that owns this object.
    void start();

Q_SIGNALS:
    // The lines the bytes just read end; nothing comes after the end of the input.
    void lines(const std::vector<LineReader::Line>& lines);

private:
    struct Channel;
    void arrived(const QByteArray& bytes);

    std::shared_ptr<Channel> m_channel;
    LineReader m_reader;
};
