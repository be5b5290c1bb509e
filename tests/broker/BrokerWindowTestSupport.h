#pragma once

// What the two commissioning window tests read of a window: a label's text and a button, each
// by object name, failing the test when the window has none.

#include <QLabel>
#include <QPushButton>
#include <QString>
#include <QWidget>

#include <gtest/gtest.h>

namespace BrokerWindowTest {

inline QString labelText(QWidget* window, const QString& name)
{
    auto* label = window->findChild<QLabel*>(name);
    EXPECT_NE(label, nullptr) << name.toStdString();
    return label ? label->text() : QString();
}

inline QPushButton* button(QWidget* window, const QString& name)
{
    auto* found = window->findChild<QPushButton*>(name);
    EXPECT_NE(found, nullptr) << name.toStdString();
    return found;
}

} // namespace BrokerWindowTest
