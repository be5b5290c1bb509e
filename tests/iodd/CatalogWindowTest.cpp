#include "iodd/TFIOLink_IODD_Catalog.h"
#include "state/AppState.h"
#include "support/TestSupport.h"
#include "support/WindowTestFixture.h"
#include "support/ZipTestSupport.h"
#include "widgets/FileDialog.h"
#include "widgets/MessageBox.h"
#include "widgets/TextGrid.h"

#include <QAction>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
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

    // The fixture device under its own vendor and device name.
    static void writeDevice(const QString& path, const QString& vendor, const QString& device)
    {
        QByteArray bytes = TestSupport::readFile(TestSupport::dataPath(u"iodd/DeviceRules.xml"_s));
        bytes.replace("value=\"Rules Maker\"", "value=\"" + vendor.toUtf8() + '"');
        bytes.replace("value=\"Rules Device\"", "value=\"" + device.toUtf8() + '"');
        TestSupport::writeFile(path, bytes);
    }
    // Three devices that differ in vendor, device name and file name; listed in this order.
    void addThreeDevices()
    {
        writeDevice(state.IODD_Catalog_Folder + u"/light-tower.xml"_s, u"Corvid"_s,
                    u"Signal Tower"_s);
        writeDevice(state.IODD_Catalog_Folder + u"/p-100.xml"_s, u"Acme"_s, u"Pressure Sensor"_s);
        writeDevice(state.IODD_Catalog_Folder + u"/t-200.xml"_s, u"Bolt Works"_s,
                    u"Temperature Probe"_s);
    }

    QLineEdit* filter() const { return window->findChild<QLineEdit*>(u"E_Filter"_s); }
    // Replaces the filter's text key by key, as the user does; an empty text clears it.
    void type(const QString& text)
    {
        ASSERT_NE(filter(), nullptr);
        filter()->setFocus();
        filter()->selectAll();
        if (text.isEmpty())
            QTest::keyClick(filter(), Qt::Key_Backspace);
        else
            QTest::keyClicks(filter(), text);
        ASSERT_EQ(filter()->text(), text);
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
        MessageBox::clearShown();
        click("Btn_Add_IODD");
        ASSERT_FALSE(MessageBox::shownTexts().isEmpty());
        EXPECT_EQ(
            MessageBox::shownTexts().first(),
            u"device.xml\nIODD File already exists in Catalog, Do you want to overwrite file?"_s);
        EXPECT_EQ(TestSupport::readFile(state.IODD_Catalog_Folder + u"/device.xml"_s), old);
    }

    FileDialog::setNextFileName(picked);
    MessageBox::setNextAnswer(MessageBox::Answer::Yes);
    click("Btn_Add_IODD");
    EXPECT_EQ(TestSupport::readFile(state.IODD_Catalog_Folder + u"/device.xml"_s),
              TestSupport::readFile(picked));
    EXPECT_EQ(fileNames(), QStringList{u"device.xml"_s}) << "listed again after the copy";
}

// Add IODD takes several files at once, each as a single file would be taken, and sums them up in
// one box; a file that is no device description is refused by its name.
TEST_F(CatalogWindow, AddsSeveralFilesAtOnceWithOneSummary)
{
    QTemporaryDir source;
    writeDevice(source.filePath(u"p-100.xml"_s), u"Acme"_s, u"Pressure Sensor"_s);
    writeDevice(source.filePath(u"t-200.xml"_s), u"Bolt Works"_s, u"Temperature Probe"_s);
    TestSupport::writeFile(source.filePath(u"notes.xml"_s), "not a device description");
    open();
    FileDialog::setNextFileNames({source.filePath(u"p-100.xml"_s), source.filePath(u"notes.xml"_s),
                                  source.filePath(u"t-200.xml"_s)});
    click("Btn_Add_IODD");
    ASSERT_EQ(MessageBox::shownTexts().size(), 1);
    const QStringList lines = MessageBox::lastText().split(u'\n');
    const QString missingLogo = u"missing: logo.png: named by %1, but not in its folder"_s;
    EXPECT_EQ(
        lines,
        (QStringList{u"2 added, 0 already present, 0 ignored, 0 skipped, 1 refused, 2 missing"_s,
                     QString(), u"added: p-100.xml"_s, missingLogo.arg(u"p-100.xml"_s),
                     u"refused: notes.xml: "_s +
                         QDir::toNativeSeparators(source.filePath(u"notes.xml"_s)) +
                         u" is not a device description"_s,
                     u"added: t-200.xml"_s, missingLogo.arg(u"t-200.xml"_s)}));
    EXPECT_EQ(fileNames(), (QStringList{u"p-100.xml"_s, u"t-200.xml"_s}));
}

// Add IODD opens in the folder its files came from the last time, at first in the user's
// downloads or documents; the folder is kept with the windows' places.
TEST_F(CatalogWindow, AddOpensInTheFolderUsedLast)
{
    QStringList firstFolders;
    for (const auto location :
         {QStandardPaths::DownloadLocation, QStandardPaths::DocumentsLocation}) {
        const QString folder = QStandardPaths::writableLocation(location);
        if (QFileInfo(folder).isDir())
            firstFolders.append(folder);
    }
    open();
    click("Btn_Add_IODD"); // cancelled
    EXPECT_EQ(FileDialog::lastFolder(), firstFolders.value(0));

    QTemporaryDir source;
    writeDevice(source.filePath(u"p-100.xml"_s), u"Acme"_s, u"Pressure Sensor"_s);
    FileDialog::setNextFileNames({source.filePath(u"p-100.xml"_s)});
    click("Btn_Add_IODD");
    click("Btn_Add_IODD"); // cancelled
    EXPECT_EQ(QFileInfo(FileDialog::lastFolder()), QFileInfo(source.path()));
    EXPECT_EQ(QFileInfo(state.Places.folder(u"Add IODD"_s)), QFileInfo(source.path()));

    // Kept in the places file and read again at the next start.
    state.Places.save(state.placesFile());
    WindowPlaces places;
    places.load(state.placesFile());
    EXPECT_EQ(QFileInfo(places.folder(u"Add IODD"_s)), QFileInfo(source.path()));

    // A folder that is gone since: the first folder again.
    state.Places.setFolder(u"Add IODD"_s, source.filePath(u"gone"_s));
    click("Btn_Add_IODD");
    EXPECT_EQ(FileDialog::lastFolder(), firstFolders.value(0));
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
        if (c.alreadyThere) // with other bytes, or no question is asked
            addToCatalog(u"RootNotIODevice.xml"_s, u"b-added.xml"_s);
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

// Each keystroke narrows the list to the devices whose vendor, device name or file name contain
// the text, letter case ignored; nothing matching leaves the one empty row.
TEST_F(CatalogWindow, FilterNarrowsTheListAsTheUserTypes)
{
    addThreeDevices();
    open();
    ASSERT_NE(filter(), nullptr);
    EXPECT_EQ(filter()->placeholderText(), u"Filter by vendor, device or file name"_s);
    const struct {
        QString text;
        QStringList shown;
    } cases[] = {
        {u"acme"_s, {u"p-100.xml"_s}},
        {u"PROBE"_s, {u"t-200.xml"_s}},
        {u"Tower.X"_s, {u"light-tower.xml"_s}},
        {u"00"_s, {u"p-100.xml"_s, u"t-200.xml"_s}},
        {u"nothing"_s, {QString()}},
        {QString(), {u"light-tower.xml"_s, u"p-100.xml"_s, u"t-200.xml"_s}},
    };
    for (const auto& c : cases) {
        ASSERT_NO_FATAL_FAILURE(type(c.text));
        EXPECT_EQ(fileNames(), c.shown) << c.text.toStdString();
    }
    type(u"works"_s);
    EXPECT_EQ(grid()->rowTexts(0),
              (QStringList{u"Bolt Works"_s, u"Temperature Probe"_s, u"t-200.xml"_s}));
}

// Enter in the filter field, the arrow keys there and a double click choose among the rows left.
TEST_F(CatalogWindow, NarrowedRowIsTheOneChosen)
{
    addThreeDevices();
    enum class Choice { Enter, DownThenEnter, DownUpThenEnter, DoubleClickSecond };
    const struct {
        const char* name;
        QString text;
        Choice choice;
        QString chosen;
    } cases[] = {
        {"Enter", u"probe"_s, Choice::Enter, u"t-200.xml"_s},
        {"Down, Enter", u"00"_s, Choice::DownThenEnter, u"t-200.xml"_s},
        {"Down, Up, Enter", u"00"_s, Choice::DownUpThenEnter, u"p-100.xml"_s},
        {"double click", u"00"_s, Choice::DoubleClickSecond, u"t-200.xml"_s},
    };
    for (const auto& c : cases) {
        open();
        ASSERT_NO_FATAL_FAILURE(type(c.text));
        switch (c.choice) {
        case Choice::DownUpThenEnter:
            QTest::keyClick(filter(), Qt::Key_Down);
            QTest::keyClick(filter(), Qt::Key_Up);
            QTest::keyClick(filter(), Qt::Key_Return);
            break;
        case Choice::DownThenEnter:
            QTest::keyClick(filter(), Qt::Key_Down);
            [[fallthrough]];
        case Choice::Enter:
            QTest::keyClick(filter(), Qt::Key_Return);
            break;
        case Choice::DoubleClickSecond: {
            const QPoint second = grid()->visualRect(grid()->model()->index(1, 2)).center();
            QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, second);
            QTest::mouseDClick(grid()->viewport(), Qt::LeftButton, {}, second);
            break;
        }
        }
        EXPECT_EQ(window->result(), QDialog::Accepted) << c.name;
        EXPECT_FALSE(window->isVisible()) << c.name;
        EXPECT_EQ(window->chosenFileName(), c.chosen) << c.name;
        window->hide();
        window->setResult(QDialog::Rejected);
    }
}

// A filter that leaves nothing shows the empty row of an empty catalog; OK and Enter choose
// nothing and keep the window open, the filter's text selected for the next try.
TEST_F(CatalogWindow, FilterMatchingNothingKeepsTheWindowOpen)
{
    for (const bool empty : {true, false}) {
        if (!empty)
            addThreeDevices();
        open();
        ASSERT_NO_FATAL_FAILURE(type(u"xyz"_s));
        EXPECT_EQ(fileNames(), QStringList{QString()}) << empty;
        QTest::keyClick(filter(), Qt::Key_Return);
        click("Btn_OK");
        EXPECT_TRUE(window->isVisible()) << empty;
        EXPECT_EQ(window->result(), QDialog::Rejected) << empty;
        EXPECT_EQ(window->chosenFileName(), QString()) << empty;
        EXPECT_EQ(filter()->selectedText(), u"xyz"_s) << empty;
        window->hide();
    }
}

// Vendor and device name are as wide as their longest texts; the file name fills the rest.
TEST_F(CatalogWindow, ColumnsFitTheirTexts)
{
    const QString vendor = u"Corvid Signalling and Automation Equipment Works"_s;
    const QString device = u"Signal Tower with Five Levels and a Buzzer"_s;
    writeDevice(state.IODD_Catalog_Folder + u"/tower.xml"_s, vendor, device);
    open();
    const QFontMetrics metrics(grid()->font());
    EXPECT_GT(grid()->columnWidth(0), metrics.horizontalAdvance(vendor));
    EXPECT_GT(grid()->columnWidth(1), metrics.horizontalAdvance(device));
    EXPECT_EQ(grid()->columnViewportPosition(2) + grid()->columnWidth(2),
              grid()->viewport()->width());
}

// The filter lasts while the window is open: a new opening starts without it, and an added file
// it would hide empties it, so that the added file's row can be chosen.
TEST_F(CatalogWindow, FilterEndsWithTheOpeningOrForAnAddedFileItHides)
{
    addThreeDevices();
    QTemporaryDir source;
    const struct {
        const char* name;
        QString added; // empty: the window is opened again instead
        QString filterAfter;
        QStringList shown;
        QString chosen;
    } cases[] = {
        {"opened again",
         {},
         {},
         {u"light-tower.xml"_s, u"p-100.xml"_s, u"t-200.xml"_s},
         u"light-tower.xml"_s},
        {"added, hidden",
         u"a-rules.xml"_s,
         {},
         {u"a-rules.xml"_s, u"light-tower.xml"_s, u"p-100.xml"_s, u"t-200.xml"_s},
         u"a-rules.xml"_s},
        {"added, shown",
         u"z-300.xml"_s,
         u"00"_s,
         {u"p-100.xml"_s, u"t-200.xml"_s, u"z-300.xml"_s},
         u"z-300.xml"_s},
    };
    for (const auto& c : cases) {
        open();
        ASSERT_NO_FATAL_FAILURE(type(u"00"_s));
        if (c.added.isEmpty()) {
            window->hide();
            open();
        } else {
            FileDialog::setNextFileName(source.filePath(c.added));
            writeDevice(source.filePath(c.added), u"Rules Maker"_s, u"Rules Device"_s);
            click("Btn_Add_IODD");
        }
        EXPECT_EQ(filter()->text(), c.filterAfter) << c.name;
        EXPECT_EQ(fileNames(), c.shown) << c.name;
        EXPECT_EQ(window->chosenFileName(), c.chosen) << c.name;
        window->hide();
        QFile::remove(state.IODD_Catalog_Folder + u'/' + c.added);
    }
}

// A maker's package: its device descriptions and the pictures they name go into the catalog, each
// description asked about on its own when the catalog holds other bytes under its name, and one
// box tells what became of every file.
TEST_F(CatalogWindow, AddsAPackageAndTellsWhatBecameOfEachFile)
{
    QTemporaryDir source;
    const QString package = source.filePath(u"maker.zip"_s);
    TestSupport::writeFile(package, ZipTest::zip({{"a.xml", ZipTest::device(u"a"_s)},
                                                  {"b.xml", ZipTest::device(u"b"_s)},
                                                  {"logo.png", "logo"},
                                                  {"a-icon.png", "icon"},
                                                  {"notes.txt", "read me"}}));
    const QByteArray oldA = "not a device description";
    const QString aInCatalog = state.IODD_Catalog_Folder + u"/a.xml"_s;
    const struct {
        const char* name;
        bool aThere; // the catalog holds other bytes as a.xml
        MessageBox::Answer answer;
        QStringList listed;
        QString chosen;
        QStringList told; // lines of the summary box
    } cases[] = {
        {"new",
         false,
         MessageBox::Answer::Ok,
         {u"a.xml"_s, u"b.xml"_s},
         u"a.xml"_s,
         {u"added: a.xml"_s, u"added: b.xml"_s, u"added: logo.png"_s, u"added: a-icon.png"_s,
          u"ignored: notes.txt: neither a device description nor a picture that one of them "
          u"names"_s}},
        {"No",
         true,
         MessageBox::Answer::No,
         {u"b.xml"_s},
         u"b.xml"_s,
         {u"skipped: a.xml: answered No"_s, u"added: b.xml"_s}},
        {"Cancel",
         true,
         MessageBox::Answer::Cancel,
         {QString()},
         QString(),
         {u"skipped: a.xml: cancelled"_s, u"skipped: b.xml: cancelled"_s}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const QString& name : QDir(state.IODD_Catalog_Folder).entryList(QDir::Files))
            QFile::remove(state.IODD_Catalog_Folder + u'/' + name);
        if (c.aThere)
            TestSupport::writeFile(aInCatalog, oldA);
        open();
        MessageBox::clearShown();
        FileDialog::setNextFileName(package);
        if (c.aThere)
            MessageBox::setNextAnswer(c.answer);
        click("Btn_Add_IODD");
        if (c.aThere) {
            EXPECT_EQ(TestSupport::readFile(aInCatalog), oldA);
        }
        const QStringList lines = MessageBox::lastText().split(u'\n');
        for (const QString& line : c.told)
            EXPECT_TRUE(lines.contains(line)) << line.toStdString() << " in\n"
                                              << MessageBox::lastText().toStdString();
        EXPECT_EQ(fileNames(), c.listed);
        EXPECT_EQ(window->chosenFileName(), c.chosen);
        window->hide();
    }
}

// The Delete key on the list and the list's context-menu entry take the chosen device description
// out of the catalog after a Yes, with its pictures that no other one names, and choose the row
// that followed it.
TEST_F(CatalogWindow, RemovesTheChosenDeviceWithItsOwnPictures)
{
    enum class Way { DeleteKey, ContextMenu };
    const struct {
        const char* name;
        Way way;
        MessageBox::Answer answer;
        bool removed;
    } cases[] = {
        {"Delete, Yes", Way::DeleteKey, MessageBox::Answer::Yes, true},
        {"Delete, No", Way::DeleteKey, MessageBox::Answer::No, false},
        {"menu, Yes", Way::ContextMenu, MessageBox::Answer::Yes, true},
    };
    const QString folder = state.IODD_Catalog_Folder + u'/';
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both name logo.png; each its own icon.
        for (const QString& name : {u"a"_s, u"b"_s, u"c"_s})
            TestSupport::writeFile(folder + name + u".xml"_s, ZipTest::device(name));
        for (const QString& name : {u"logo.png"_s, u"a-icon.png"_s, u"b-icon.png"_s})
            TestSupport::writeFile(folder + name, "picture");
        open();
        QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {},
                          grid()->visualRect(grid()->model()->index(1, 2)).center());
        ASSERT_EQ(window->chosenFileName(), u"b.xml"_s);
        MessageBox::setNextAnswer(c.answer);
        if (c.way == Way::DeleteKey) {
            QTest::keyClick(grid(), Qt::Key_Delete);
        } else {
            auto* entry = grid()->findChild<QAction*>(u"A_Remove_IODD"_s);
            ASSERT_NE(entry, nullptr);
            EXPECT_TRUE(grid()->actions().contains(entry));
            EXPECT_EQ(grid()->contextMenuPolicy(), Qt::ActionsContextMenu);
            EXPECT_EQ(entry->text(), u"Remove from catalog"_s);
            entry->trigger();
        }
        EXPECT_EQ(MessageBox::lastText(),
                  u"Remove \"b.xml\" from the catalog, with the pictures no other device "
                  u"description names?"_s);
        EXPECT_EQ(QFile::exists(folder + u"b.xml"_s), !c.removed);
        EXPECT_EQ(QFile::exists(folder + u"b-icon.png"_s), !c.removed);
        EXPECT_TRUE(QFile::exists(folder + u"logo.png"_s)) << "a.xml still names it";
        EXPECT_TRUE(QFile::exists(folder + u"a-icon.png"_s));
        EXPECT_EQ(fileNames().size(), c.removed ? 2 : 3);
        EXPECT_EQ(window->chosenFileName(), c.removed ? u"c.xml"_s : u"b.xml"_s);
        window->hide();
    }
}

// The empty row names no file: nothing is asked and nothing removed. In the filter field Delete
// deletes a letter.
TEST_F(CatalogWindow, DeleteRemovesNothingWithoutAFileOrInTheFilter)
{
    open();
    QTest::keyClick(grid(), Qt::Key_Delete);
    EXPECT_EQ(MessageBox::shownTexts(), QStringList());

    window->hide();
    addThreeDevices();
    open();
    ASSERT_NO_FATAL_FAILURE(type(u"00"_s));
    QTest::keyClick(filter(), Qt::Key_Home);
    QTest::keyClick(filter(), Qt::Key_Delete);
    EXPECT_EQ(filter()->text(), u"0"_s);
    EXPECT_EQ(MessageBox::shownTexts(), QStringList());
    EXPECT_EQ(QDir(state.IODD_Catalog_Folder).entryList(QDir::Files).size(), 3);
}

// The device name cell shows the icon the device names when the catalog holds it as a picture;
// a picture changed since the last listing is read again.
TEST_F(CatalogWindow, DeviceNameCellShowsTheDeviceIcon)
{
    const QString folder = state.IODD_Catalog_Folder + u'/';
    const auto writePicture = [](const QString& path) {
        QImage picture(32, 32, QImage::Format_ARGB32);
        picture.fill(Qt::darkCyan);
        ASSERT_TRUE(picture.save(path, "PNG"));
    };
    for (const QString& name : {u"a"_s, u"b"_s, u"c"_s})
        TestSupport::writeFile(folder + name + u".xml"_s, ZipTest::device(name));
    writePicture(folder + u"a-icon.png"_s);
    TestSupport::writeFile(folder + u"b-icon.png"_s, "\x89PNG garbage, no picture");
    // c-icon.png is missing.
    const auto icons = [this] {
        QList<bool> shown;
        for (int row = 0; row < grid()->rowCount(); ++row) {
            const QVariant decoration = grid()->model()->index(row, 1).data(Qt::DecorationRole);
            shown.append(decoration.canConvert<QIcon>() && !decoration.value<QIcon>().isNull());
            EXPECT_FALSE(grid()->model()->index(row, 2).data(Qt::DecorationRole).isValid());
        }
        return shown;
    };
    open();
    EXPECT_EQ(icons(), (QList<bool>{true, false, false}));
    EXPECT_EQ(MessageBox::shownTexts(), QStringList());

    window->hide();
    writePicture(folder + u"b-icon.png"_s);
    QFile changed(folder + u"b-icon.png"_s);
    ASSERT_TRUE(changed.open(QIODevice::ReadWrite));
    changed.setFileTime(QDateTime::currentDateTime().addSecs(60),
                        QFileDevice::FileModificationTime);
    changed.close();
    QFile::remove(folder + u"a-icon.png"_s);
    open();
    EXPECT_EQ(icons(), (QList<bool>{false, true, false}));
}

// The notice under the list speaks the language of the text table, also after a change of
// language while the window lives.
TEST_F(CatalogWindow, NoticeFollowsTheLanguage)
{
    addToCatalog(u"DeviceRules.xml"_s, u"device.xml"_s);
    addToCatalog(u"RootNotIODevice.xml"_s, u"language-de.xml"_s);
    for (const QString& name : QDir(state.IOLink_StaDef_Folder).entryList(QDir::Files))
        QFile::remove(state.IOLink_StaDef_Folder + name);
    const QString language = dir.filePath(u"Test.lng"_s);
    TestSupport::writeFile(language, "STR1368 = [%s] unlisted (%s)\r\n"
                                     "STR1369 = [%s] missing in [%s]\r\n");
    auto* notice = window->findChild<QLabel*>(u"L_Catalog_Notice"_s);
    const auto lineStarts = [notice] {
        QStringList starts;
        for (const QString& line : notice->text().split(u'\n'))
            starts.append(line.section(u' ', 0, 1));
        return starts;
    };
    open();
    EXPECT_EQ(lineStarts().size(), 2) << notice->text().toStdString();
    EXPECT_EQ(lineStarts().first(), u"language-de.xml is"_s);
    EXPECT_TRUE(lineStarts().last().startsWith(u"The standard"_s));

    state.Texts.Read_Language_File(language);
    window->Set_Lang();
    EXPECT_EQ(lineStarts().first(), u"[language-de.xml] unlisted"_s);
    EXPECT_TRUE(lineStarts().last().endsWith(u"] missing"_s)) << notice->text().toStdString();
}

// A summary longer than a screen lists its first lines and counts the rest.
TEST_F(CatalogWindow, LongSummaryIsCut)
{
    QTemporaryDir source;
    QList<ZipTest::Entry> entries;
    for (int i = 0; i < 40; ++i)
        entries.append({"extra-" + QByteArray::number(i) + ".txt", "x"});
    const QString package = source.filePath(u"many.zip"_s);
    TestSupport::writeFile(package, ZipTest::zip(entries));
    open();
    FileDialog::setNextFileName(package);
    click("Btn_Add_IODD");
    const QStringList lines = MessageBox::lastText().split(u'\n');
    // 40 ignored entries and the package's own line: it holds no device description.
    EXPECT_EQ(lines.size(), 2 + 15 + 1);
    EXPECT_EQ(lines.last(), u"and 26 more"_s);
    // The details list every file, those counted too.
    const QStringList details = MessageBox::lastDetails().split(u'\n');
    EXPECT_EQ(details.size(), 41);
    EXPECT_EQ(details.mid(0, 15), lines.mid(2, 15));
    EXPECT_TRUE(details.contains(u"ignored: extra-39.txt: neither a device description nor a "
                                 u"picture that one of them names"_s))
        << MessageBox::lastDetails().toStdString();
}

} // namespace
