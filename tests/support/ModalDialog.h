#pragma once

#include <QApplication>
#include <QDialog>
#include <QStringList>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

// Runs `act` on the modal dialog of type Dialog as soon as it is open, so a test can click the
// button that opens it and then work inside it as a user would. A dialog that never opens fails
// the test and stops waiting.
template <typename Dialog> void whenModalOpens(std::function<void(Dialog*)> act, int attempts = 200)
{
    QTimer::singleShot(10, [act = std::move(act), attempts] {
        auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        if (dialog) {
            act(dialog);
        } else if (attempts > 0) {
            whenModalOpens<Dialog>(act, attempts - 1);
        } else {
            ADD_FAILURE() << "the expected dialog did not open";
        }
    });
}

// While it lives, cancels every modal dialog as soon as it opens and keeps the dialogs' object
// names in the order they opened: for tests of what may open a dialog, or must not.
class ModalDialogCloser final {
public:
    ModalDialogCloser()
    {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                m_closed.append(dialog->objectName());
                dialog->reject();
            }
        });
        m_timer.start();
    }
    ModalDialogCloser(const ModalDialogCloser&) = delete;
    ModalDialogCloser& operator=(const ModalDialogCloser&) = delete;

    const QStringList& closed() const { return m_closed; }

private:
    QTimer m_timer;
    QStringList m_closed;
};
