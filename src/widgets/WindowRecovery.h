#pragma once

#include "common/DeferredBytes.h"
#include "common/SerialTasks.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QTimer;
class QWidget;
class RecoveryWriter;
class TextTable;
namespace RecoveryFolder {
struct Found;
}

// Keeps an editing window's unsaved edits in a recovery file beside the file its OK saves: a few
// seconds after each step (stepped(): the steps of the window's WindowUndo, and the user's last
// key or click in the window) the bytes OK would save now are written whole, and the file is
// removed again when the edits are back to what the window opened with and when the window
// closes. The bytes are taken on the GUI thread, where the window's state lives; the durable
// write goes to a thread of its own, so that the typing never waits for the disk. A folder that
// cannot be written is told once per opening.
class WindowRecovery final : public QObject {
    Q_OBJECT
public:
    // bytesNow: what OK would save at this moment.
    WindowRecovery(QWidget* window, const TextTable& texts, std::function<QByteArray()> bytesNow);
    ~WindowRecovery() override;

    // At each opening, with the path of the file OK saves and what OK would save with no edit
    // (made when the first step is written).
    void opening(const QString& file, DeferredBytes savedBytes);
    // After an opening that shows the edits of a recovery file: they are unsaved edits, kept on
    // in that same file.
    void restoring(RecoveryFolder::Found&& found);
    void closing();

    // The pause between a step and the writing; a few seconds unless a test or the benchmark
    // sets it.
    static void setDelayMs(int ms);
    // Until every write asked for so far is done, for tests.
    void waitForWrites();

public:
    void stepped();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void save();
    void failed(const QString& reason);

    QWidget* m_window;
    const TextTable& m_texts;
    std::function<QByteArray()> m_bytesNow;
    // Used by the writing thread alone between an opening and a closing; both wait for it.
    std::unique_ptr<RecoveryWriter> m_writer;
    SerialTasks m_writing; // the writes in the order of the steps
    QTimer* m_timer;
    DeferredBytes m_openedBytes; // what OK would have saved at the opening
    // What the recovery file holds; none: what the window opened with.
    std::optional<QByteArray> m_written;
    bool m_open = false;
    bool m_failureTold = false;
    bool m_undoFollowed = false;
};
