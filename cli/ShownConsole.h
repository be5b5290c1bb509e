#pragma once

#include <QFile>
#include <QIODevice>

#include <cstdio>

// Standard output or error as the commands print to it: every text through ShownText, so that
// a direction override in a user's text (a topic, a device name, a message quoting a file) is
// printed as its escape and cannot reorder the listing. JSON keeps its meaning: "\u202E" is
// JSON's own escape of the same character.
class ShownConsole final : public QIODevice {
public:
    explicit ShownConsole(FILE* stream);

protected:
    qint64 readData(char* data, qint64 size) override;
    qint64 writeData(const char* data, qint64 size) override;

private:
    QFile m_stream;
};
