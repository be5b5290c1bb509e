// After a message box closed with Enter, the keyboard is back where it was: in the field that had
// it, or, where that field went away meanwhile, in the window that opened the box.
#include "widgets/MessageBox.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <functional>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class MessageBoxFocus : public testing::Test {
protected:
    void SetUp() override
    {
        MessageBox::clearShown();
        MessageBox::showOffscreen(true);
    }
    void TearDown() override
    {
        MessageBox::showOffscreen(false);
        MessageBox::clearShown();
    }
};

// Presses Enter in the box as soon as it stands; `meanwhile` runs first, while the box is open.
void pressEnterInTheBox(const std::function<void()>& meanwhile)
{
    QTimer::singleShot(0, [meanwhile] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(box));
        meanwhile();
        QTest::keyClick(box, Qt::Key_Return);
    });
}

TEST_F(MessageBoxFocus, EnterGivesTheKeyboardBack)
{
    enum class Kind { Error, Warning, Information, Question };
    const struct {
        const char* name;
        Kind kind;
        bool fieldHidden; // the field is hidden while the box is open
    } cases[] = {
        {"error", Kind::Error, false},
        {"warning", Kind::Warning, false},
        {"information", Kind::Information, false},
        {"question", Kind::Question, false},
        {"error about a field that went away", Kind::Error, true},
    };
    for (const auto& c : cases) {
        QDialog window;
        auto* first = new QLineEdit(&window);
        auto* second = new QLineEdit(&window);
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(first);
        layout->addWidget(second);
        window.show();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        second->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), second) << c.name;

        pressEnterInTheBox([&] {
            if (c.fieldHidden)
                second->hide();
        });
        switch (c.kind) {
        case Kind::Error:
            MessageBox::error(&window, u"Error NTP!!"_s);
            break;
        case Kind::Warning:
            MessageBox::warning(&window, u"Channels are not ports"_s);
            break;
        case Kind::Information:
            MessageBox::information(&window, u"Done"_s);
            break;
        case Kind::Question:
            MessageBox::question(&window, u"Go on?"_s);
            break;
        }
        QApplication::processEvents();
        EXPECT_EQ(QApplication::activeWindow(), &window) << c.name;
        QWidget* expected = c.fieldHidden ? static_cast<QWidget*>(first) : second;
        EXPECT_EQ(QApplication::focusWidget(), expected) << c.name;
        // Typing goes on without a click.
        QTest::keyClicks(QApplication::focusWidget(), u"5"_s);
        EXPECT_EQ(static_cast<QLineEdit*>(expected)->text(), u"5"_s) << c.name;
    }
}

} // namespace
