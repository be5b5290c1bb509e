/*
 * Checks the dialog that creates a configuration and the dialog that opens one, driving them
 * through child widgets found by object name. The fixture compares each dialog's title, captions
 * and tooltips with entries of the state's text table. Tests create configurations as plain
 * folders under the projects folder before a dialog is shown. The open dialog lists the folders
 * again at each showing, as the test that deletes a folder between two showings relies on.
 * Refusals are read from MessageBox's record of shown texts, which is cleared before each case.
 */
#include "shell/TFNew_Project.h"
#include "shell/TFOpenConf.h"
#include "state/AppState.h"
#include "support/WindowTestFixture.h"
#include "widgets/MessageBox.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class ConfigurationDialogs : public WindowTestFixture {
protected:
    // Creates only an empty folder, with no bin folder or parameter file, which is enough for it
    // to appear in the open dialog's list and to count as an existing name.
    void makeConfiguration(const char* name)
    {
        QDir(state.Projects_Folder).mkdir(QString::fromUtf8(name));
    }

    // A missing object name records a non-fatal failure carrying the name and returns null, and
    // the test goes on.
    template <typename T> static T* control(QWidget* window, const char* name)
    {
        auto* found = window->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    // One row per control: caption and hint are entries of the text table, and -1 skips that
    // comparison. For example, the name field has only its tooltip checked.
    struct Texts {
        const char* name;
        int caption;
        int hint;
    };
    // The caption is read through the generic "text" property, so labels and buttons are compared
    // the same way. The L_SW_Code label is expected to show the same fixed text in both dialogs.
    void expectTexts(QWidget* window, int title, const std::vector<Texts>& texts)
    {
        EXPECT_EQ(window->windowTitle(), state.text(title));
        EXPECT_EQ(control<QLabel>(window, "L_SW_Code")->text(), QStringLiteral("KT40512"));
        for (const Texts& t : texts) {
            QWidget* widget = control<QWidget>(window, t.name);
            if (t.caption >= 0) {
                EXPECT_EQ(widget->property("text").toString(), state.text(t.caption)) << t.name;
            }
            if (t.hint >= 0) {
                EXPECT_EQ(widget->toolTip(), state.text(t.hint)) << t.name;
            }
        }
    }
};

TEST_F(ConfigurationDialogs, NewDialogTextsAndSize)
{
    TFNew_Project dialog(state, nullptr);
    dialog.show();
    expectTexts(&dialog, 100,
                {{"L_SW_Desc", 101, -1},
                 {"Label1", 102, -1},
                 {"Btn_OK", 103, 109},
                 {"Btn_Cancel", 104, 110},
                 {"E_New_Proj", -1, 108}});
    EXPECT_EQ(dialog.size(), QSize(331, 162));
    // Equal minimum and maximum sizes mean the dialog cannot be resized.
    EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());
    EXPECT_EQ(control<QWidget>(&dialog, "P_Title")->height(), 69);
    EXPECT_EQ(control<QWidget>(&dialog, "P_Button")->height(), 40);
}

// Each refused name must show exactly one message, with the entry paired to it, and leave the
// dialog open with no configuration opened. An empty name is paired with 107, the existing folder
// with 106, and ".." and "a/b" with 105.
TEST_F(ConfigurationDialogs, NewDialogRefusesAndStaysOpen)
{
    makeConfiguration("Existing");
    TFNew_Project dialog(state, nullptr);
    dialog.show();
    auto* field = control<QLineEdit>(&dialog, "E_New_Proj");
    auto* ok = control<QPushButton>(&dialog, "Btn_OK");
    const struct {
        QString typed;
        int entry;
    } cases[] = {{QString(), 107},
                 {QStringLiteral("Existing"), 106},
                 {QStringLiteral(".."), 105},
                 {QStringLiteral("a/b"), 105}};
    for (const auto& c : cases) {
        // Cleared per case, so the comparison sees only the message of this click.
        MessageBox::clearShown();
        field->setText(c.typed);
        QTest::mouseClick(ok, Qt::LeftButton);
        EXPECT_EQ(MessageBox::shownTexts(), QStringList{state.text(c.entry)})
            << c.typed.toStdString();
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_FALSE(state.isConfigurationOpen());
    }
}

TEST_F(ConfigurationDialogs, NewDialogEnterCreatesAsOkDoes)
{
    TFNew_Project dialog(state, nullptr);
    dialog.show();
    auto* field = control<QLineEdit>(&dialog, "E_New_Proj");
    // The typed name starts with a blank, and the state must receive it unchanged.
    QTest::keyClicks(field, QStringLiteral(" Line 4"));
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(state.Conf_Name, QStringLiteral(" Line 4")) << "the name is used as typed";
    // Creation also makes a bin subfolder inside the new configuration folder.
    EXPECT_TRUE(QFileInfo(state.Projects_Folder + QStringLiteral("/ Line 4/bin")).isDir());
}

TEST_F(ConfigurationDialogs, NewDialogStartsEmptyAtEveryOpening)
{
    TFNew_Project dialog(state, nullptr);
    dialog.show();
    auto* field = control<QLineEdit>(&dialog, "E_New_Proj");
    QTest::keyClicks(field, QStringLiteral("draft"));
    dialog.hide();
    dialog.show();
    // Qt reports focus only inside the active window, so the dialog is activated before hasFocus
    // is asked.
    QApplication::setActiveWindow(&dialog);
    EXPECT_EQ(field->text(), QString());
    EXPECT_TRUE(field->hasFocus());
}

TEST_F(ConfigurationDialogs, OpenDialogTexts)
{
    TFOpenConf dialog(state, nullptr);
    dialog.show();
    expectTexts(&dialog, 200,
                {{"L_SW_Desc", 201, -1},
                 {"Label1", 202, -1},
                 {"Btn_OK", 203, 206},
                 {"Btn_Cancel", 204, 207},
                 {"ListBox1", -1, 205}});
}

TEST_F(ConfigurationDialogs, OpenDialogPreselection)
{
    // Created out of order and in mixed case, so the expected list shows sorting without regard to
    // case: alpha, Beta, Gamma.
    for (const char* name : {"Gamma", "alpha", "Beta"})
        makeConfiguration(name);
    auto listed = [](TFOpenConf& dialog) {
        QStringList names;
        auto* list = control<QListWidget>(&dialog, "ListBox1");
        for (int i = 0; i < list->count(); ++i)
            names << list->item(i)->text();
        return names;
    };
    TFOpenConf dialog(state, nullptr);

    // None open: the first entry.
    dialog.show();
    EXPECT_EQ(listed(dialog), (QStringList{QStringLiteral("alpha"), QStringLiteral("Beta"),
                                           QStringLiteral("Gamma")}));
    EXPECT_EQ(control<QListWidget>(&dialog, "ListBox1")->currentRow(), 0);
    EXPECT_EQ(dialog.chosenConfiguration(), QStringLiteral("alpha"));
    dialog.hide();

    // The open one, also when its name is written in other letter case.
    state.openConfiguration(QStringLiteral("GAMMA"));
    // The state holds "GAMMA", yet the row of the folder "Gamma" (row 2) is preselected.
    dialog.show();
    EXPECT_EQ(control<QListWidget>(&dialog, "ListBox1")->currentRow(), 2);
    EXPECT_EQ(dialog.chosenConfiguration(), QStringLiteral("Gamma"));

    // Keys move the choice.
    QTest::keyClick(control<QListWidget>(&dialog, "ListBox1"), Qt::Key_Up);
    // Up moves the selection from row 2 to row 1, and the chosen name follows it.
    EXPECT_EQ(dialog.chosenConfiguration(), QStringLiteral("Beta"));
}

TEST_F(ConfigurationDialogs, OpenDialogWithNoConfigurationsKeepsTheEarlierChoice)
{
    makeConfiguration("Only");
    TFOpenConf dialog(state, nullptr);
    dialog.show();
    EXPECT_EQ(dialog.chosenConfiguration(), QStringLiteral("Only"));
    dialog.hide();

    // With the only folder gone, the next showing lists nothing, and the chosen name stays the one
    // from the earlier showing.
    QDir(state.Projects_Folder + QStringLiteral("/Only")).removeRecursively();
    dialog.show();
    EXPECT_EQ(control<QListWidget>(&dialog, "ListBox1")->count(), 0);
    EXPECT_EQ(dialog.chosenConfiguration(), QStringLiteral("Only"));
}

TEST_F(ConfigurationDialogs, OpenDialogListGrowsWithTheWindow)
{
    TFOpenConf dialog(state, nullptr);
    dialog.show();
    EXPECT_EQ(dialog.size(), QSize(377, 351));
    auto* list = control<QListWidget>(&dialog, "ListBox1");
    const QSize before = list->size();
    dialog.resize(500, 500);
    // Lets the layout apply the new size before the list is measured.
    QApplication::processEvents();
    EXPECT_GT(list->width(), before.width());
    EXPECT_GT(list->height(), before.height());
}

TEST_F(ConfigurationDialogs, OpenDialogDoubleClickOpensTheEntry)
{
    makeConfiguration("Alpha");
    makeConfiguration("Beta");
    TFOpenConf dialog(state, nullptr);
    dialog.show();
    auto* list = control<QListWidget>(&dialog, "ListBox1");
    // Point in the middle of the second row, "Beta", in viewport coordinates, which is where mouse
    // events for the list are sent.
    const QPoint second = list->visualItemRect(list->item(1)).center();
    // The single click selects the row first, then the double click accepts the dialog with it.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, second);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, second);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.chosenConfiguration(), QStringLiteral("Beta"));
}

} // namespace
