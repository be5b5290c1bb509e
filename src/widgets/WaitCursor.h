#pragma once

#include <QGuiApplication>

// The wait cursor for as long as it lives, over work of a second or two that needs no busy box;
// it goes again however the work ends.
class WaitCursor final {
public:
    WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
    Q_DISABLE_COPY_MOVE(WaitCursor)
};
