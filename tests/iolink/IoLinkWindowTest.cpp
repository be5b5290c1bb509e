/*
 * GoogleTest cases drive the IO-Link Set Access window through its widgets as a user would. Each
 * test writes a configuration file with prepare, opens the window, then clicks, types or chooses
 * in its grids and checks the cells, the message texts and the saved bytes. The IoLinkWindow
 * fixture creates the configuration, copies the test devices into the catalog, writes the two-B
 * two-A variant to ParGen and gives the window a catalog window. Answers to the catalog and to
 * message boxes are set up before the click that opens them. IoLinkUndo adds one helper per kind
 * of edit and checks the window's undo steps against window->fileBytes.
 */
#include "iodd/TFIOLink_IODD_Catalog.h"
#include "iolink/ChannelGridRows.h"
#include "iolink/IoLinkConfiguration.h"
#include "iolink/TFDataMapPage.h"
#include "iolink/TFDataMapView.h"
#include "iolink/TFIO_Link_Set_Access.h"
#include "iolink/VariableGridRows.h"
#include "parameters/ParGenFile.h"
#include "parameters/ParameterSet.h"
#include "shell/Configurations.h"
#include "support/ModalDialog.h"
#include "support/TestSupport.h"
#include "support/WindowTestFixture.h"
#include "widgets/MessageBox.h"
#include "widgets/TextGrid.h"
#include "widgets/TextGridModel.h"
#include "widgets/WindowPlacement.h"
#include "widgets/WindowUndo.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QScreen>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QUndoStack>

#include <algorithm>
#include <functional>
#include <memory>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

namespace Rows = ChannelGridRows;
using VarColumn = VariableGridRows::Column;

// Channels 1 and 2 are class B ports, 3 and 4 class A.
const QString TwoBTwoA = u"GW40512-A1-2A-2B"_s;

class IoLinkWindow : public WindowTestFixture {
public:
    void SetUp() override
    {
        WindowTestFixture::SetUp();
        ASSERT_TRUE(Configurations::createConfiguration(state, u"Line 4"_s).passed);
        // Our small devices form the catalog; the reader's cut-down standard definitions.
        TestSupport::copyTestDevices(state.IODD_Catalog_Folder, state.IOLink_StaDef_Folder);
        // The variant is written to ParGen before the window exists. prepare builds its port
        // layout only from the code passed to it, so the two can differ on purpose.
        setVariant(TwoBTwoA);
        // The catalog is made first so that its pointer can be handed to the window.
        // chooseInCatalogWhenItOpens answers it when it opens modally.
        catalog = std::make_unique<TFIOLink_IODD_Catalog>(state, nullptr);
        window = std::make_unique<TFIO_Link_Set_Access>(state, nullptr);
        window->setCatalogWindow(catalog.get());
    }

    void TearDown() override
    {
        // Only the window is reset here. The catalog is declared before it and is destroyed with
        // the fixture afterwards.
        window.reset();
        WindowTestFixture::TearDown();
    }

    // Writes a ParGen file that holds only the device-select key.
    void setVariant(const QString& code)
    {
        ParameterSet parameters;
        parameters.setValue(ParameterKey::IOLink_SelectDevice, code);
        ParGenFile::write(parameters, state.File_ParGen);
    }

    // The configuration file as the window would save it after `prepare`.
    void prepare(const std::function<void(IoLinkConfiguration&)>& edit,
                 const QString& variant = TwoBTwoA)
    {
        // Uses the same configuration, catalog and standard-definition folders as the window, so
        // device copies land where the window later reads them.
        IoLinkConfiguration configuration(
            PortLayout::fromVariantCode(variant),
            {state.Conf_Folder, state.IODD_Catalog_Folder, state.IOLink_StaDef_Folder});
        edit(configuration);
        configuration.Add_Name_to_Configuration();
        configuration.Save_Configuration(state.File_IOLink_SetAccess);
    }

    static void insert(IoLinkConfiguration& configuration, int channel, const char* device)
    {
        ASSERT_EQ(configuration.Insert_IODD_File(channel, QString::fromLatin1(device)),
                  IoLinkConfiguration::InsertResult::Inserted);
    }

    void open()
    {
        ASSERT_TRUE(window->FormShow());
        window->show();
        QApplication::setActiveWindow(window.get());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    // Looks a child up by object name. A missing child records a non-fatal failure naming it, and
    // the caller gets null.
    template <typename T = TextGrid> T* child(const char* name) const
    {
        auto* found = window->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    TextGrid* grid(const char* name) const { return child<TextGrid>(name); }

    void click(const char* name) { QTest::mouseClick(child<QPushButton>(name), Qt::LeftButton); }

    // Scrolls first, because visualRect of a cell scrolled out of view lies outside the viewport
    // and a click there would miss it.
    static QPoint centre(TextGrid* g, int row, int column)
    {
        g->scrollTo(g->model()->index(row, column));
        return g->visualRect(g->model()->index(row, column)).center();
    }

    // processEvents lets the click's handlers finish before the test reads any cell.
    static void clickCell(TextGrid* g, int row, int column)
    {
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, centre(g, row, column));
        QApplication::processEvents();
    }

    // Channel n is row n − 1. The click on its Channel column selects it as a mouse would.
    void selectChannel(int channel) { clickCell(grid("ACG_IODD"), channel - 1, Rows::Channel); }

    // The catalog window, when it next opens, chooses the device file and closes with OK.
    static void chooseInCatalogWhenItOpens(const QString& fileName)
    {
        whenModalOpens<TFIOLink_IODD_Catalog>([fileName](TFIOLink_IODD_Catalog* dialog) {
            auto* list = dialog->findChild<TextGrid*>(QStringLiteral("ASG_IODD_Cat"));
            for (int row = 0; row < list->rowCount(); ++row) {
                if (list->cell(row, 2) == fileName)
                    list->setCurrentCell(row, 0);
            }
            QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("Btn_OK")),
                              Qt::LeftButton);
        });
    }

    // Types into a cell as a user does: select it, F2, type, Enter.
    static void typeInto(TextGrid* g, int row, int column, const QString& text)
    {
        g->setCurrentCell(row, column);
        // Scrolls so that the editor opens on a visible cell.
        g->scrollTo(g->model()->index(row, column));
        g->setFocus();
        QTest::keyClick(g, Qt::Key_F2);
        QWidget* editor = QApplication::focusWidget();
        // Ctrl+A selects the editor's text, so the typed text replaces it.
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents();
    }

    // Chooses an entry of a list cell through its drop-down editor.
    static void choose(TextGrid* g, int row, int column, const QString& entry)
    {
        g->setCurrentCell(row, column);
        g->setFocus();
        QTest::keyClick(g, Qt::Key_F2);
        // qobject_cast gives null for any focus widget that is not a combo box, and the assertion
        // then ends this helper.
        auto* box = qobject_cast<QComboBox*>(QApplication::focusWidget());
        ASSERT_NE(box, nullptr);
        // findText gives −1 for an entry that is not in the list, which leaves the box with no
        // current item.
        box->setCurrentIndex(box->findText(entry));
        QTest::keyClick(box, Qt::Key_Return);
        QApplication::processEvents();
    }

    // Matches Index and SubIndex together, so a record's head row is found with an empty SubIndex
    // and its items by their number. Returns −1 when nothing matches.
    static int rowOf(TextGrid* g, const QString& index, const QString& subIndex)
    {
        for (int row = 0; row < g->rowCount(); ++row) {
            if (g->cell(row, VarColumn::Index) == index &&
                g->cell(row, VarColumn::SubIndex) == subIndex)
                return row;
        }
        return -1;
    }

    static QStringList column(TextGrid* g, int column)
    {
        QStringList texts;
        for (int row = 0; row < g->rowCount(); ++row)
            texts.append(g->cell(row, column));
        return texts;
    }

    // Reads the file on disk, not the window's edits. Only OK or prepare change it.
    QByteArray savedFile() const { return TestSupport::readFile(state.File_IOLink_SetAccess); }

    std::unique_ptr<TFIOLink_IODD_Catalog> catalog;
    std::unique_ptr<TFIO_Link_Set_Access> window;
};

TEST_F(IoLinkWindow, OpensWithTheVariantsChannelsAndTheDesignedGrids)
{
    prepare([](IoLinkConfiguration& c) { insert(c, 3, "CheckedVariables.xml"); });
    open();
    EXPECT_EQ(window->windowTitle(), u"IO-Link Set Access"_s);
    // The designed size, within the free area of a screen smaller than that (Qt's offscreen
    // screen is narrower).
    const QRect room =
        window->screen()->availableGeometry().marginsRemoved(WindowPlacement::FrameAllowance);
    // The designed 1270 by 700, limited to the screen's available area less the frame allowance on
    // each side.
    EXPECT_EQ(window->size(), QSize(1270, 700).boundedTo(room.size()));
    TextGrid* channels = grid("ACG_IODD");
    EXPECT_EQ(column(channels, Rows::Channel), (QStringList{u"Channel #01"_s, u"Channel #02"_s,
                                                            u"Channel #03"_s, u"Channel #04"_s}));
    EXPECT_EQ(channels->cell(2, Rows::Vendor), u"Check Maker"_s);
    EXPECT_EQ(channels->cell(2, Rows::FileName), u"CheckedVariables.xml"_s);
    // Seven pages in the listed order. Page 0 is current at opening.
    auto* pages = child<QTabWidget>("PageControl1");
    ASSERT_EQ(pages->count(), 7);
    const QStringList captions{u"Process Data"_s,    u"Device Function - Variables"_s,
                               u"I/O Options"_s,     u"Events"_s,
                               u"Device Identity"_s, u"Transport Layers"_s,
                               u"Data Map"_s};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(pages->tabText(i), captions[i]);
    EXPECT_EQ(pages->currentIndex(), 0);

    TextGrid* variables = grid("ASG_Var");
    EXPECT_EQ(variables->columnCount(), 23);
    for (int c = 0; c < 23; ++c)
        EXPECT_EQ(variables->isColumnHidden(c), c >= 13 && c <= 21) << c;
    EXPECT_EQ(variables->columnWidth(VarColumn::Name), 200);
    EXPECT_EQ(variables->columnWidth(VarColumn::Description), 100);

    // The colour pairs alternate from variable to variable, the item rows keep their head's.
    selectChannel(3);
    const int head = rowOf(variables, u"105"_s, {});
    const int item = rowOf(variables, u"105"_s, u"1"_s);
    const int next = rowOf(variables, u"106"_s, {});
    // Reads the background the model gives for a cell.
    const auto colour = [variables](int row, int c) {
        return variables->model()->index(row, c).data(Qt::BackgroundRole).value<QColor>();
    };
    EXPECT_EQ(colour(head, VarColumn::Value), colour(item, VarColumn::Value));
    EXPECT_NE(colour(head, VarColumn::Value), colour(next, VarColumn::Value));
    EXPECT_NE(colour(head, VarColumn::Value), colour(head, VarColumn::Name));
    for (int row : {head, next}) {
        // A row whose value cell has the first colour must have the first name colour, and any
        // other row the second. This ties the pairs together whichever one a variable starts with.
        const bool first = colour(row, VarColumn::Value) == QColor(0xB9, 0xFF, 0xFF);
        EXPECT_EQ(colour(row, VarColumn::Name),
                  first ? QColor(0xBB, 0xFF, 0xBB) : QColor(0xFF, 0xFF, 0xCC));
    }
}

// Clicks start from N. On class B channels 1 and 2 the tick stays N, and on class A channels 3 and
// 4 it becomes Y.
TEST_F(IoLinkWindow, ReadPinTwoCanBeChangedOnClassAChannelsOnly)
{
    prepare([](IoLinkConfiguration&) {});
    open();
    TextGrid* channels = grid("ACG_IODD");
    const struct {
        int channel;
        QString after;
    } cases[] = {{1, u"N"_s}, {2, u"N"_s}, {3, u"Y"_s}, {4, u"Y"_s}};
    for (const auto& c : cases) {
        clickCell(channels, c.channel - 1, Rows::ReadPin2);
        EXPECT_EQ(channels->cell(c.channel - 1, Rows::ReadPin2), c.after) << c.channel;
    }
}

// Where Read Pin 2 cannot be ticked (a class B port) its box looks so: its inside is not the
// white of a box that takes a click, but the grey of a control that is switched off, plain to
// see on the window's near-white.
TEST_F(IoLinkWindow, ReadPinTwoLooksDisabledWhereItCannotBeTicked)
{
    prepare([](IoLinkConfiguration&) {});
    open();
    TextGrid* channels = grid("ACG_IODD");
    // Row 0 is made current so that rows 1 and 3, which are sampled, are not painted as selected.
    channels->setCurrentCell(0, Rows::Channel);
    const QImage picture = channels->viewport()->grab().toImage();
    // Cell coordinates are multiplied by the device pixel ratio to address pixels of the grabbed
    // image.
    const qreal scale = picture.devicePixelRatio();
    const auto inside = [&](int row) {
        const QPoint centre =
            channels->visualRect(channels->gridModel()->index(row, Rows::ReadPin2)).center();
        return QColor(picture.pixel(int(centre.x() * scale), int(centre.y() * scale)));
    };
    // Channels 2 (class B) and 4 (class A), neither of them the current row, both "N".
    const QColor classB = inside(1);
    const QColor classA = inside(3);
    EXPECT_EQ(classA, QColor(Qt::white));
    // Lightness under 225 and red within 8 of blue: darker than the near-white window, and with no
    // colour cast.
    EXPECT_LT(classB.lightness(), 225) << classB.name().toStdString();
    EXPECT_LE(std::abs(classB.red() - classB.blue()), 8) << "grey, not a tint of the window";
}

// Head row and item 2 of record 105 on channel 3. Enable clicked on both must stay N on the head
// and become Y on the item.
TEST_F(IoLinkWindow, EnableStaysOffOnARecordsHeadRowAndChoosesAnItem)
{
    prepare([](IoLinkConfiguration& c) { insert(c, 3, "CheckedVariables.xml"); });
    open();
    selectChannel(3);
    child<QTabWidget>("PageControl1")->setCurrentIndex(1);
    TextGrid* variables = grid("ASG_Var");
    const int head = rowOf(variables, u"105"_s, {});
    const int item = rowOf(variables, u"105"_s, u"2"_s);
    ASSERT_GE(head, 0);
    ASSERT_GE(item, 0);
    clickCell(variables, head, VarColumn::Enable);
    clickCell(variables, item, VarColumn::Enable);
    EXPECT_EQ(variables->cell(head, VarColumn::Enable), u"N"_s);
    EXPECT_EQ(variables->cell(item, VarColumn::Enable), u"Y"_s);
}

// Each case saves its own Read Pin 2 setting, then picks the mode in the grid after opening. The
// options grid must show the rows for that channel class, mode and pin 2. A single empty name
// stands for one blank row, whose Position cannot be edited.
TEST_F(IoLinkWindow, IoOptionRowsFollowThePinFourMode)
{
    const struct {
        const char* name;
        int channel;
        QString mode;
        bool readPin2;
        QStringList names; // column Name of the rows shown
        QStringList access;
        bool editable; // Position of the first row
    } cases[] = {
        {"DIn on class B", 1, u"DIn"_s, false, {u"Pin 4"_s}, {u"Read"_s}, true},
        {"DIn on class A reading pin 2",
         3,
         u"DIn"_s,
         true,
         {u"Pin 2"_s, u"Pin 4"_s},
         {u"Read Only"_s, u"Read"_s},
         true},
        {"DOut on class A", 4, u"DOut"_s, false, {u"Pin 4"_s}, {u"Write"_s}, true},
        {"IO-Link reading pin 2", 3, u"IO-Link"_s, true, {u"Pin 2"_s}, {u"Read Only"_s}, true},
        {"IO-Link without pin 2", 3, u"IO-Link"_s, false, {QString()}, {QString()}, false},
        {"Disable", 4, u"Disable"_s, true, {QString()}, {QString()}, false},
    };
    for (const auto& c : cases) {
        prepare([&c](IoLinkConfiguration& configuration) {
            configuration.setReadPin2(c.channel, c.readPin2);
        });
        open();
        selectChannel(c.channel);
        // The mode as the user chooses it in the channel list.
        choose(grid("ACG_IODD"), c.channel - 1, Rows::Pin4Mode, c.mode);
        TextGrid* options = grid("ACG_IO_Options");
        EXPECT_EQ(column(options, Rows::IoName), c.names) << c.name;
        EXPECT_EQ(column(options, Rows::IoAccess), c.access) << c.name;
        EXPECT_EQ(options->gridModel()->isCellEditable(0, Rows::IoPosition), c.editable) << c.name;
        EXPECT_EQ(options->cell(0, Rows::IoInvert), u"N"_s) << c.name;
        // Hidden so that the next case's open() runs FormShow again over the newly prepared file.
        window->hide();
    }
}

// The condition line saved by changeProcessDataCondition is current at opening. Channel 4's device
// keeps the panel hidden, and channel 3's shows its three lines.
TEST_F(IoLinkWindow, ConditionListShowsOnlyWithSeveralEntries)
{
    prepare([](IoLinkConfiguration& c) {
        insert(c, 3, "ThreeConditions.xml");
        ASSERT_TRUE(c.changeProcessDataCondition(3, 2));
        insert(c, 4, "Word16InThreeEvents.xml");
    });
    open();
    auto* panel = child<QWidget>("P_PD_Condition");
    auto* list = child<QComboBox>("CB_PD_ConditionList");
    selectChannel(4);
    EXPECT_TRUE(panel->isHidden());
    selectChannel(3);
    EXPECT_FALSE(panel->isHidden());
    ASSERT_EQ(list->count(), 3);
    EXPECT_EQ(list->itemText(0), u"Var Name : Operating mode, SubIndex : 0, Value : 0"_s);
    EXPECT_EQ(list->itemText(2), u"V_Elsewhere 2 3"_s);
    EXPECT_EQ(list->currentIndex(), 2);
}

TEST_F(IoLinkWindow, ChoosingAConditionRebuildsTheProcessData)
{
    prepare([](IoLinkConfiguration& c) { insert(c, 3, "ThreeConditions.xml"); });
    open();
    selectChannel(3);
    auto* list = child<QComboBox>("CB_PD_ConditionList");
    TextGrid* in = grid("ACG_ProcessDataIn");
    const QStringList before = column(in, Rows::PdId);
    list->setFocus();
    // End moves the list to its last line, index 2, and the process-data ids of the input grid
    // must change with it.
    QTest::keyClick(list, Qt::Key_End);
    QApplication::processEvents();
    EXPECT_EQ(list->currentIndex(), 2);
    EXPECT_NE(column(in, Rows::PdId), before);
}

// The list reports a choice also when the line chosen is the one shown: the places and the
// scaling the user gave must stay.
TEST_F(IoLinkWindow, ChoosingTheCurrentConditionAgainKeepsTheProcessData)
{
    prepare([](IoLinkConfiguration& c) {
        insert(c, 3, "ThreeConditions.xml");
        ASSERT_TRUE(c.changeProcessDataCondition(3, 2));
        const TProcDataObjValue& first = c.channel(3).ProcDataIn_List->front();
        ASSERT_TRUE(c.setProcessDataText(3, true, first.variableId, first.SubIndex,
                                         IoLinkConfiguration::ProcessDataText::Position, u"9"_s));
        ASSERT_TRUE(c.setProcessDataText(3, true, first.variableId, first.SubIndex,
                                         IoLinkConfiguration::ProcessDataText::Gradient, u"2.5"_s));
    });
    open();
    selectChannel(3);
    auto* list = child<QComboBox>("CB_PD_ConditionList");
    TextGrid* in = grid("ACG_ProcessDataIn");
    ASSERT_EQ(in->cell(0, Rows::PdPosition), u"9"_s);
    // Reports the line already shown as chosen, as reselecting it in the list does. The position 9
    // and gradient 2.5 given in prepare must survive it.
    Q_EMIT list->activated(list->currentIndex());
    QApplication::processEvents();
    EXPECT_EQ(in->cell(0, Rows::PdPosition), u"9"_s);
    EXPECT_EQ(in->cell(0, Rows::Gradient), u"2.5"_s);
    click("Btn_OK");
    EXPECT_FALSE(window->isVisible()) << MessageBox::shownTexts().join(u'\n').toStdString();
    // The saved record carries the user's gradient with an offset of 0.
    EXPECT_TRUE(savedFile().contains(R"(Gradient="2.5" Offset="0")"));
}

// The device defines no variables of its own. Indices 16 and 36 still show with names and a
// default, together with the identity page's name and variants and the transport page.
TEST_F(IoLinkWindow, DeviceWithoutOwnVariablesShowsItsReferenceRows)
{
    prepare([](IoLinkConfiguration& c) { insert(c, 3, "StandardVariablesOnly.xml"); });
    open();
    selectChannel(3);
    TextGrid* variables = grid("ASG_Var");
    EXPECT_EQ(column(variables, VarColumn::Index), (QStringList{u"16"_s, u"36"_s}));
    EXPECT_EQ(column(variables, VarColumn::Id),
              (QStringList{u"V_VendorName"_s, u"V_DeviceStatus"_s}));
    EXPECT_FALSE(variables->cell(0, VarColumn::Name).isEmpty());
    EXPECT_EQ(variables->cell(0, VarColumn::DefaultValue), u"Reference Maker"_s);
    // The identity page with its variants, and the transport page.
    EXPECT_EQ(child<QLabel>("L_DevIde_DevName")->text(), u"Reference Device"_s);
    EXPECT_FALSE(grid("ACG_DevIde_DevVarColl")->isHidden());
    EXPECT_EQ(column(grid("ACG_DevIde_DevVarColl"), 0), (QStringList{u"RM-1"_s, u"RM-2"_s}));
    EXPECT_EQ(child<QLabel>("L_TransLay_SIOSupp")->text(), u"True"_s);
}

// Channel 3 is selected first so that the pages hold a device's data, which selecting channel 4
// must clear. Every grid falls back to one empty row, events to one row with Enable N. Pin 2 and
// pin 4 still show with the saved position 9.
TEST_F(IoLinkWindow, ChannelWithoutDeviceEmptiesThePagesButShowsItsPins)
{
    prepare([](IoLinkConfiguration& c) {
        insert(c, 3, "StandardVariablesOnly.xml");
        c.setPin4Mode(4, u"DIn"_s);
        c.setReadPin2(4, true);
        c.setPinText(4, IoLinkConfiguration::PinText::Pin4_Pos, u"9"_s);
    });
    open();
    selectChannel(3);
    selectChannel(4);
    EXPECT_EQ(grid("ASG_Var")->rowCount(), 1);
    EXPECT_EQ(grid("ASG_Var")->cell(0, VarColumn::Index), QString());
    for (const char* name : {"ACG_ProcessDataIn", "ACG_ProcessDataOut"}) {
        EXPECT_EQ(grid(name)->rowCount(), 1) << name;
        EXPECT_EQ(grid(name)->cell(0, Rows::PdId), QString()) << name;
    }
    EXPECT_EQ(column(grid("ACG_Events"), Rows::EvEnable), QStringList{u"N"_s});
    EXPECT_EQ(child<QLabel>("L_DevIde_DevName")->text(), QString());
    EXPECT_TRUE(grid("ACG_DevIde_DevVarColl")->isHidden());
    EXPECT_EQ(child<QLabel>("L_TransLay_BitRate")->text(), QString());
    TextGrid* options = grid("ACG_IO_Options");
    EXPECT_EQ(column(options, Rows::IoName), (QStringList{u"Pin 2"_s, u"Pin 4"_s}));
    EXPECT_EQ(options->cell(1, Rows::IoPosition), u"9"_s);
}

// Channel 3 has a device but keeps the pin 4 mode prepare gives it, so its row gets a foreground
// colour and text 1760 as its tooltip. Channel 4, set to IO-Link, does not. Choosing IO-Link on
// channel 3 lifts the muting.
TEST_F(IoLinkWindow, UnusedDeviceIsMutedWithAHint)
{
    prepare([](IoLinkConfiguration& c) {
        insert(c, 3, "CheckedVariables.xml");
        insert(c, 4, "CheckedVariables.xml");
        c.setPin4Mode(4, u"IO-Link"_s);
    });
    open();
    const QAbstractItemModel* model = grid("ACG_IODD")->model();
    const auto muted = [model](int row) {
        return model->index(row, Rows::Vendor).data(Qt::ForegroundRole).isValid();
    };
    EXPECT_TRUE(muted(2));
    EXPECT_EQ(model->index(2, Rows::Device).data(Qt::ToolTipRole).toString(), state.text(1760));
    EXPECT_FALSE(muted(3));
    choose(grid("ACG_IODD"), 2, Rows::Pin4Mode, u"IO-Link"_s);
    EXPECT_FALSE(muted(2));
}

TEST_F(IoLinkWindow, CancelAndTheCloseBoxKeepTheFileAsItWas)
{
    prepare([](IoLinkConfiguration& c) { insert(c, 3, "CheckedVariables.xml"); });
    const QByteArray before = savedFile();
    // The same edits on the channel, variable and event pages are closed once with Cancel and once
    // with the close box. Both times the file must keep its bytes from before.
    for (const bool closeBox : {false, true}) {
        open();
        selectChannel(3);
        choose(grid("ACG_IODD"), 2, Rows::Pin4Mode, u"IO-Link"_s);
        typeInto(grid("ACG_IODD"), 2, Rows::TimeOut, u"12"_s);
        typeInto(grid("ASG_Var"), rowOf(grid("ASG_Var"), u"100"_s, {}), VarColumn::Value, u"7"_s);
        typeInto(grid("ACG_Events"), 0, Rows::EvMnemonic, u"m"_s);
        // Checks that the typed time-out really reached the grid, so that the unchanged file
        // proves Cancel discarded it.
        ASSERT_EQ(grid("ACG_IODD")->cell(2, Rows::TimeOut), u"12"_s);
        if (closeBox)
            window->close();
        else
            click("Btn_Cancel");
        EXPECT_FALSE(window->isVisible());
        EXPECT_EQ(savedFile(), before) << (closeBox ? "close box" : "Cancel");
    }
}

// Other channels read the configuration's copy of a file: an insertion replaces it only on OK.
TEST_F(IoLinkWindow, AnInsertionReplacesTheIoddCopyOnlyOnOk)
{
    prepare([](IoLinkConfiguration& c) { insert(c, 3, "CheckedVariables.xml"); });
    // The configuration's copy gets a comment appended, so the test can tell it from the catalog's
    // file.
    const QString copy = state.Conf_Folder + u"/IODD/CheckedVariables.xml"_s;
    const QByteArray older = TestSupport::readFile(copy) + "<!-- an older version -->";
    TestSupport::writeFile(copy, older);
    // Sets up the catalog answer, selects channel 4 and clicks Insert. The assertion ends only
    // this lambda.
    const auto insertIntoChannelFour = [this] {
        chooseInCatalogWhenItOpens(u"CheckedVariables.xml"_s);
        selectChannel(4);
        click("Btn_InsIODD");
        ASSERT_EQ(grid("ACG_IODD")->cell(3, Rows::FileName), u"CheckedVariables.xml"_s);
    };

    open();
    insertIntoChannelFour();
    click("Btn_Cancel");
    EXPECT_EQ(TestSupport::readFile(copy), older);

    open();
    insertIntoChannelFour();
    click("Btn_OK");
    EXPECT_FALSE(window->isVisible()) << MessageBox::lastText().toStdString();
    // After OK the copy equals the catalog's file byte for byte. After Cancel it stayed the older
    // one.
    EXPECT_EQ(TestSupport::readFile(copy),
              TestSupport::readFile(state.IODD_Catalog_Folder + u"/CheckedVariables.xml"_s));
}

// The last page maps both areas: its tab counts the overlaps as the user edits, and a click on
// an item leads to its channel and row.
TEST_F(IoLinkWindow, DataMapFollowsTheEditsAndLeadsToTheItem)
{
    prepare([](IoLinkConfiguration& c) {
        for (const int channel : {3, 4}) {
            insert(c, channel, "Word16InThreeEvents.xml");
            c.setPin4Mode(channel, TChannel_IOLink::IOLink);
        }
    });
    open();
    auto* pages = child<QTabWidget>("PageControl1");
    auto* map = child<TFDataMapPage>("TS_DataMap");
    const int mapPage = pages->indexOf(map);
    EXPECT_EQ(mapPage, pages->count() - 1);
    EXPECT_EQ(pages->tabText(mapPage), u"Data Map"_s);

    // Channel 4's word onto channel 3's.
    selectChannel(3);
    const QString place = grid("ACG_ProcessDataIn")->cell(0, Rows::PdPosition);
    selectChannel(4);
    typeInto(grid("ACG_ProcessDataIn"), 0, Rows::PdPosition, place);
    EXPECT_EQ(pages->tabText(mapPage), u"Data Map (1 overlaps)"_s);

    // Channel 1 and the map page are made current, so the click must change both channel and page.
    selectChannel(1);
    pages->setCurrentIndex(mapPage);
    TFDataMapView* view = map->view();
    const std::vector<DataMap::Item>& items = view->map().area(DataMap::Area::Input).items;
    // The first input item that is an event of channel 4. Its index in items is the index
    // itemRects expects.
    const auto event = std::find_if(items.begin(), items.end(), [](const DataMap::Item& item) {
        return item.channel == 4 && item.kind == DataMap::Kind::Event;
    });
    ASSERT_NE(event, items.end());
    // The click goes to the centre of the item's first rectangle.
    const QRect rect = view->itemRects(DataMap::Area::Input, int(event - items.begin())).front();
    QTest::mouseClick(view, Qt::LeftButton, {}, rect.center());
    EXPECT_EQ(window->selectedChannel(), 4);
    EXPECT_EQ(pages->currentWidget(), child<QWidget>("TS_Events"));
    EXPECT_EQ(grid("ACG_Events")->currentRow(), event->row);
}

// Each case makes an error on channel 3 and then selects channel 1. A refused OK must leave the
// window open and the file unchanged, show exactly one message, and lead back to channel 3, the
// named page, and the row (and the column when given).
TEST_F(IoLinkWindow, FailedOkShowsTheFirstErrorAndLeadsToItsRow)
{
    const struct {
        const char* name;
        std::function<void(IoLinkWindow&)> edit;
        QString error;
        const char* page;
        const char* gridName;
        int row;
        int column = -1; // -1: not looked at
    } cases[] = {
        {"variable value",
         [](IoLinkWindow& t) {
             TextGrid* variables = t.grid("ASG_Var");
             const int row = rowOf(variables, u"100"_s, {});
             // Index 100 is enabled before 256 is typed into its value.
             clickCell(variables, row, VarColumn::Enable);
             typeInto(variables, row, VarColumn::Value, u"256"_s);
         },
         u"Error in Channel #03!! Variable Index 100 and SubIndex  Value Error"_s, "TS_Variables",
         "ASG_Var", 1},
        {"event time-out",
         [](IoLinkWindow& t) { typeInto(t.grid("ACG_Events"), 1, Rows::EvTimeOut, u"x"_s); },
         u"Error in Channel #03!! Event Code 36000, TimeOut must be beetwen 0 and 100000000"_s,
         "TS_Events", "ACG_Events", 1},
        {"process data in leaving its bytes",
         [](IoLinkWindow& t) { choose(t.grid("ACG_ProcessDataIn"), 0, Rows::PdStartBit, u"3"_s); },
         u"Error in Channel #03!! ProcessData In Index PdIn and SubIndex  Start Bit must be a "
         "valid value [0..0]: its 16 bits must lie within its 2 byte(s) from Position"_s,
         "TS_ProcessData", "ACG_ProcessDataIn", 0, Rows::PdStartBit},
    };
    for (const auto& c : cases) {
        prepare([](IoLinkConfiguration& configuration) {
            insert(configuration, 3, "CheckedVariables.xml");
            configuration.setPin4Mode(3, u"IO-Link"_s);
        });
        const QByteArray before = savedFile();
        open();
        selectChannel(3);
        c.edit(*this);
        selectChannel(1);
        // Messages shown while opening are cleared, so only what OK shows is compared.
        MessageBox::clearShown();
        click("Btn_OK");
        EXPECT_TRUE(window->isVisible()) << c.name;
        EXPECT_EQ(MessageBox::shownTexts(), QStringList{c.error}) << c.name;
        EXPECT_EQ(savedFile(), before) << c.name;
        EXPECT_EQ(window->selectedChannel(), 3) << c.name;
        EXPECT_EQ(grid("ACG_IODD")->currentRow(), 2) << c.name;
        EXPECT_EQ(child<QTabWidget>("PageControl1")->currentWidget()->objectName(),
                  QString::fromLatin1(c.page))
            << c.name;
        TextGrid* target = grid(c.gridName);
        // For the variables grid the row is looked up by index 100 again, and the case's row
        // number is not used.
        const int expectedRow =
            c.gridName == std::string_view("ASG_Var") ? rowOf(target, u"100"_s, {}) : c.row;
        EXPECT_EQ(target->currentRow(), expectedRow) << c.name;
        if (c.column >= 0) {
            EXPECT_EQ(target->currentColumn(), c.column) << c.name;
        }
        window->hide();
    }
}

// Read-only record 107 is enabled with its hidden Position set to 100. OK shows one warning, still
// saves and closes, and writes the record with that position.
TEST_F(IoLinkWindow, OkWithAWarningSavesAndCloses)
{
    prepare([](IoLinkConfiguration& c) {
        insert(c, 3, "CheckedVariables.xml");
        c.setPin4Mode(3, u"IO-Link"_s);
    });
    open();
    selectChannel(3);
    TextGrid* variables = grid("ASG_Var");
    const int row = rowOf(variables, u"107"_s, {}); // read only: no value needed
    clickCell(variables, row, VarColumn::Enable);
    // The place columns are hidden from view; the program writes it as the hidden cell holds it.
    variables->setCell(row, VarColumn::Position, u"100"_s);
    click("Btn_OK");
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(MessageBox::shownTexts(),
              QStringList{u"Warning in Channel #03!! Position of Variable Index 107 and SubIndex  "
                          u"must be a valid value, should be major of 512"_s});
    EXPECT_TRUE(
        savedFile().contains(R"(Enable="True" Index="107" SubIndex="" Value="" Position="100")"));
}

TEST_F(IoLinkWindow, ExtraChannelsAreToldOnOpeningAndRemovedOnlyWhenConfirmed)
{
    // The file is prepared for the eight-A layout with channel 6 set, while ParGen names the
    // four-channel variant, so channel 6 is extra. Opening tells it once. At OK, No keeps the
    // window and the file, and Yes saves without channel 6's DIn.
    prepare([](IoLinkConfiguration& c) { c.setPin4Mode(6, u"DIn"_s); }, u"GW40512-A1-8A"_s);
    const QByteArray before = savedFile();
    open();
    ASSERT_EQ(MessageBox::shownTexts().size(), 1);
    EXPECT_TRUE(MessageBox::shownTexts().constFirst().contains(u"#06"_s));
    MessageBox::clearShown();
    MessageBox::setNextAnswer(MessageBox::Answer::No);
    click("Btn_OK");
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(savedFile(), before);
    MessageBox::setNextAnswer(MessageBox::Answer::Yes);
    click("Btn_OK");
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(savedFile().contains("DIn"));
}

TEST_F(IoLinkWindow, RowsTheIoddDoesNotDefineAreToldOnOpeningAndRemovedOnlyWhenConfirmed)
{
    prepare([](IoLinkConfiguration& c) {
        insert(c, 3, "Word16InThreeEvents.xml");
        c.setPin4Mode(3, u"IO-Link"_s);
    });
    // A 64-bit record at position 60000 is added after saving, so the device file does not define
    // it. The edited bytes are written back and stay the reference for the unchanged-file check.
    QByteArray before = savedFile();
    before.replace("</ProcessDataIn>",
                   R"(<PD_Record Position="60000" BitLength="64"/></ProcessDataIn>)");
    TestSupport::writeFile(state.File_IOLink_SetAccess, before);
    open();
    ASSERT_EQ(MessageBox::shownTexts().size(), 1);
    EXPECT_TRUE(MessageBox::shownTexts().constFirst().startsWith(
        u"Warning in Channel #03!! 1 rows of the file are not defined by the IODD file "
        u"Word16InThreeEvents.xml, the first Process Data In, row 2"_s))
        << MessageBox::shownTexts().constFirst().toStdString();
    MessageBox::clearShown();
    MessageBox::setNextAnswer(MessageBox::Answer::No);
    click("Btn_OK");
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(savedFile(), before);
    MessageBox::setNextAnswer(MessageBox::Answer::Yes);
    click("Btn_OK");
    EXPECT_FALSE(window->isVisible()) << MessageBox::shownTexts().join(u'\n').toStdString();
    EXPECT_FALSE(savedFile().contains("60000"));
}

TEST_F(IoLinkWindow, DoubleClickInsertsTheDeviceChosenInTheCatalog)
{
    prepare([](IoLinkConfiguration&) {});
    open();
    TextGrid* channels = grid("ACG_IODD");
    chooseInCatalogWhenItOpens(u"Word16InThreeEvents.xml"_s);
    // A click and then a double click on channel 4's Vendor cell. The catalog answer is set up
    // before them.
    const QPoint cell = centre(channels, 3, Rows::Vendor);
    QTest::mouseClick(channels->viewport(), Qt::LeftButton, {}, cell);
    QTest::mouseDClick(channels->viewport(), Qt::LeftButton, {}, cell);
    QApplication::processEvents();
    EXPECT_EQ(channels->cell(3, Rows::FileName), u"Word16InThreeEvents.xml"_s);
    EXPECT_EQ(window->selectedChannel(), 4);
    // The inserted device is shown at once: channel 4 is selected and its three events are listed.
    EXPECT_EQ(grid("ACG_Events")->rowCount(), 3);

    // Delete asks; Cancel keeps the device, Yes removes it.
    MessageBox::setNextAnswer(MessageBox::Answer::Cancel);
    click("Btn_DelIODD");
    EXPECT_EQ(channels->cell(3, Rows::FileName), u"Word16InThreeEvents.xml"_s);
    EXPECT_EQ(MessageBox::lastText(), state.text(1243));
    MessageBox::setNextAnswer(MessageBox::Answer::Yes);
    click("Btn_DelIODD");
    EXPECT_EQ(channels->cell(3, Rows::FileName), QString());
    // With the device gone, the events grid falls back to one row with Enable N.
    EXPECT_EQ(column(grid("ACG_Events"), Rows::EvEnable), QStringList{u"N"_s});
}

// Ctrl+I and Ctrl+Delete press Insert and Delete, and the hints name the keys; OK and Cancel
// have no key of their own and their hints stay as they were.
TEST_F(IoLinkWindow, KeysInsertAndDeleteTheDeviceAndTheHintsNameThem)
{
    prepare([](IoLinkConfiguration&) {});
    open();
    const struct {
        const char* button;
        int hint;
        QString key;
    } hints[] = {{"Btn_OK", 1206, {}},
                 {"Btn_Cancel", 1207, {}},
                 {"Btn_InsIODD", 1208, u" (Ctrl+I)"_s},
                 {"Btn_DelIODD", 1209, u" (Ctrl+Del)"_s}};
    // OK and Cancel show texts 1206 and 1207 unchanged. Insert and Delete add their key in
    // brackets after texts 1208 and 1209.
    for (const auto& h : hints)
        EXPECT_EQ(child<QPushButton>(h.button)->toolTip(), state.text(h.hint) + h.key) << h.button;

    // Spies on the button's clicked signal, makes the window active so that the shortcut is
    // delivered, and sends Ctrl plus the key to the focus widget. wait fails after its default
    // timeout if the button is never clicked.
    const auto press = [this](const char* button, Qt::Key key) {
        QSignalSpy clicked(child<QPushButton>(button), &QAbstractButton::clicked);
        QApplication::setActiveWindow(window.get());
        QTest::keyClick(QApplication::focusWidget(), key, Qt::ControlModifier);
        EXPECT_TRUE(clicked.wait()) << button;
    };
    TextGrid* channels = grid("ACG_IODD");
    chooseInCatalogWhenItOpens(u"Word16InThreeEvents.xml"_s);
    selectChannel(4);
    press("Btn_InsIODD", Qt::Key_I);
    EXPECT_EQ(channels->cell(3, Rows::FileName), u"Word16InThreeEvents.xml"_s);

    MessageBox::setNextAnswer(MessageBox::Answer::Yes);
    press("Btn_DelIODD", Qt::Key_Delete);
    EXPECT_EQ(MessageBox::lastText(), state.text(1243));
    EXPECT_EQ(channels->cell(3, Rows::FileName), QString());
}

// The identity page shows the device's symbol and its maker's logo, bounded in size, from the
// pictures beside the configuration's copy, or from the catalog for a device inserted and not yet
// saved; a missing or unreadable picture shows nothing and nothing is told.
TEST_F(IoLinkWindow, IdentityPageShowsTheDeviceSymbolAndVendorLogo)
{
    // Puts a vendor logo and one device variant naming symbol.png and icon.png in front of the
    // test device's DeviceName element.
    QByteArray device =
        TestSupport::readFile(TestSupport::dataPath(u"iolink/CheckedVariables.xml"_s));
    device.replace("<DeviceName textId=\"T_Device\"/>",
                   "<VendorLogo name=\"logo.png\"/><DeviceName textId=\"T_Device\"/>"
                   "<DeviceVariantCollection><DeviceVariant productId=\"P1\" "
                   "deviceSymbol=\"symbol.png\" deviceIcon=\"icon.png\"/>"
                   "</DeviceVariantCollection>");
    const QString catalog = state.IODD_Catalog_Folder + u'/';
    TestSupport::writeFile(catalog + u"Pictured.xml"_s, device);
    const auto writePicture = [](const QString& path, int width, int height) {
        QImage picture(width, height, QImage::Format_RGB32);
        picture.fill(Qt::darkYellow);
        ASSERT_TRUE(picture.save(path, "PNG"));
    };
    const auto shown = [this] {
        QList<QSize> sizes;
        for (const char* name : {"L_DevIde_DevSymbol", "L_DevIde_VenLogo"}) {
            const QPixmap picture = child<QLabel>(name)->pixmap();
            sizes.append(picture.isNull() ? QSize() : picture.deviceIndependentSize().toSize());
        }
        return sizes;
    };
    // The 40 by 30 symbol shows at its own size. The 300 by 150 logo is scaled down to 120 by 60,
    // keeping its 2:1 shape.
    const QList<QSize> both{QSize(40, 30), QSize(120, 60)};
    const QList<QSize> none{QSize(), QSize()};

    enum class Pictures { Good, GarbageAndMissing };
    const struct {
        const char* name;
        Pictures pictures;
        bool saved; // false: inserted in the window and not saved
        QList<QSize> sizes;
    } cases[] = {
        {"saved", Pictures::Good, true, both},
        {"saved, unreadable and missing", Pictures::GarbageAndMissing, true, none},
        {"inserted", Pictures::Good, false, both},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The configuration's device copies and the catalog logo are removed first, so no picture
        // left by an earlier case can be shown.
        QDir(state.Conf_Folder + u"/IODD"_s).removeRecursively();
        QFile::remove(catalog + u"logo.png"_s);
        if (c.pictures == Pictures::Good) {
            writePicture(catalog + u"symbol.png"_s, 40, 30);
            writePicture(catalog + u"logo.png"_s, 300, 150);
        } else {
            // A symbol file that cannot be read as a picture, and no logo file.
            TestSupport::writeFile(catalog + u"symbol.png"_s, "\x89PNG and nothing more");
        }
        prepare([&c](IoLinkConfiguration& configuration) {
            if (c.saved)
                insert(configuration, 3, "Pictured.xml");
        });
        if (c.saved) // what is shown must come from beside the copy
            QFile::remove(catalog + u"symbol.png"_s);
        MessageBox::clearShown();
        open();
        // An inserted device has no copy yet, so its pictures come from the catalog.
        if (!c.saved) {
            chooseInCatalogWhenItOpens(u"Pictured.xml"_s);
            selectChannel(3);
            click("Btn_InsIODD");
            ASSERT_EQ(grid("ACG_IODD")->cell(2, Rows::FileName), u"Pictured.xml"_s);
        }
        selectChannel(3);
        EXPECT_EQ(shown(), c.sizes);
        // Neither a bad nor a missing picture may cause a message.
        EXPECT_EQ(MessageBox::shownTexts(), QStringList());
        selectChannel(1);
        EXPECT_EQ(shown(), none) << "a channel without a device";
        window->hide();
    }
}

// A language whose tab texts are longer than the English ones, picked while the window is closed:
// at the next opening every tab bar shows all its tabs whole.
TEST_F(IoLinkWindow, TabBarsShowWholeTabsAfterALanguageChange)
{
    prepare([](IoLinkConfiguration& configuration) {
        insert(configuration, 1, "ThreeConditions.xml");
        configuration.setPin4Mode(1, u"IO-Link"_s);
    });
    // Each page is shown once before the language change, so that every tab bar has been laid out
    // with the English texts.
    auto* pages = child<QTabWidget>("PageControl1");
    for (int page = 0; page < pages->count(); ++page) {
        open();
        pages->setCurrentIndex(page);
        QApplication::processEvents();
        window->hide();
    }
    const QString language = dir.filePath(u"Long.lng"_s);
    // Replaces three tab texts with longer ones.
    TestSupport::writeFile(language, "STR1248 = Prozessdaten und mehr\r\n"
                                     "STR1249 = Prozessdaten Eingang des Geraets\r\n"
                                     "STR1250 = Prozessdaten Ausgang des Geraets\r\n");
    // The texts are read and the window is told while it is hidden. The next open must lay the
    // bars out for them.
    state.Texts.Read_Language_File(language);
    window->Set_Lang();
    open();
    // Painted as laid out afresh: a bar whose layout stayed that of the old texts paints them cut.
    for (QTabBar* bar : window->findChildren<QTabBar*>()) {
        const QImage shown = bar->grab().toImage();
        // Setting the icon size to its own value makes the bar lay itself out again. The grab
        // after it must equal the grab before, which holds only if the bar was already laid out
        // for the new texts.
        bar->setIconSize(bar->iconSize());
        EXPECT_TRUE(bar->grab().toImage() == shown) << bar->parent()->objectName().toStdString();
    }
}

// --- Undo and redo -------------------------------------------------------------------------

class IoLinkUndo : public IoLinkWindow {
public:
    // A device on every kind of page: three conditions on channel 1; variables on 3, whose pin 4
    // is read; process data and events on 4, its word moved away so that packing has work.
    void prepareDevices()
    {
        prepare([](IoLinkConfiguration& c) {
            insert(c, 1, "ThreeConditions.xml");
            insert(c, 3, "CheckedVariables.xml");
            c.setPin4Mode(3, TChannel_IOLink::DIn);
            ASSERT_TRUE(c.setVariableFlag(3, u"100"_s, {},
                                          IoLinkConfiguration::VariableFlag::Enable, true));
            insert(c, 4, "Word16InThreeEvents.xml");
            c.setPin4Mode(4, TChannel_IOLink::IOLink);
            const TProcDataObjValue& word = c.channel(4).ProcDataIn_List->front();
            ASSERT_TRUE(c.setProcessDataText(4, true, word.variableId, word.SubIndex,
                                             IoLinkConfiguration::ProcessDataText::Position,
                                             u"40"_s));
        });
    }

    // The window's single WindowUndo child. Its QUndoStack holds the steps the tests count and
    // walk.
    WindowUndo& undo() const { return *window->findChild<WindowUndo*>(); }
    QUndoStack& steps() const { return undo().stack(); }

    void showPage(const char* name)
    {
        child<QTabWidget>("PageControl1")->setCurrentWidget(child<QWidget>(name));
    }

    // Setting the index alone is not a choice. The activated signal stands for the user's pick, as
    // in the condition tests above.
    void chooseCondition(int line)
    {
        auto* list = child<QComboBox>("CB_PD_ConditionList");
        list->setCurrentIndex(line);
        Q_EMIT list->activated(line);
        QApplication::processEvents();
    }

    // Packing asks first, so the Yes is queued before the click.
    void packPlaces()
    {
        showPage("TS_DataMap");
        MessageBox::setNextAnswer(MessageBox::Answer::Yes);
        click("Btn_PackPlaces");
    }

    void insertDevice(int channel, const QString& fileName)
    {
        selectChannel(channel);
        chooseInCatalogWhenItOpens(fileName);
        click("Btn_InsIODD");
    }

    void typeVariable(const QString& value)
    {
        selectChannel(3);
        showPage("TS_Variables");
        typeInto(grid("ASG_Var"), rowOf(grid("ASG_Var"), u"100"_s, {}), VarColumn::Value, value);
    }

    void typeEventTimeOut(int row, const QString& value)
    {
        selectChannel(4);
        showPage("TS_Events");
        typeInto(grid("ACG_Events"), row, Rows::EvTimeOut, value);
    }
};

// Each kind of change is one step named for it; undo gives back the bytes OK would have saved
// before it, redo those after it.
TEST_F(IoLinkUndo, EveryKindOfChangeIsOneStepThatUndoAndRedoTakeBackAndForth)
{
    const struct {
        const char* name;
        std::function<void(IoLinkUndo&)> edit;
        QString step;
    } cases[] = {
        {"variable value typed", [](IoLinkUndo& t) { t.typeVariable(u"123"_s); },
         u"change Value in row 2 of channel 3"_s},
        {"variable enabled",
         [](IoLinkUndo& t) {
             t.selectChannel(3);
             t.showPage("TS_Variables");
             clickCell(t.grid("ASG_Var"), rowOf(t.grid("ASG_Var"), u"103"_s, {}),
                       VarColumn::Enable);
         },
         u"change Enable in row 5 of channel 3"_s},
        {"process data scaled",
         [](IoLinkUndo& t) {
             t.selectChannel(4);
             typeInto(t.grid("ACG_ProcessDataIn"), 0, Rows::Gradient, u"2.5"_s);
         },
         u"change Gradient in row 1 of channel 4"_s},
        {"pin 4 mode chosen",
         [](IoLinkUndo& t) { choose(t.grid("ACG_IODD"), 1, Rows::Pin4Mode, u"DOut"_s); },
         u"change Pin 4 Mode of channel 2"_s},
        {"read pin 2 ticked",
         [](IoLinkUndo& t) { clickCell(t.grid("ACG_IODD"), 2, Rows::ReadPin2); },
         u"change Read Pin 2 of channel 3"_s},
        {"time-out typed",
         [](IoLinkUndo& t) { typeInto(t.grid("ACG_IODD"), 1, Rows::TimeOut, u"250"_s); },
         u"change TimeOut (s) of channel 2"_s},
        {"pin option typed",
         [](IoLinkUndo& t) {
             t.selectChannel(3);
             t.showPage("TS_IO_Options");
             typeInto(t.grid("ACG_IO_Options"), 0, Rows::IoPosition, u"30"_s);
         },
         u"change Position in row 1 of channel 3"_s},
        {"event time-out typed", [](IoLinkUndo& t) { t.typeEventTimeOut(1, u"500"_s); },
         u"change TimeOut in row 2 of channel 4"_s},
        {"event enabled",
         [](IoLinkUndo& t) {
             t.selectChannel(4);
             t.showPage("TS_Events");
             clickCell(t.grid("ACG_Events"), 2, Rows::EvEnable);
         },
         u"change Enable in row 3 of channel 4"_s},
        {"device inserted", [](IoLinkUndo& t) { t.insertDevice(2, u"NineEvents.xml"_s); },
         u"insert device NineEvents.xml on channel 2"_s},
        {"device replaced", [](IoLinkUndo& t) { t.insertDevice(4, u"EightEvents.xml"_s); },
         u"replace device Word16InThreeEvents.xml with EightEvents.xml on channel 4"_s},
        {"device deleted",
         [](IoLinkUndo& t) {
             t.selectChannel(3);
             MessageBox::setNextAnswer(MessageBox::Answer::Yes);
             t.click("Btn_DelIODD");
         },
         u"delete device CheckedVariables.xml on channel 3"_s},
        {"condition chosen",
         [](IoLinkUndo& t) {
             t.selectChannel(1);
             t.chooseCondition(2);
         },
         u"choose process data condition V_Elsewhere 2 3 on channel 1"_s},
        {"places packed", [](IoLinkUndo& t) { t.packPlaces(); }, u"pack places"_s},
    };
    prepareDevices();
    for (const auto& c : cases) {
        open();
        // fileBytes gives the bytes OK would save, without saving them.
        const QByteArray before = window->fileBytes();
        const QStringList files = column(grid("ACG_IODD"), Rows::FileName);
        c.edit(*this);
        const QByteArray after = window->fileBytes();
        // An edit that changed nothing would make the undo check pass trivially, so the bytes must
        // differ.
        ASSERT_NE(after, before) << c.name;
        ASSERT_EQ(steps().count(), 1) << c.name;
        EXPECT_EQ(steps().undoText().toStdString(), c.step.toStdString()) << c.name;
        // The hint names the step, then the key.
        EXPECT_TRUE(child<QPushButton>("Btn_Undo")->toolTip().startsWith(u"Undo: "_s + c.step))
            << c.name;

        click("Btn_Undo");
        EXPECT_EQ(window->fileBytes(), before) << c.name;
        EXPECT_EQ(column(grid("ACG_IODD"), Rows::FileName), files) << c.name;
        click("Btn_Redo");
        EXPECT_EQ(window->fileBytes(), after) << c.name;
        window->hide();
    }
}

// Undo leads to where the change was made and shows it there, with the data map as it was; the
// keys act while no cell editor is open.
TEST_F(IoLinkUndo, UndoShowsTheChannelPageAndCellOfTheChange)
{
    prepareDevices();
    open();
    auto* pages = child<QTabWidget>("PageControl1");
    auto* map = child<TFDataMapPage>("TS_DataMap");
    const QString caption = map->caption();
    selectChannel(3);
    const QString place = grid("ACG_ProcessDataIn")->cell(0, Rows::PdPosition);
    selectChannel(4);
    // Typing channel 3's position into channel 4, or 0 when it is empty, is one step that also
    // changes the data map's caption.
    typeInto(grid("ACG_ProcessDataIn"), 0, Rows::PdPosition, place.isEmpty() ? u"0"_s : place);
    typeEventTimeOut(2, u"77"_s);
    ASSERT_EQ(steps().count(), 2);

    selectChannel(1);
    showPage("TS_DevIde");
    // Ctrl+Z sent to the channels grid with no editor open undoes the last step, the event
    // time-out. It leads to channel 4, the events page, and row 2 of the TimeOut column.
    QTest::keyClick(grid("ACG_IODD"), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(window->selectedChannel(), 4);
    EXPECT_EQ(pages->currentWidget(), child<QWidget>("TS_Events"));
    EXPECT_EQ(grid("ACG_Events")->currentRow(), 2);
    EXPECT_EQ(grid("ACG_Events")->currentColumn(), int(Rows::EvTimeOut));
    EXPECT_NE(grid("ACG_Events")->cell(2, Rows::EvTimeOut), u"77"_s);

    // The second Ctrl+Z goes to whatever widget the first left with focus. It brings back the 40
    // that prepareDevices set, with the map caption as it was at opening.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(pages->currentWidget(), child<QWidget>("TS_ProcessData"));
    EXPECT_EQ(grid("ACG_ProcessDataIn")->cell(0, Rows::PdPosition), u"40"_s);
    EXPECT_EQ(map->caption(), caption);

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(grid("ACG_ProcessDataIn")->cell(0, Rows::PdPosition),
              place.isEmpty() ? u"0"_s : place);
    // One of the two undone steps is redone, so the stack index is 1.
    EXPECT_EQ(steps().index(), 1);
}

// While a cell editor is open, Ctrl+Z is the editor's own: the window's steps stay as they are.
TEST_F(IoLinkUndo, CtrlZInAnOpenCellIsTheEditorsOwnUndo)
{
    prepareDevices();
    open();
    typeInto(grid("ACG_IODD"), 1, Rows::TimeOut, u"9"_s);
    ASSERT_EQ(steps().count(), 1);
    TextGrid* channels = grid("ACG_IODD");
    channels->setCurrentCell(1, Rows::TimeOut);
    channels->setFocus();
    QTest::keyClick(channels, Qt::Key_F2);
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    QTest::keyClick(editor, Qt::Key_End);
    QTest::keyClicks(editor, u"12"_s);
    // With the editor open, Ctrl+Z reverts only the typed 12. The window's stack index stays at 1
    // and the cell keeps 9.
    QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(editor->text(), u"9"_s);
    EXPECT_EQ(steps().index(), 1);
    EXPECT_EQ(channels->cell(1, Rows::TimeOut), u"9"_s);
}

// Rows dropped by an OK that the check then refuses are one step: undo brings them back.
TEST_F(IoLinkUndo, RowsDroppedByARefusedOkComeBackWithUndo)
{
    // One step comes from the bad event time-out. OK then drops the undefined 60000 record after
    // its Yes and is refused for the time-out, and the drop stays as a second step.
    prepare([](IoLinkConfiguration& c) {
        insert(c, 4, "Word16InThreeEvents.xml");
        c.setPin4Mode(4, TChannel_IOLink::IOLink);
    });
    QByteArray file = savedFile();
    file.replace("</ProcessDataIn>",
                 R"(<PD_Record Position="60000" BitLength="64"/></ProcessDataIn>)");
    TestSupport::writeFile(state.File_IOLink_SetAccess, file);
    open();
    const QByteArray opening = window->fileBytes();
    typeEventTimeOut(1, u"x"_s);
    MessageBox::setNextAnswer(MessageBox::Answer::Yes);
    click("Btn_OK");
    ASSERT_TRUE(window->isVisible());
    ASSERT_EQ(steps().count(), 2);
    EXPECT_EQ(steps().undoText(), u"drop the rows the devices do not define"_s);
    EXPECT_FALSE(window->fileBytes().contains("60000"));
    click("Btn_Undo");
    EXPECT_TRUE(window->fileBytes().contains("60000"));
    click("Btn_Undo");
    EXPECT_EQ(window->fileBytes(), opening);
}

// Fifty changes of every cheap kind, drawn by a fixed seed, undone one by one give back the
// opening bytes, and redone the bytes of the end.
TEST_F(IoLinkUndo, FiftyRandomStepsUndoneGiveTheOpeningBytes)
{
    prepareDevices();
    open();
    const QByteArray opening = window->fileBytes();
    // Seed 38 fixes every draw, so the same fifty edits with the same values run each time.
    QRandomGenerator random(38);
    const auto number = [&random](int bound) { return QString::number(random.bounded(bound)); };
    const QStringList modes = Rows::pin4Modes();
    const std::function<void()> edits[] = {
        [&] { typeInto(grid("ACG_IODD"), random.bounded(4), Rows::TimeOut, number(1000)); },
        [&] {
            choose(grid("ACG_IODD"), random.bounded(4), Rows::Pin4Mode,
                   modes[random.bounded(int(modes.size()))]);
        },
        [&] { clickCell(grid("ACG_IODD"), 2 + random.bounded(2), Rows::ReadPin2); },
        [&] { typeVariable(number(256)); },
        [&] { typeEventTimeOut(random.bounded(3), number(100000)); },
        [&] {
            selectChannel(1);
            chooseCondition(random.bounded(3));
        },
        [&] {
            selectChannel(4);
            typeInto(grid("ACG_ProcessDataIn"), 0, Rows::PdPosition, number(60));
        },
        [&] { packPlaces(); },
    };
    for (int i = 0; i < 50; ++i)
        edits[random.bounded(int(std::size(edits)))]();
    const QByteArray end = window->fileBytes();
    ASSERT_NE(end, opening);
    // The fifty edits need not each leave a step, so only more than 20 are asked for.
    ASSERT_GT(steps().count(), 20);

    // Undo and redo are driven on the stack directly, not through the buttons.
    while (steps().canUndo())
        steps().undo();
    EXPECT_EQ(window->fileBytes(), opening);
    while (steps().canRedo())
        steps().redo();
    EXPECT_EQ(window->fileBytes(), end);
}

// A refused OK keeps every step; the next opening starts with none.
TEST_F(IoLinkUndo, RefusedOkKeepsTheStepsAndTheNextOpeningStartsWithoutAny)
{
    prepareDevices();
    open();
    const QByteArray opening = window->fileBytes();
    typeInto(grid("ACG_IODD"), 1, Rows::TimeOut, u"9"_s);
    typeEventTimeOut(1, u"x"_s);
    click("Btn_OK");
    ASSERT_TRUE(window->isVisible());
    EXPECT_EQ(steps().count(), 2);
    click("Btn_Undo");
    click("Btn_Undo");
    EXPECT_EQ(window->fileBytes(), opening);

    click("Btn_Redo");
    window->hide();
    open();
    EXPECT_EQ(steps().count(), 0);
    EXPECT_FALSE(child<QPushButton>("Btn_Undo")->isEnabled());
    EXPECT_FALSE(child<QPushButton>("Btn_Redo")->isEnabled());
}

} // namespace
