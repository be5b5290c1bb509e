#pragma once

#include <QApplication>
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
