#include "iodd/TFIOLink_IODD_Catalog.h"
#include "shell/AppState.h"
#include "support/TestSupport.h"
#include "support/WindowTestFixture.h"
#include "widgets/FileDialog.h"
#include "widgets/MessageBox.h"
#include "widgets/TextGrid.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class CatalogWindow : public WindowTestFixture {
protected:
    void SetUp() override
    {
        WindowTestFixture::SetUp();
        // The fixture device needs the standard definitions: give it our cut-down copy.
        for (const QString& name :
             QDir(TestSupport::dataPath(u"iodd/stddef"_s)).entryList(QDir::Files))
            QFile::copy(TestSupport::dataPath(u"iodd/stddef/"_s + name),
                        state.IOLink_StaDef_Folder + name);
        window = std::make_unique<TFIOLink_IODD_Catalog>(state, nullptr);
    }

    void addToCatalog(const QString& fixture, const QString& name)
    {
        QFile::copy(TestSupport::dataPath(u"iodd/"_s + fixture),
                    state.IODD_Catalog_Folder + u'/' + name);
    }

    void open()
    {
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    TextGrid* grid() const { return window->findChild<TextGrid*>(u"ASG_IODD_Cat"_s); }
    void click(const char* name)
    {
        QTest::mouseClick(window->findChild<QPushButton*>(QString::fromLatin1(name)),
                          Qt::LeftButton);
    }
    QStringList fileNames() const
    {
        QStringList names;
        for (int row = 0; row < grid()->rowCount(); ++row)
            names.append(grid()->cell(row, 2));
        return names;
    }

    std::unique_ptr<TFIOLink_IODD_Catalog> window;
};

TEST_F(CatalogWindow, EmptyCatalogShowsOneEmptyRowAndOkStillCloses)
{
    open();
    EXPECT_EQ(window->windowTitle(), u"IO-Link IODD Catalog"_s);
    EXPECT_EQ(grid()->rowCount(), 1);
    EXPECT_EQ(grid()->model()->headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(),
              u"FileName"_s);
    click("Btn_OK");
    EXPECT_EQ(window->result(), QDialog::Accepted);
    EXPECT_EQ(window->chosenFileName(), QString());
}

TEST_F(CatalogWindow, ListsDevicesAndNamesTheFilesItCannotRead)
{
    addToCatalog(u"DeviceRules.xml"_s, u"b-device.xml"_s);
    addToCatalog(u"DeviceRules.xml"_s, u"a-same-device.xml"_s);
    addToCatalog(u"RootNotIODevice.xml"_s, u"language-de.xml"_s);
    TestSupport::writeFile(state.IODD_Catalog_Folder + u"/notes.txt"_s, "not an IODD");
    open();
    EXPECT_EQ(fileNames(), (QStringList{u"a-same-device.xml"_s, u"b-device.xml"_s}));
    EXPECT_EQ(grid()->cell(0, 0), u"Rules Maker"_s);
    EXPECT_EQ(grid()->cell(0, 1), u"Rules Device"_s);
    auto* notice = window->findChild<QLabel*>(u"L_Catalog_Notice"_s);
    EXPECT_TRUE(notice->isVisible());
    EXPECT_TRUE(notice->text().contains(u"language-de.xml"_s)) << notice->text().toStdString();

    // A double click on a row chooses it.
    const QPoint second = grid()->visualRect(grid()->model()->index(1, 2)).center();
    QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, second);
    QTest::mouseDClick(grid()->viewport(), Qt::LeftButton, {}, second);
    EXPECT_EQ(window->result(), QDialog::Accepted);
    EXPECT_EQ(window->chosenFileName(), u"b-device.xml"_s);
}

TEST_F(CatalogWindow, AddingAFileAsksBeforeReplacingOne)
{
    addToCatalog(u"RootNotIODevice.xml"_s, u"device.xml"_s);
    const QByteArray old = TestSupport::readFile(state.IODD_Catalog_Folder + u"/device.xml"_s);
    QTemporaryDir source;
    const QString picked = source.filePath(u"device.xml"_s);
    QFile::copy(TestSupport::dataPath(u"iodd/DeviceRules.xml"_s), picked);
    open();

    for (const auto answer : {MessageBox::Answer::No, MessageBox::Answer::Cancel}) {
        FileDialog::setNextFileName(picked);
        MessageBox::setNextAnswer(answer);
        click("Btn_Add_IODD");
        EXPECT_EQ(MessageBox::lastText(),
                  u"IODD File already exists in Catalog, Do you want to overwrite file?"_s);
        EXPECT_EQ(TestSupport::readFile(state.IODD_Catalog_Folder + u"/device.xml"_s), old);
    }

    FileDialog::setNextFileName(picked);
    MessageBox::setNextAnswer(MessageBox::Answer::Yes);
    click("Btn_Add_IODD");
    EXPECT_EQ(TestSupport::readFile(state.IODD_Catalog_Folder + u"/device.xml"_s),
              TestSupport::readFile(picked));
    EXPECT_EQ(fileNames(), QStringList{u"device.xml"_s}) << "listed again after the copy";
}

TEST_F(CatalogWindow, CancelledFileDialogStillRefreshesTheList)
{
    open();
    EXPECT_EQ(fileNames(), QStringList{QString()});
    addToCatalog(u"DeviceRules.xml"_s, u"late.xml"_s);
    click("Btn_Add_IODD"); // no prepared name: the dialog is cancelled
    EXPECT_EQ(fileNames(), QStringList{u"late.xml"_s});
}

// After any Add IODD the list is read again; a row stays chosen, so OK (and Enter) still close
// the window: on the added file's row when one was added, else on the first row.
TEST_F(CatalogWindow, AddKeepsARowChosenForOk)
{
    QTemporaryDir source;
    const QString picked = source.filePath(u"b-added.xml"_s);
    QFile::copy(TestSupport::dataPath(u"iodd/DeviceRules.xml"_s), picked);
    const struct {
        const char* name;
        bool alreadyThere; // a file of the picked name is in the catalog before
        bool pick;         // false: the file dialog is cancelled
        MessageBox::Answer overwrite;
        QString chosen;
    } cases[] = {
        {"added", false, true, MessageBox::Answer::Ok, u"b-added.xml"_s},
        {"replaced", true, true, MessageBox::Answer::Yes, u"b-added.xml"_s},
        {"kept", true, true, MessageBox::Answer::No, u"a-first.xml"_s},
        {"cancelled", false, false, MessageBox::Answer::Ok, u"a-first.xml"_s},
    };
    for (const auto& c : cases) {
        QFile::remove(state.IODD_Catalog_Folder + u"/b-added.xml"_s);
        addToCatalog(u"DeviceRules.xml"_s, u"a-first.xml"_s);
        addToCatalog(u"DeviceRules.xml"_s, u"c-last.xml"_s);
        if (c.alreadyThere)
            addToCatalog(u"DeviceRules.xml"_s, u"b-added.xml"_s);
        open();
        if (c.pick)
            FileDialog::setNextFileName(picked);
        if (c.alreadyThere)
            MessageBox::setNextAnswer(c.overwrite);
        click("Btn_Add_IODD");
        click("Btn_OK");
        EXPECT_EQ(window->result(), QDialog::Accepted) << c.name;
        EXPECT_FALSE(window->isVisible()) << c.name;
        EXPECT_EQ(window->chosenFileName(), c.chosen) << c.name;
        window->hide();
        window->setResult(QDialog::Rejected);
    }
}

TEST_F(CatalogWindow, AddOnAnEmptyCatalogStillLetsOkClose)
{
    open();
    click("Btn_Add_IODD"); // cancelled
    click("Btn_OK");
    EXPECT_EQ(window->result(), QDialog::Accepted);
    EXPECT_EQ(window->chosenFileName(), QString());
}

} // namespace
