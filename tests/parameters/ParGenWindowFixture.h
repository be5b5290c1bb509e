#pragma once

#include "parameters/TFParGen.h"
#include "shell/Configurations.h"
#include "support/WindowTestFixture.h"
#include "widgets/CategoryPanel.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QScrollArea>
#include <QTest>

#include <algorithm>
#include <memory>

#include <gtest/gtest.h>

// The parameter window over a new configuration "Line 4", with the ways a user reaches its
// controls.
class ParGenWindow : public WindowTestFixture {
protected:
    void SetUp() override
    {
        WindowTestFixture::SetUp();
        ASSERT_TRUE(Configurations::createConfiguration(state, QStringLiteral("Line 4")).passed);
        window = std::make_unique<TFParGen>(state, nullptr);
    }

    void open()
    {
        ASSERT_TRUE(window->FormShow());
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    template <typename T = QWidget> T* control(const QString& name) const
    {
        auto* found = window->findChild<T*>(name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }

    // The names of the row leads (labels and check boxes at the left edge) a panel shows, top
    // to bottom.
    QStringList shownRows(const QString& panelName) const
    {
        auto* panel = control<CategoryPanel>(panelName);
        QList<QWidget*> leads;
        for (QWidget* widget : panel->body()->findChildren<QWidget*>()) {
            if (widget->x() == 12 && widget->isVisibleTo(panel) && !widget->objectName().isEmpty())
                leads.append(widget);
        }
        std::sort(leads.begin(), leads.end(),
                  [](QWidget* a, QWidget* b) { return a->y() < b->y(); });
        QStringList names;
        for (QWidget* lead : leads)
            names.append(lead->objectName());
        return names;
    }

    // For the keyboard: key events go to the focus widget of the active window.
    void openActive()
    {
        open();
        QApplication::setActiveWindow(window.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    QScrollArea* group() const { return control<QScrollArea>(QStringLiteral("CPG")); }

    // Whether the user sees the widget whole in the group's view; of a panel, its header.
    bool inView(const QWidget* widget) const
    {
        QRect area = widget->rect();
        if (auto* panel = qobject_cast<const CategoryPanel*>(widget))
            area.setHeight(panel->headerHeight());
        area.moveTopLeft(widget->mapTo(group()->viewport(), area.topLeft()));
        return group()->viewport()->rect().contains(area);
    }

    static QWidget* pressOnFocus(Qt::Key key, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
        return QApplication::focusWidget();
    }

    void click(const QString& name) { QTest::mouseClick(control(name), Qt::LeftButton); }
    void tick(const QString& name) { control<QCheckBox>(name)->click(); }
    void choose(const QString& name, int index)
    {
        control<QComboBox>(name)->setCurrentIndex(index);
    }
    void type(const QString& name, const QString& text)
    {
        auto* field = control<QLineEdit>(name);
        field->clear();
        field->setFocus();
        // Key by key to whatever has the focus, as a keyboard does.
        for (const QChar c : text)
            QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
    }

    std::unique_ptr<TFParGen> window;
};
