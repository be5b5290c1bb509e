// Topic rows picked from the data the IO-Link configuration places, in the real topic window.

#include "configuration/ConfigurationFolder.h"
#include "iolink/CliTestSupport.h"
#include "iolink/IoLinkConfiguration.h"
#include "mqtt/TFMQTT_Set_Topic.h"
#include "mqtt/TFTopicPick.h"
#include "mqtt/TopicFile.h"
#include "mqtt/TopicUndoSupport.h"
#include "shell/Configurations.h"
#include "support/ModalDialog.h"
#include "support/TestSupport.h"
#include "support/WindowTestFixture.h"
#include "widgets/MessageBox.h"
#include "widgets/TextGrid.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

namespace Col = TopicColumns;

class TopicPickWindow : public WindowTestFixture {
protected:
    void SetUp() override
    {
        WindowTestFixture::SetUp();
        // A failed ASSERT in SetUp ends the test before the window is made.
        ASSERT_TRUE(Configurations::createConfiguration(state, u"Line 4"_s).passed);
        window = std::make_unique<TFMQTT_Set_Topic>(state, nullptr);
        window->setPlacementsReader(ConfigurationFolder::openPlacements(state));
    }

    // Devices from the catalog into channels 1, 2 ..., each in IO-Link mode, saved as the IO-Link
    // window saves them.
    void placeDevices(const QStringList& devices,
                      const std::function<void(IoLinkConfiguration&)>& edit = {})
    {
        // The configuration takes its port layout from the ParGen file and its folders from the
        // state.
        IoLinkConfiguration configuration(
            PortLayout::fromParGen(state.File_ParGen),
            {state.Conf_Folder, state.IODD_Catalog_Folder, state.IOLink_StaDef_Folder});
        for (int k = 1; k <= devices.size(); ++k) {
            // The device at list index k - 1 goes into channel k, and every channel is put in
            // IO-Link mode.
            ASSERT_EQ(configuration.Insert_IODD_File(k, devices[k - 1]),
                      IoLinkConfiguration::InsertResult::Inserted);
            configuration.setPin4Mode(k, TChannel_IOLink::IOLink);
        }
        // The edit runs after the devices are inserted and before naming and saving, so its
        // changes are saved too.
        if (edit)
            edit(configuration);
        configuration.Add_Name_to_Configuration();
        // The pick window and the command-line map in these tests work from the settings saved
        // here.
        configuration.Save_Configuration(state.File_IOLink_SetAccess);
    }

    void useFixtureDevices()
    {
        // Tests that don't need the shared device files use the fixture folders instead.
        state.IODD_Catalog_Folder = TestSupport::dataPath(u"iolink"_s);
        state.IOLink_StaDef_Folder = TestSupport::dataPath(u"iodd/stddef/"_s);
    }

    void open()
    {
        // FormShow must succeed before the window is shown.
        ASSERT_TRUE(window->FormShow());
        window->show();
        // Waiting until the window is exposed makes the later clicks and key presses reach its
        // widgets.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    TextGrid* publish() const { return window->findChild<TextGrid*>(u"ACG_Pub"_s); }

    static void click(QWidget* parent, const char* name)
    {
        QTest::mouseClick(parent->findChild<QPushButton*>(QString::fromLatin1(name)),
                          Qt::LeftButton);
    }

    // Opens the pick window from the button band and works in it.
    void pick(std::function<void(TFTopicPick*)> act)
    {
        // The handler is set up before the click, which opens the modal pick window. Each act
        // given to pick ends by closing that window.
        whenModalOpens<TFTopicPick>(std::move(act));
        click(window.get(), "Btn_PickIOLink");
    }

    static void chooseAll(TFTopicPick* dialog)
    {
        auto* items = dialog->findChild<TextGrid*>(u"ACG_Items"_s);
        items->setFocus();
        // With the item grid focused, Ctrl+A selects every offered item.
        QTest::keyClick(items, Qt::Key_A, Qt::ControlModifier);
    }

    std::unique_ptr<TFMQTT_Set_Topic> window;
};

// The active items of an area as kt40512-cli map --json reports them, in its order.
QJsonArray activeItems(const QJsonObject& map, const char* area)
{
    // Only the active items are kept, in the order reported, which is the order the pick fills
    // rows. The first test compares row 2 + i with item i.
    QJsonArray active;
    for (const QJsonValue& item : map[QLatin1String(area)][u"items"_s].toArray()) {
        if (item[u"active"_s].toBool())
            active.append(item);
    }
    return active;
}

TEST_F(TopicPickWindow, PickedInputDataPassesTheCheckCompilesAndLiesWhereTheMapSays)
{
    KT_REQUIRE_SHARED("iodd/iodd");
    KT_REQUIRE_SHARED("iodd/std");
    // The application folder's standard definitions are the shared ones, for the command line.
    ASSERT_TRUE(QDir(state.IOLink_StaDef_Folder).removeRecursively());
    // cleanPath drops any trailing slash, so the link is created at the folder path itself.
    ASSERT_TRUE(QFile::link(TestSupport::sharedPath(u"iodd/std"_s),
                            QDir::cleanPath(state.IOLink_StaDef_Folder)));
    state.IODD_Catalog_Folder = TestSupport::sharedPath(u"iodd/iodd"_s);
    // Communication parameters that pass their check.
    TestSupport::writeFile(state.File_ParGen, TestSupport::readFile(TestSupport::dataPath(
                                                  u"compiler/SmallConfiguration/ParGen.xml"_s)));
    // Floats with status bits sharing bytes, a 28-byte octet string, a 12-bit value, and a
    // device with data in both areas.
    placeDevices({u"Balluff-BCM_R15E-002-DI00-20200327-IODD1.1.xml"_s,
                  u"ifm-0003C7-20190125-IODD1.1.xml"_s,
                  u"Balluff-BCS_R08RRE-PIM80C-20150206-IODD1.1.xml"_s,
                  u"IO-Link-17-ComplexProcessDataDevice-20240824-IODD1.1.xml"_s},
                 [](IoLinkConfiguration& c) { c.setReadPin2(2, true); });

    // The command-line map of the saved configuration, in JSON, gives the items the pick should
    // offer.
    const IoLinkTest::CliRun map =
        IoLinkTest::runCli({u"map"_s, state.Conf_Folder, u"--json"_s}, state.Exe_Folder);
    ASSERT_EQ(map.status, 0) << map.err.toStdString();
    const QJsonArray expected = activeItems(QJsonDocument::fromJson(map.out).object(), "input");
    // More than 20 active input items must exist for the test to cover the mixed cases named
    // above.
    ASSERT_GT(expected.size(), 20);

    open();
    // The pick fills from the current row, here row index 2.
    publish()->setCurrentCell(2, Col::Topic);
    int offered = 0;
    pick([&](TFTopicPick* dialog) {
        offered = dialog->findChild<TextGrid*>(u"ACG_Items"_s)->rowCount();
        chooseAll(dialog);
        click(dialog, "Btn_OK");
    });
    // The pick must offer exactly the active input items that the map reports.
    ASSERT_EQ(offered, expected.size());
    // Rows above the current one stay empty.
    EXPECT_EQ(publish()->cell(1, Col::Topic), QString()) << "rows above the current one";
    QSet<QString> dataTypes;
    for (int i = 0; i < offered; ++i) {
        const int row = 2 + i;
        const QJsonValue item = expected[i];
        SCOPED_TRACE(QJsonDocument(item.toObject()).toJson(QJsonDocument::Compact).toStdString());
        EXPECT_EQ(publish()->cell(row, Col::Position),
                  QString::number(item[u"position"_s].toInteger()));
        // Items shorter than a byte take their whole byte, so their dimension is 1.
        if (item[u"bitLength"_s].toInteger() < 8) {
            EXPECT_EQ(publish()->cell(row, Col::Dimension), u"1"_s);
        }
        EXPECT_TRUE(publish()
                        ->cell(row, Col::Topic)
                        .startsWith(u"Line_4/ch%1/"_s.arg(item[u"channel"_s].toInt())));
        EXPECT_FALSE(publish()->cell(row, Col::PublishMnemonic).isEmpty());
        dataTypes.insert(publish()->cell(row, Col::DataType));
    }
    // The data cover integers, floats and byte strings, so all three data types must appear.
    EXPECT_EQ(dataTypes, (QSet<QString>{u"Int"_s, u"Float"_s, u"Base64"_s}));
    // The list begins at row 1: rows 1 and 2 get a topic of their own.
    publish()->setCell(0, Col::Topic, u"first"_s);
    publish()->setCell(1, Col::Topic, u"second"_s);
    for (int row : {0, 1}) {
        publish()->setCell(row, Col::QoS, u"0"_s);
        publish()->setCell(row, Col::DataType, u"Int"_s);
        publish()->setCell(row, Col::Dimension, u"1"_s);
        publish()->setCell(row, Col::Position, u"0"_s);
        // OnChange gives each of the two rows a trigger.
        publish()->setCell(row, Col::PublishOnChange, u"Y"_s);
    }

    // OK runs the check, and on success saves and closes the window, which is why no message box
    // may be shown.
    click(window.get(), "Btn_OK");
    EXPECT_EQ(MessageBox::shownTexts(), QStringList());
    EXPECT_FALSE(window->isVisible()) << "the check passed and the file was saved";
    // The saved file holds the two hand-made rows plus every picked row.
    EXPECT_EQ(TopicFile::read(state.File_MQTT_Set_Topic).publish.usedRows(), 2 + offered);
    // The saved configuration must also compile from the command line.
    const IoLinkTest::CliRun compile =
        IoLinkTest::runCli({u"compile"_s, state.Conf_Folder}, state.Exe_Folder);
    EXPECT_EQ(compile.status, 0) << compile.err.toStdString();
}

TEST_F(TopicPickWindow, AsksBeforeOverwritingRowsInUse)
{
    useFixtureDevices();
    placeDevices({u"Word16InThreeEvents.xml"_s, u"ThreeConditions.xml"_s});
    struct Case {
        const char* name;
        MessageBox::Answer answer;
        QStringList row1; // Topic, Data Type, Dimension, Position, Mnemonic
        QStringList row2;
    };
    // With No, row 0 keeps only its own topic and note and row 1 stays empty. With Yes, both rows
    // are filled from the two items, row 0 keeps its topic "mine", and its Mnemonic "note" is
    // overwritten.
    const Case cases[] = {
        {"No leaves the rows", MessageBox::Answer::No, {u"mine"_s, {}, {}, {}, u"note"_s}, {}},
        {"Yes fills them, keeping a topic",
         MessageBox::Answer::Yes,
         {u"mine"_s, u"Int"_s, u"2"_s, u"0"_s, u"Input"_s},
         {u"plant/PdIn0"_s, u"Int"_s, u"1"_s, u"4"_s, u"PdIn0"_s}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MessageBox::clearShown();
        open();
        publish()->setCell(0, Col::Topic, u"mine"_s);
        // The topic and the note make row 0 a row in use, so the pick must ask before writing over
        // it.
        publish()->setCell(0, Col::PublishMnemonic, u"note"_s);
        publish()->setCurrentCell(0, Col::Topic);
        // The answer is set before the pick, so the question shown while it fills gets it.
        MessageBox::setNextAnswer(c.answer);
        pick([](TFTopicPick* dialog) {
            chooseAll(dialog);
            auto* pattern = dialog->findChild<QLineEdit*>(u"E_Pattern"_s);
            pattern->selectAll();
            // The new pattern replaces the selected text. Return then accepts the pick window.
            QTest::keyClicks(pattern, u"plant/<item name>"_s);
            QTest::keyClick(pattern, Qt::Key_Return);
        });
        // Two items give the range "rows 1 to 2", counted from 1, of which row 0 is the one in
        // use.
        EXPECT_EQ(MessageBox::shownTexts(),
                  QStringList{u"1 of the rows 1 to 2 already hold a topic or its data. Overwrite "
                              u"them?"_s});
        const auto cells = [this](int row) {
            QStringList texts;
            for (int column :
                 {Col::Topic, Col::DataType, Col::Dimension, Col::Position, Col::PublishMnemonic})
                texts.append(publish()->cell(row, column));
            return texts.join(u'|').toStdString();
        };
        EXPECT_EQ(cells(0), c.row1.join(u'|').toStdString());
        EXPECT_EQ(cells(1),
                  (c.row2.isEmpty() ? QStringList(5, QString()) : c.row2).join(u'|').toStdString());
        // Cancel closes the window so that the next case opens it again.
        click(window.get(), "Btn_Cancel");
    }
    // The pattern is kept for the next opening.
    open();
    QString pattern;
    pick([&pattern](TFTopicPick* dialog) {
        pattern = dialog->findChild<QLineEdit*>(u"E_Pattern"_s)->text();
        // Rejecting closes the pick window without filling any row.
        dialog->reject();
    });
    EXPECT_EQ(pattern, u"plant/<item name>"_s);
}

// The rows one pick fills are one step: undone, the lists are those before it; redone, those it
// filled. A pick closed without filling is no step.
TEST_F(TopicPickWindow, PickIsOneStepOfTheUndo)
{
    using namespace TopicUndoSupport;
    useFixtureDevices();
    placeDevices({u"Word16InThreeEvents.xml"_s, u"ThreeConditions.xml"_s});
    const struct {
        const char* name;
        std::function<void(TFTopicPick*)> act;
        int steps;
    } cases[] = {
        {"filled",
         [](TFTopicPick* dialog) {
             chooseAll(dialog);
             click(dialog, "Btn_OK");
         },
         1},
        {"closed", [](TFTopicPick* dialog) { dialog->reject(); }, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        open();
        // The lists as saved before the pick are the state that undo must return to.
        const Saved before = savedBy(window.get());
        publish()->setCurrentCell(0, Col::Topic);
        pick(c.act);
        // A filled pick adds one undo step, and a rejected one adds none.
        ASSERT_EQ(stackOf(window.get()).count(), c.steps);
        if (c.steps == 0)
            continue;
        const Saved after = savedBy(window.get());
        EXPECT_NE(after.bytes, before.bytes);
        // The undo text names the filled rows counted from 1.
        EXPECT_EQ(stackOf(window.get()).undoText(), u"Pick from IO-Link into rows 1 to 2"_s);
        // The current cell is moved away so that undo is seen to put it back on the first filled
        // row.
        publish()->setCurrentCell(9, Col::QoS);
        click(window.get(), "Btn_Undo");
        // Undo restores the saved lists of before the pick and makes row 0 current again.
        EXPECT_EQ(savedBy(window.get()), before);
        EXPECT_EQ(publish()->currentRow(), 0);
        click(window.get(), "Btn_Redo");
        // Redo brings back the lists the pick filled.
        EXPECT_EQ(savedBy(window.get()), after);
    }
}

TEST_F(TopicPickWindow, WithNothingToPickTellsWhyAndDoesNotOpen)
{
    useFixtureDevices();
    struct Case {
        const char* name;
        std::function<void()> setUp;
        int tab;
        QString message;
    };
    // These are the three ways of having nothing to offer: no IO-Link settings saved; the only
    // channel disabled; and the subscribe tab with a device that has no output data. The last two
    // share one message.
    const Case cases[] = {
        {"no IO-Link settings", [] {}, 0,
         u"The configuration has no IO-Link settings yet: place the devices' data in the IO-Link "
         u"step first."_s},
        {"no channel in IO-Link mode",
         [this] {
             placeDevices({u"Word16InThreeEvents.xml"_s}, [](IoLinkConfiguration& c) {
                 c.setPin4Mode(1, TChannel_IOLink::Disable);
             });
         },
         0,
         u"The IO-Link configuration places nothing the converter exchanges for this list: in the "
         u"IO-Link step, put a channel with its device in IO-Link mode, or choose its pins or "
         u"events, first."_s},
        {"a device without output data for the subscribe list",
         [this] { placeDevices({u"Word16InThreeEvents.xml"_s}); }, 1,
         u"The IO-Link configuration places nothing the converter exchanges for this list: in the "
         u"IO-Link step, put a channel with its device in IO-Link mode, or choose its pins or "
         u"events, first."_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MessageBox::clearShown();
        c.setUp();
        open();
        // Tab 0 holds the publish list and tab 1 the subscribe list.
        window->findChild<QTabWidget*>(u"PageControl1"_s)->setCurrentIndex(c.tab);
        bool opened = false;
        // The timer is queued before the click. If the click opened the modal pick window, the
        // timer would run inside it, mark it as opened and close it.
        QTimer::singleShot(0, [&opened] {
            if (auto* dialog = qobject_cast<TFTopicPick*>(QApplication::activeModalWidget())) {
                opened = true;
                dialog->reject();
            }
        });
        click(window.get(), "Btn_PickIOLink");
        // When no modal window opened, processing events here runs the timer, which then finds no
        // pick window.
        QApplication::processEvents();
        EXPECT_FALSE(opened);
        // The only message shown is the one that explains why nothing can be picked.
        EXPECT_EQ(MessageBox::shownTexts(), QStringList{c.message});
        // Cancel closes the window before the next case sets up its own settings.
        click(window.get(), "Btn_Cancel");
    }
}

} // namespace
