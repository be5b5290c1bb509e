/*
 * Two cues restart a single-shot timer while the window is open: the undo's stepped signal and key
 * or button releases anywhere in the window, caught by a filter on the whole application. When the
 * timer fires, save takes the bytes on the GUI thread and queues a write or a removal on
 * m_writing. m_written mirrors the recovery file, so unchanged bytes cost nothing. opening must
 * come before any step, since it points the writer at its file. A failed write comes back to the
 * GUI thread as failed.
 */
#include "widgets/WindowRecovery.h"

#include "common/KtError.h"
#include "common/TextFormat.h"
#include "state/RecoveryFolder.h"
#include "state/RecoveryWriter.h"
#include "texts/TextTable.h"
#include "widgets/MessageBox.h"
#include "widgets/WindowUndo.h"

#include <QApplication>
#include <QDateTime>
#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace {
constexpr int Entry_Not_Written = 2389;
// Shared by every WindowRecovery; a new value takes effect at the next timer start.
int delayMs = 3000;
} // namespace

WindowRecovery::WindowRecovery(QWidget* window, const TextTable& texts,
                               std::function<QByteArray()> bytesNow)
    : QObject(window)
    , m_window(window)
    , m_texts(texts)
    , m_bytesNow(std::move(bytesNow))
    , m_writer(std::make_unique<RecoveryWriter>(window->objectName()))
    , m_timer(new QTimer(this))
{
    // Each step restarts the timer, so a burst of steps gives one save after the last of them:
    // with 3000 ms, steps at 0 and 2000 ms write once, at 5000 ms.
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, &WindowRecovery::save);
    // On the application rather than the window, because releases go to the child under the focus
    // or the pointer.
    qApp->installEventFilter(this);
}

WindowRecovery::~WindowRecovery()
{
    // Queued tasks use m_writer, which this object owns, so they must end first.
    m_writing.waitForDone();
}

void WindowRecovery::waitForWrites()
{
    m_writing.waitForDone();
}

void WindowRecovery::setDelayMs(int ms)
{
    delayMs = ms;
}

void WindowRecovery::opening(const QString& file, DeferredBytes savedBytes)
{
    // The window's undo, once it has one: its steps are the recovery's cue as well.
    if (auto* undo = m_window->findChild<WindowUndo*>(QString(), Qt::FindDirectChildrenOnly);
        undo && !m_undoFollowed) {
        // Connected once, however many openings follow, so a step never starts the timer twice.
        connect(undo, &WindowUndo::stepped, this, &WindowRecovery::stepped);
        m_undoFollowed = true;
    }
    // A write of the previous opening may still be using the writer.
    m_writing.waitForDone();
    m_writer->open(file);
    m_openedBytes = std::move(savedBytes);
    m_written.reset();
    m_open = true;
    m_failureTold = false;
}

void WindowRecovery::restoring(RecoveryFolder::Found&& found)
{
    // Set first, so a save whose bytes equal the found file's writes nothing.
    m_written = found.content.bytes;
    m_writing.waitForDone();
    m_writer->adopt(std::move(found));
}

void WindowRecovery::closing()
{
    // Stopped before the removal, so no later save can write the file again.
    m_timer->stop();
    m_open = false;
    m_writing.waitForDone();
    m_writer->remove();
}

void WindowRecovery::stepped()
{
    if (m_open)
        m_timer->start(delayMs);
}

bool WindowRecovery::eventFilter(QObject* watched, QEvent* event)
{
    // Every step a user makes ends with a key or a button let go.
    if (m_open &&
        (event->type() == QEvent::KeyRelease || event->type() == QEvent::MouseButtonRelease) &&
        watched->isWidgetType() && static_cast<QWidget*>(watched)->window() == m_window)
        stepped();
    return false;
}

void WindowRecovery::save()
{
    if (!m_open)
        return;
    const QByteArray bytes = m_bytesNow();
    if (bytes == (m_written ? *m_written : m_openedBytes.bytes()))
        return;
    m_written = bytes;
    RecoveryWriter* writer = m_writer.get();
    // Back to the opened bytes: the file goes. m_written now holds those bytes, so the next
    // identical save does nothing.
    if (bytes == m_openedBytes.bytes()) {
        m_writing.start([writer] { writer->remove(); });
        return;
    }
    // The time is taken when the save is asked for, not when the queued write runs.
    m_writing.start([this, writer, bytes, time = QDateTime::currentDateTimeUtc()] {
        try {
            writer->write(bytes, time);
        } catch (const KtError& error) {
            // Queued so that failed runs on the GUI thread, where the window and the members live.
            QMetaObject::invokeMethod(
                this, [this, reason = error.text()] { failed(reason); }, Qt::QueuedConnection);
        }
    });
}

void WindowRecovery::failed(const QString& reason)
{
    m_written = QByteArray(); // tried again at the next step
    // One warning per opening; opening resets m_failureTold.
    if (m_failureTold || !m_open)
        return;
    m_failureTold = true;
    MessageBox::warning(m_window, TextFormat::printf(m_texts.text(Entry_Not_Written), reason));
}
