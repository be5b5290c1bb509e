// Every word a window shows comes from the text table, or for Qt's own dialogs from Qt's
// translation of the language's locale: walked in a language whose every entry is marked, each
// window shows nothing unmarked but data (names, numbers, codes).
#include "iodd/TFIOLink_IODD_Catalog.h"
#include "iolink/IoLinkConfiguration.h"
#include "iolink/TFIO_Link_Set_Access.h"
#include "mqtt/TFMQTT_Set_Topic.h"
#include "mqtt/TFTopicTemplate.h"
#include "parameters/TFParGen.h"
#include "shell/ConfiguredWindowsFixture.h"
#include "shell/Settings.h"
#include "shell/TFFabricoreFirmWare.h"
#include "shell/TFNew_Project.h"
#include "shell/TFOpenConf.h"
#include "shell/TFSoftOptions.h"
#include "support/TestSupport.h"
#include "texts/DefaultTexts.h"
#include "texts/LanguageFile.h"
#include "update/TFBoot.h"
#include "widgets/CategoryPanel.h"
#include "widgets/MessageBox.h"
#include "widgets/TextGrid.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTabBar>
#include <QTest>
#include <QTextDocument>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

const QString Open = u"[["_s;

// Controls that show data, never words of the tool: the product's code, the configuration's
// name, the language names (file names), the variant codes, the configurations, and what the
// IODD of a device says (its conditions, identity and transport layer).
const QStringList dataControls{
    u"L_SW_Code"_s,
    u"L_Name_Conf_L2"_s,
    u"L_L1"_s,
    u"L_L2"_s,
    u"L_L3"_s,
    u"L_L4"_s,
    u"L_L5"_s,
    u"L_L6"_s,
    u"CB_IOLink_SelectDevice"_s,
    u"CB_PD_ConditionList"_s,
    u"ListBox1"_s,
    u"L_DevIde_VenID"_s,
    u"L_DevIde_VenName"_s,
    u"L_DevIde_DevID"_s,
    u"L_DevIde_VenText"_s,
    u"L_DevIde_VenURL"_s,
    u"L_DevIde_DevName"_s,
    u"L_DevIde_DevFam"_s,
    u"L_TransLay_BitRate"_s,
    u"L_TransLay_MinCycleTime"_s,
    u"L_TransLay_SIOSupp"_s,
    u"L_TransLay_MSequence"_s,
};

// A text made of digits, dots, blanks and signs only is a number or an address.
bool isWordless(const QString& text)
{
    return std::none_of(text.begin(), text.end(), [](QChar c) { return c.isLetter(); });
}

class PseudoLanguage : public ConfiguredWindowsFixture {
protected:
    void SetUp() override
    {
        ConfiguredWindowsFixture::SetUp();
        // The devices of the IO-Link step: one with three process-data conditions in IO-Link
        // mode, and a class A channel reading both its pins.
        TestSupport::copyTestDevices(state.IODD_Catalog_Folder, state.IOLink_StaDef_Folder);
        ParameterSet parameters = ParGenFile::read(state.File_ParGen);
        parameters.setValue(ParameterKey::IOLink_SelectDevice, u"GW40512-A1-2A-2B"_s);
        ParGenFile::write(parameters, state.File_ParGen);
        IoLinkConfiguration configuration(
            PortLayout::fromVariantCode(u"GW40512-A1-2A-2B"_s),
            {state.Conf_Folder, state.IODD_Catalog_Folder, state.IOLink_StaDef_Folder});
        ASSERT_EQ(configuration.Insert_IODD_File(1, u"ThreeConditions.xml"_s),
                  IoLinkConfiguration::InsertResult::Inserted);
        configuration.setPin4Mode(1, u"IO-Link"_s);
        configuration.setPin4Mode(3, u"DIn"_s);
        ASSERT_TRUE(configuration.setReadPin2(3, true));
        configuration.Add_Name_to_Configuration();
        configuration.Save_Configuration(state.File_IOLink_SetAccess);

        // Every entry that has a text, marked.
        QString file = u"LOCALE = de\r\n"_s;
        for (const DefaultTexts::Entry& entry : DefaultTexts::entries()) {
            const QString text = QString::fromUtf8(entry.text);
            if (text != u" ")
                file += LanguageFile::entryLine(entry.number, Open + text + u"]]"_s) + u"\r\n"_s;
        }
        TestSupport::writeFile(state.Language_Folder + u"/Pseudo.lng"_s, file.toUtf8());
        startWith(u"English"_s);
    }

    // The settings the main window starts from: the configuration open, in this language.
    void startWith(const QString& language)
    {
        state.Conf_Name = u"Line 4"_s;
        state.Language_Name = language;
        Settings::Save_Setting(state);
    }

    // Chosen as the options window chooses a language.
    void choosePseudo(TFFabricoreFirmWare& main)
    {
        state.Language_Name = u"Pseudo"_s;
        state.Texts.Load_Language(state.Language_Folder, state.Language_Name);
        main.Change_Language();
    }

    // Shown unless hidden itself or inside a hidden widget; the pages of a tab widget other than
    // the current one count as shown, as a click on their tab shows them.
    static bool isShown(const QWidget* widget, const QWidget* window)
    {
        for (const QWidget* w = widget; w && w != window; w = w->parentWidget()) {
            if (w->isHidden() && !qobject_cast<const QStackedWidget*>(w->parentWidget()))
                return false;
        }
        return true;
    }

    // The words of the window that lack the mark, one "control: text" a line; `fixed` names the
    // controls that show the product's own fixed texts.
    static std::string unmarked(QWidget* window, const QStringList& fixed = {})
    {
        QStringList found;
        const auto check = [&found](const QObject* owner, QString text) {
            if (Qt::mightBeRichText(text)) {
                QTextDocument document;
                document.setHtml(text);
                text = document.toPlainText();
            }
            if (!isWordless(text) && !text.contains(Open))
                found << owner->objectName() + u": "_s + text;
        };
        if (!fixed.contains(window->objectName()))
            check(window, window->windowTitle());
        for (QWidget* widget : window->findChildren<QWidget*>()) {
            if (!isShown(widget, window) || dataControls.contains(widget->objectName()) ||
                fixed.contains(widget->objectName()))
                continue;
            if (!widget->toolTip().isEmpty())
                check(widget, widget->toolTip());
            if (auto* label = qobject_cast<QLabel*>(widget))
                check(label, label->text());
            else if (auto* button = qobject_cast<QAbstractButton*>(widget))
                check(button, button->text());
            else if (auto* box = qobject_cast<QGroupBox*>(widget))
                check(box, box->title());
            else if (auto* panel = qobject_cast<CategoryPanel*>(widget))
                check(panel, panel->caption());
            else if (auto* edit = qobject_cast<QLineEdit*>(widget))
                check(edit, edit->placeholderText());
            else if (auto* bar = qobject_cast<QTabBar*>(widget)) {
                for (int tab = 0; tab < bar->count(); ++tab)
                    check(bar->parentWidget(), bar->tabText(tab));
            } else if (auto* list = qobject_cast<QComboBox*>(widget)) {
                for (int item = 0; item < list->count(); ++item)
                    check(list, list->itemText(item));
            } else if (auto* grid = qobject_cast<TextGrid*>(widget)) {
                for (int column = 0; column < grid->model()->columnCount(); ++column) {
                    if (!grid->isColumnHidden(column))
                        check(grid, grid->model()->headerData(column, Qt::Horizontal).toString());
                }
            }
        }
        return found.join(u'\n').toStdString();
    }

    // The cells of a grid's column that name its rows.
    static QStringList column(TextGrid* grid, int column)
    {
        QStringList cells;
        for (int row = 0; row < grid->model()->rowCount(); ++row)
            cells << grid->model()->index(row, column).data().toString();
        return cells;
    }
};

TEST_F(PseudoLanguage, EveryWindowShowsOnlyTheLanguagesWordsBesideData)
{
    TFFabricoreFirmWare main(state, dir.path());
    ASSERT_TRUE(state.isConfigurationOpen());
    choosePseudo(main);
    main.show();
    // Its title and description are the product's, its link the maker's site.
    EXPECT_EQ(unmarked(&main, {main.objectName(), u"L_SW_Desc"_s, u"L_Velmar"_s}), "");

    auto* parameters = main.findChild<TFParGen*>();
    auto* ioLink = main.findChild<TFIO_Link_Set_Access*>();
    auto* topics = main.findChild<TFMQTT_Set_Topic*>();
    ASSERT_TRUE(parameters && ioLink && topics);
    ASSERT_TRUE(parameters->FormShow());
    ASSERT_TRUE(ioLink->FormShow());
    ASSERT_TRUE(topics->FormShow());
    // The About window shows the product's own fixed texts; the others fill themselves as they
    // open.
    const QList<QWidget*> windows{main.findChild<TFNew_Project*>(),
                                  main.findChild<TFOpenConf*>(),
                                  main.findChild<TFSoftOptions*>(),
                                  parameters,
                                  ioLink,
                                  main.findChild<TFIOLink_IODD_Catalog*>(),
                                  main.findChild<TFBoot*>(),
                                  topics,
                                  main.findChild<TFTopicTemplate*>()};
    for (QWidget* window : windows) {
        window->show();
        QApplication::processEvents();
        EXPECT_EQ(unmarked(window), "") << window->objectName().toStdString();
        window->hide();
    }

    // The names of the channels and of their pins are words too.
    auto* channels = ioLink->findChild<TextGrid*>(u"ACG_IODD"_s);
    ASSERT_EQ(channels->model()->rowCount(), 4);
    EXPECT_EQ(column(channels, 0), (QStringList{u"[[Channel #0]]1"_s, u"[[Channel #0]]2"_s,
                                                u"[[Channel #0]]3"_s, u"[[Channel #0]]4"_s}));
    channels->setCurrentIndex(channels->model()->index(2, 0));
    QApplication::processEvents();
    EXPECT_EQ(column(ioLink->findChild<TextGrid*>(u"ACG_IO_Options"_s), 0),
              (QStringList{u"[[Pin 2]]"_s, u"[[Pin 4]]"_s}));
}

// The tool's message boxes answer in the language's words.
TEST_F(PseudoLanguage, MessageBoxButtonsSpeakTheLanguage)
{
    TFFabricoreFirmWare main(state, dir.path());
    choosePseudo(main);
    const std::function<void()> boxes[] = {
        [] { MessageBox::error(nullptr, u"e"_s); },
        [] { MessageBox::question(nullptr, u"q"_s); },
        [] { MessageBox::askYesNoCancel(nullptr, u"c"_s); },
    };
    const QList<QStringList> expected{
        {u"[[OK]]"_s}, {u"[[Yes]]"_s, u"[[No]]"_s}, {u"[[Yes]]"_s, u"[[No]]"_s, u"[[Cancel]]"_s}};
    for (int box = 0; box < 3; ++box) {
        boxes[box]();
        EXPECT_EQ(MessageBox::lastButtons(), expected[box]);
    }
}

// Qt's own texts (file dialogs, edit menus, "Show Details...") follow the LOCALE line of the
// language, from the start on: German here, English again with a language that names no locale.
TEST_F(PseudoLanguage, QtsOwnTextsFollowTheLanguagesLocale)
{
    TestSupport::writeFile(state.Language_Folder + u"/Mine.lng"_s, "STR0015 = Mine\r\n");
    const auto cancel = [] { return QCoreApplication::translate("QPlatformTheme", "Cancel"); };
    ASSERT_EQ(cancel(), u"Cancel"_s);
    startWith(u"Pseudo"_s);
    TFFabricoreFirmWare main(state, dir.path());
    EXPECT_EQ(cancel(), u"Abbrechen"_s) << "qtbase_de.qm is missing beside the tests";
    state.Language_Name = u"Mine"_s;
    state.Texts.Load_Language(state.Language_Folder, state.Language_Name);
    main.Change_Language();
    EXPECT_EQ(cancel(), u"Cancel"_s);
}

} // namespace
