#include "StdinLines.h"

#include <QMetaObject>

#include <cstdio>
#include <mutex>
#include <thread>

#ifdef Q_OS_WIN
#include <fcntl.h>
#include <io.h>
#else
#include <unistd.h>
#endif

// What the reading thread shares with the owner: the owner, or none once it is gone.
struct StdinLines::Channel {
    std::mutex mutex;
    StdinLines* owner = nullptr;

    // Queues call(owner) to the owner's thread while the owner lives; false once it is gone. A
    // call still queued when the owner goes is dropped with it.
    template <typename Call> bool post(Call call)
    {
        const std::lock_guard lock(mutex);
        if (!owner)
            return false;
        QMetaObject::invokeMethod(
            owner, [target = owner, call = std::move(call)] { call(target); },
            Qt::QueuedConnection);
        return true;
    }
};

StdinLines::StdinLines(QObject* parent)
    : QObject(parent)
    , m_channel(std::make_shared<Channel>())
{
    m_channel->owner = this;
}

StdinLines::~StdinLines()
{
    const std::lock_guard lock(m_channel->mutex);
    m_channel->owner = nullptr;
}

void StdinLines::start()
{
    std::thread([channel = m_channel] {
#ifdef Q_OS_WIN
        // The bytes as sent: no CR-LF translation, no end at a Ctrl-Z.
        _setmode(_fileno(stdin), _O_BINARY);
        const auto readInput = [](char* buffer, unsigned size) {
            return qint64(_read(_fileno(stdin), buffer, size));
        };
#else
        const auto readInput = [](char* buffer, unsigned size) {
            return qint64(::read(STDIN_FILENO, buffer, size));
        };
#endif
        char buffer[4096];
        for (;;) {
            const qint64 got = readInput(buffer, sizeof buffer);
            if (got <= 0)
                return; // the end of the input
            const QByteArray bytes(buffer, got);
            if (!channel->post([bytes](StdinLines* owner) { owner->arrived(bytes); }))
                return;
        }
    }).detach();
}

void StdinLines::arrived(const QByteArray& bytes)
{
    Q_EMIT lines(m_reader.add(bytes));
}
