// The fleet window on a fleet whose template is the example configuration: its units and their
// values, the filter, Make, Check and Cancel on their thread, a sheet edited outside the tool,
// and Open from the main window.

#include "FleetTemplate.h"
#include "fleet/FleetMake.h"
#include "fleet/FleetRunner.h"
#include "fleet/FleetTexts.h"
#include "fleet/TFFleet.h"
#include "shell/TFFabricoreFirmWare.h"
#include "support/ModalDialog.h"
#include "support/TestConfigurations.h"
#include "support/TestSupport.h"
#include "support/WindowTestFixture.h"
#include "widgets/FileDialog.h"
#include "widgets/MessageBox.h"
#include "widgets/TextGrid.h"
#include "widgets/UrlOpener.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Drives the TFFleet dialog through its widgets, found by object name, on a fleet folder built in
// SetUp from the example template and the three-unit sheet below. Units are made either beforehand
// by makeUnits, which runs FleetMake without the window, or through the window's buttons, whose
// runs end with the runEnded signal that run waits for. The table is read by unit name through
// cell, so most assertions do not depend on row order; names checks order where it matters. The
// last test opens the dialog from the main window and checks that choosing a unit makes it that
// window's configuration.
const QByteArray threeUnits = "Unit;Ethernet_IP4;MQTT_Client_ID;TopicPrefix\r\n"
                              "P1;21;press1;line1\r\n"
                              "P2;22;press2;line2\r\n"
                              "P3;23;press3;line3\r\n";

class FleetWindow : public WindowTestFixture {
protected:
    // The base SetUp runs first because it provides state, whose standard-definitions folder then
    // receives the definitions each unit's check reads.
    void SetUp() override
    {
        WindowTestFixture::SetUp();
        // Stops the test before anything is written if no temporary folder could be made.
        ASSERT_TRUE(m_fleetDir.isValid());
        FleetTemplate::prepare(state.IOLink_StaDef_Folder, fleet());
        writeSheet(threeUnits);
    }

    QString fleet() const { return m_fleetDir.filePath(u"fleet"_s); }
    QString unit(const QString& name) const { return fleet() + u"/units/"_s + name; }
    void writeSheet(const QByteArray& bytes) const
    {
        TestSupport::writeFile(fleet() + u"/units.csv"_s, bytes);
    }
    void makeUnits() const
    {
        // Makes every unit of the current sheet before the window opens, so it lists them as made.
        FleetMake(FleetFolder(fleet()), state.Exe_Folder).run(false, state.Texts, u'.');
    }

    void open()
    {
        // A new window on each call; open must come before any helper that looks up a child, since
        // they all go through window.
        window = std::make_unique<TFFleet>(state, nullptr);
        window->setFleet(fleet());
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    template <typename Widget> Widget* child(const QString& name) const
    {
        // A missing child adds a failure naming it and returns nullptr.
        auto* widget = window->findChild<Widget*>(name);
        EXPECT_NE(widget, nullptr) << name.toStdString();
        return widget;
    }
    TextGrid* grid() const { return child<TextGrid>(u"ASG_Units"_s); }
    QLabel* sheetNotice() const { return child<QLabel>(u"L_Sheet"_s); }
    void click(const QString& button) const
    {
        QTest::mouseClick(child<QPushButton>(button), Qt::LeftButton);
    }
    // Clicks a run's button and waits until its messages are shown.
    void run(const QString& button) const
    {
        // The spy exists before the click so a run that ends quickly is still caught; the wait
        // allows two minutes.
        QSignalSpy ended(window.get(), &TFFleet::runEnded);
        click(button);
        ASSERT_TRUE(ended.wait(120000)) << button.toStdString();
    }
    QString cell(const QString& name, int column) const
    {
        // Finds the row by its name column, so row order does not matter; no such row adds a
        // failure and yields an empty string.
        for (int row = 0; row < grid()->rowCount(); ++row) {
            if (grid()->cell(row, TFFleet::NameColumn) == name)
                return grid()->cell(row, column);
        }
        ADD_FAILURE() << "no row " << name.toStdString();
        return {};
    }
    QStringList names() const
    {
        QStringList names;
        for (int row = 0; row < grid()->rowCount(); ++row)
            names.append(grid()->cell(row, TFFleet::NameColumn));
        return names;
    }
    QStringList messages() const
    {
        QStringList texts;
        auto* list = child<QListWidget>(u"LB_Messages"_s);
        for (int row = 0; row < list->count(); ++row)
            texts.append(list->item(row)->text());
        return texts;
    }
    // Looks up a FleetTexts entry in state's text table.
    QString text(int entry) const { return state.text(entry); }

    std::unique_ptr<TFFleet> window;
    // Kept apart from the fleet folder so a report file does not land among the units.
    QTemporaryDir m_reportDir;

private:
    QTemporaryDir m_fleetDir;
};

TEST_F(FleetWindow, ListsTheUnitsOfTheSheetWithTheirValuesOnceMade)
{
    open();
    EXPECT_EQ(window->windowTitle(), text(FleetTexts::WindowTitle));
    EXPECT_EQ(names(), (QStringList{u"P1"_s, u"P2"_s, u"P3"_s}));
    // Before any make, a unit shows UnitNotMade in the checked column.
    EXPECT_EQ(cell(u"P1"_s, TFFleet::CheckedColumn), text(FleetTexts::UnitNotMade));
    // A unit not made yet has nothing to open.
    click(u"Btn_OK"_s);
    // Opening a unit not made shows a message box and leaves the dialog open instead of accepting
    // it.
    EXPECT_TRUE(MessageBox::lastText().startsWith(u"Unit P1: the unit has not been made yet"_s))
        << MessageBox::lastText().toStdString();
    EXPECT_TRUE(window->isVisible());

    run(u"Btn_Make"_s);
    auto* progress = child<QProgressBar>(u"PB_Run"_s);
    // The bar counts units: three done of three after the make.
    EXPECT_EQ(progress->value(), 3);
    EXPECT_EQ(progress->maximum(), 3);
    EXPECT_TRUE(messages().contains(u"Unit P2: made."_s)) << messages().join(u'\n').toStdString();
    const struct {
        QString name;
        QString address;
        QString clientId;
    } units[] = {
        {u"P1"_s, u"10.0.0.21"_s, u"press1"_s},
        {u"P2"_s, u"10.0.0.22"_s, u"press2"_s},
        {u"P3"_s, u"10.0.0.23"_s, u"press3"_s},
    };
    for (const auto& unit : units) {
        SCOPED_TRACE(unit.name.toStdString());
        EXPECT_TRUE(QFileInfo(this->unit(unit.name) + u"/ParGen.xml"_s).isFile());
        EXPECT_EQ(cell(unit.name, TFFleet::AddressColumn), unit.address);
        EXPECT_EQ(cell(unit.name, TFFleet::ClientIdColumn), unit.clientId);
        EXPECT_EQ(cell(unit.name, TFFleet::BrokerColumn), u"127.0.0.1:18830"_s);
        // Just after the make a unit is not checked, has no compiled banks and was never flashed.
        EXPECT_EQ(cell(unit.name, TFFleet::CheckedColumn), text(FleetTexts::NotChecked));
        EXPECT_EQ(cell(unit.name, TFFleet::CompiledColumn), text(FleetTexts::NoBanks));
        EXPECT_EQ(cell(unit.name, TFFleet::FlashColumn), text(FleetTexts::NeverFlashed));
    }

    run(u"Btn_Compile"_s);
    // After Compile a unit's banks show as current.
    EXPECT_EQ(cell(u"P3"_s, TFFleet::CompiledColumn), text(FleetTexts::BanksCurrent));
}

TEST_F(FleetWindow, TheFilterKeepsTheUnitsWithTheTextInAnyColumn)
{
    // A fourth unit whose name and client id share no text with press, so the cases can tell the
    // columns apart.
    writeSheet(threeUnits + "Line-7;47;shaker;line7\r\n");
    makeUnits();
    open();
    const struct {
        QString text;
        QStringList shown;
    } cases[] = {
        {u"p2"_s, {u"P2"_s}},                      // the name, any letter case
        {u"10.0.0.23"_s, {u"P3"_s}},               // the address
        {u"SHAKER"_s, {u"Line-7"_s}},              // the client id
        {u"press"_s, {u"P1"_s, u"P2"_s, u"P3"_s}}, // part of several
        {u"127.0.0.1:18830"_s, {u"P1"_s, u"P2"_s, u"P3"_s, u"Line-7"_s}}, // the broker
        {u"nowhere"_s, {}},
        {QString(), {u"P1"_s, u"P2"_s, u"P3"_s, u"Line-7"_s}},
    };
    auto* filter = child<QLineEdit>(u"E_Filter"_s);
    // Each case selects the filter's text and types over it; the empty case deletes the selection
    // with Backspace, since typing an empty string would change nothing.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        filter->setFocus();
        filter->selectAll();
        if (c.text.isEmpty())
            QTest::keyClick(filter, Qt::Key_Backspace);
        else
            QTest::keyClicks(filter, c.text);
        EXPECT_EQ(names(), c.shown);
        // OK is enabled only while at least one unit is shown.
        EXPECT_EQ(child<QPushButton>(u"Btn_OK"_s)->isEnabled(), !c.shown.isEmpty());
    }
}

TEST_F(FleetWindow, CheckShowsEachUnitsState)
{
    // P1 fails its own check; P2 and P3 share a client id on one broker.
    writeSheet("Unit;Ethernet_IP4;MQTT_Client_ID;TopicPrefix\r\n"
               "P1;300;press1;line1\r\n"
               "P2;22;twice;line2\r\n"
               "P3;23;twice;line3\r\n"
               "P4;24;press4;line4\r\n");
    makeUnits();
    open();
    // Made but not yet checked before Check runs.
    EXPECT_EQ(cell(u"P4"_s, TFFleet::CheckedColumn), text(FleetTexts::NotChecked));
    run(u"Btn_Check"_s);
    const struct {
        QString name;
        int state;
    } cases[] = {
        {u"P1"_s, FleetTexts::Refused},
        {u"P2"_s, FleetTexts::Findings},
        {u"P3"_s, FleetTexts::Findings},
        {u"P4"_s, FleetTexts::Passed},
    };
    // Refused for the unit whose address value 300 fails its own check, Findings for both units
    // sharing a client id, Passed for the unit with neither.
    for (const auto& c : cases)
        EXPECT_EQ(cell(c.name, TFFleet::CheckedColumn), text(c.state)) << c.name.toStdString();
    // A message names the client id the two units share.
    EXPECT_TRUE(messages().join(u'\n').contains(u"twice"_s))
        << messages().join(u'\n').toStdString();

    // The states stay while the window is closed and opened again on the same fleet.
    window->hide();
    window->setFleet(fleet());
    window->show();
    EXPECT_EQ(cell(u"P4"_s, TFFleet::CheckedColumn), text(FleetTexts::Passed));
}

TEST_F(FleetWindow, ReportWritesTheCheckedFleetAsAPageAndOpensIt)
{
    makeUnits();
    open();
    // The name contains a blank and is handed to the next file dialog, so Report writes there
    // without asking.
    const QString path = m_reportDir.filePath(u"Plant report.html"_s);
    FileDialog::setNextFileName(path);
    // Report is a run like the others and ends with runEnded.
    run(u"Btn_Report"_s);
    const QString page = QString::fromUtf8(TestSupport::readFile(path));
    for (const QString& shown : {u"P1"_s, u"P2"_s, u"P3"_s, u"press3"_s, u"10.0.0.22"_s})
        EXPECT_TRUE(page.contains(shown)) << shown.toStdString();
    // The page is opened as a local-file URL of the chosen path.
    EXPECT_EQ(UrlOpener::lastUrl(), QUrl::fromLocalFile(path));
    // The report checked the fleet: the table has its states.
    EXPECT_EQ(cell(u"P2"_s, TFFleet::CheckedColumn), text(FleetTexts::Passed));

    // Cancelled in the file dialog: nothing runs.
    QSignalSpy ended(window.get(), &TFFleet::runEnded);
    click(u"Btn_Report"_s);
    EXPECT_TRUE(ended.isEmpty());
    // Make still enabled shows the window was not left in a running state.
    EXPECT_TRUE(child<QPushButton>(u"Btn_Make"_s)->isEnabled());
}

TEST_F(FleetWindow, TheKeysWalkAndPressItsControls)
{
    makeUnits();
    open();
    // Tab from the filter: the list, then the band left to right (Cancel is greyed).
    const QStringList order{u"ASG_Units"_s, u"LB_Messages"_s, u"Btn_Make"_s,
                            u"Btn_Check"_s, u"Btn_Compile"_s, u"Btn_Report"_s,
                            u"Btn_OK"_s,    u"Btn_Cancel"_s,  u"E_Filter"_s};
    // Tab starts from the filter and the order ends back on it, so the sequence is a full cycle.
    child<QLineEdit>(u"E_Filter"_s)->setFocus();
    for (const QString& next : order) {
        // The key goes to whichever widget has focus, so each step starts where the last one
        // ended.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget()->objectName(), next);
    }
    const struct {
        QString button;
        QKeyCombination key;
    } keys[] = {
        {u"Btn_Make"_s, Qt::CTRL | Qt::Key_M},
        {u"Btn_Check"_s, Qt::CTRL | Qt::Key_K},
        {u"Btn_Compile"_s, Qt::CTRL | Qt::Key_B},
    };
    for (const auto& k : keys) {
        SCOPED_TRACE(k.button.toStdString());
        QSignalSpy ended(window.get(), &TFFleet::runEnded);
        // The combination is split into key and modifiers for keyClick; each shortcut must start a
        // run that ends.
        QTest::keyClick(window.get(), k.key.key(), k.key.keyboardModifiers());
        ASSERT_TRUE(ended.wait(120000));
        // Each button's tooltip must name its shortcut in the platform's native text.
        EXPECT_TRUE(child<QPushButton>(k.button)->toolTip().contains(
            QKeySequence(k.key).toString(QKeySequence::NativeText)));
    }
    // Enter opens the current unit.
    QTest::keyClick(child<QLineEdit>(u"E_Filter"_s), Qt::Key_Return);
    // Return in the filter accepts the dialog with the current unit, the first row here.
    EXPECT_EQ(window->result(), QDialog::Accepted);
    EXPECT_EQ(window->chosenUnit().name, u"P1"_s);
}

TEST_F(FleetWindow, CancelStopsTheRunAfterTheUnitUnderWay)
{
    open();
    // One unit at a time, so that the units after the one under way are not begun.
    window->setThreads(1);
    // The user presses Cancel as the first unit's count shows.
    auto* runner = window->findChild<FleetRunner*>();
    ASSERT_NE(runner, nullptr);
    // With the window as context the slot runs on the window's thread, where clicking a widget is
    // allowed, as soon as one unit is reported done.
    QObject::connect(runner, &FleetRunner::progressed, window.get(), [this](int done) {
        if (done == 1)
            click(u"Btn_Stop"_s);
    });
    // Stop is greyed while no run is under way.
    EXPECT_FALSE(child<QPushButton>(u"Btn_Stop"_s)->isEnabled());
    run(u"Btn_Make"_s);

    // Only the first unit was made; the second and third have no folder at all.
    EXPECT_TRUE(QFileInfo(unit(u"P1"_s)).isDir());
    EXPECT_FALSE(QFileInfo::exists(unit(u"P2"_s)));
    EXPECT_FALSE(QFileInfo::exists(unit(u"P3"_s)));
    // The cancel message takes the number of units done in place of its %d.
    EXPECT_TRUE(messages().contains(text(FleetTexts::MakeCancelled).replace(u"%d"_s, u"1"_s)))
        << messages().join(u'\n').toStdString();
    // A unit the cancel left out still shows as not made.
    EXPECT_EQ(cell(u"P2"_s, TFFleet::CheckedColumn), text(FleetTexts::UnitNotMade));
    EXPECT_FALSE(child<QPushButton>(u"Btn_Stop"_s)->isEnabled());
    EXPECT_TRUE(child<QPushButton>(u"Btn_Make"_s)->isEnabled());
}

TEST_F(FleetWindow, NoticesTheSheetAndTheUnitFoldersChangedOutsideTheTool)
{
    makeUnits();
    open();
    // Hidden while the sheet matches the units.
    EXPECT_FALSE(sheetNotice()->isVisible());

    // Saved by a spreadsheet program: a new file renamed over the old one.
    const QString saved = fleet() + u"/units.csv.new"_s;
    TestSupport::writeFile(saved, threeUnits + "P4;24;press4;line4\r\n");
    // Removing the sheet and renaming the new file over it replaces the file itself, not just its
    // content.
    ASSERT_TRUE(QFile::remove(fleet() + u"/units.csv"_s));
    ASSERT_TRUE(QFile::rename(saved, fleet() + u"/units.csv"_s));
    // Waits up to a minute, since the change is noticed through the event loop.
    EXPECT_TRUE(QTest::qWaitFor([this] { return sheetNotice()->isVisible(); }, 60000));
    EXPECT_EQ(sheetNotice()->text(), text(FleetTexts::SheetChanged));
    // A row added to the sheet shows at once as a unit not made.
    EXPECT_EQ(cell(u"P4"_s, TFFleet::CheckedColumn), text(FleetTexts::UnitNotMade));

    // Edited again after the rename: the watch holds the new file.
    writeSheet(threeUnits + "P5;25;press5;line5\r\n");
    EXPECT_TRUE(QTest::qWaitFor([this] { return names().contains(u"P5"_s); }, 60000));

    // A sheet the make would refuse says why, as the make would.
    writeSheet("Unit;Bogus\r\nP1;1\r\n");
    // The notice then names the column a make would refuse.
    EXPECT_TRUE(
        QTest::qWaitFor([this] { return sheetNotice()->text().contains(u"Bogus"_s); }, 60000))
        << sheetNotice()->text().toStdString();
    writeSheet(threeUnits + "P5;25;press5;line5\r\n");
    // Once the sheet is readable again the notice goes back to the plain changed text.
    EXPECT_TRUE(QTest::qWaitFor(
        [this] { return sheetNotice()->text() == text(FleetTexts::SheetChanged); }, 60000));

    // A unit folder removed by hand and one added without a row.
    ASSERT_TRUE(QDir(unit(u"P2"_s)).removeRecursively());
    // A folder under units with no row in the sheet is listed too.
    TestConfigurations::copyFolder(unit(u"P1"_s), unit(u"Spare"_s));
    EXPECT_TRUE(QTest::qWaitFor(
        [this] {
            // Both changes are awaited in one condition because they may be noticed in either
            // order.
            return names().contains(u"Spare"_s) &&
                   cell(u"P2"_s, TFFleet::CheckedColumn) == text(FleetTexts::UnitNotMade);
        },
        60000));

    // Making the fleet hides the notice and makes the added P5.
    run(u"Btn_Make"_s);
    EXPECT_FALSE(sheetNotice()->isVisible());
    EXPECT_EQ(cell(u"P5"_s, TFFleet::CheckedColumn), text(FleetTexts::NotChecked));
}

TEST_F(FleetWindow, OpenMakesTheUnitTheMainWindowsConfiguration)
{
    makeUnits();
    // The main window on the fixture's folder and state, which choosing a unit changes.
    TFFabricoreFirmWare main(state, dir.path());
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    // The name set here answers the folder dialog that asks for the fleet.
    FileDialog::setNextFileName(fleet());
    // The handler acts inside the modal fleet dialog that the click below opens.
    whenModalOpens<TFFleet>([](TFFleet* fleetWindow) {
        auto* units = fleetWindow->findChild<TextGrid*>(u"ASG_Units"_s);
        // Centre of the second row, P2 in sheet order; the click selects it and the double click
        // opens it.
        const QPoint second = units->visualRect(units->model()->index(1, 0)).center();
        QTest::mouseClick(units->viewport(), Qt::LeftButton, {}, second);
        QTest::mouseDClick(units->viewport(), Qt::LeftButton, {}, second);
    });
    QTest::mouseClick(main.findChild<QPushButton*>(u"Btn_Fleet"_s), Qt::LeftButton);

    // The paths are compared in cleanPath form.
    EXPECT_EQ(state.Conf_Folder, QDir::cleanPath(unit(u"P2"_s)));
    EXPECT_EQ(state.File_ParGen, QDir::cleanPath(unit(u"P2"_s)) + u"/ParGen.xml"_s);
    // The label shows the fleet folder's name joined with the unit's name.
    EXPECT_EQ(main.findChild<QLabel*>(u"L_Name_Conf_L2"_s)->text(), u"fleet/P2"_s);
    // The fleet's folder is remembered under the place named Fleet.
    EXPECT_EQ(state.Places.folder(u"Fleet"_s), QDir::cleanPath(fleet()));
}

} // namespace
