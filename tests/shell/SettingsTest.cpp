/*
 * Tests Settings::Load_Setting and Settings::Save_Setting against the settings file of an AppState
 * whose executable folder is a temporary folder. Loading reads each value from its own container
 * element and falls back to its default when the value is missing, empty or malformed. Saving
 * writes a fixed element tree without attributes that loads back to the same values. A save that
 * fails throws KtError and leaves the old file as it was.
 */
#include "shell/Settings.h"
#include "common/KtError.h"
#include "state/AppState.h"
#include "support/TestSupport.h"

#include <QTemporaryDir>

#include <pugixml.hpp>

#include <gtest/gtest.h>

namespace {

// The values Load_Setting must leave in the state for one case.
struct Expected {
    QString confName;
    QString ipAddress;
    QString language;
    bool internet, update, jump, autoSize;
};

struct SettingsCase {
    const char* name;
    QByteArray file; // empty: no file
    Expected expected;
};

// What loading gives when nothing usable is found; the configuration name is then empty.
const Expected defaults{
    QString(), QStringLiteral("192.168.2.205"), QStringLiteral("English"), false, false, false,
    false};

// settingsFile() follows the executable folder, so each state made here reads and writes inside
// the given folder.
AppState stateIn(const QTemporaryDir& dir)
{
    AppState state;
    state.setExeFolder(dir.path());
    return state;
}

TEST(Settings, LoadReadsEachValueOnItsOwn)
{
    // Each case is a whole settings file, or none, with the values a load must give.
    const SettingsCase cases[] = {
        {"no file", {}, defaults},
        {"not well-formed", "<Conf_Settings><lastproj>", defaults},
        {"empty root", "<Conf_Settings/>", defaults},
        {"all values",
         "<Conf_Settings><lastproj><projectname>Line 4</projectname></lastproj>"
         "<lastipadd><ipaddress>10.0.0.7</ipaddress></lastipadd>"
         "<lastlang><language>Italiano</language></lastlang>"
         "<lastinternet><enable_internet>1</enable_internet><enable_update>1</enable_update>"
         "<enable_jump_field_tables>1</enable_jump_field_tables>"
         "<Double_Click_Auto_Size>1</Double_Click_Auto_Size></lastinternet></Conf_Settings>",
         {QStringLiteral("Line 4"), QStringLiteral("10.0.0.7"), QStringLiteral("Italiano"), true,
          true, true, true}},
        {"another root name, other order, declaration and comment",
         "<?xml version=\"1.0\"?><!-- c --><Whatever>"
         "<lastinternet><Double_Click_Auto_Size>1</Double_Click_Auto_Size>"
         "<enable_internet>1</enable_internet></lastinternet>"
         "<lastlang><language>Deutsch</language></lastlang>"
         "<lastproj><projectname> Blank</projectname></lastproj></Whatever>",
         {QStringLiteral(" Blank"), QStringLiteral("192.168.2.205"), QStringLiteral("Deutsch"),
          true, false, false, true}},
        {"flags are on only for exactly 1",
         "<Conf_Settings><lastinternet><enable_internet>1 </enable_internet>"
         "<enable_update>true</enable_update><enable_jump_field_tables> 1"
         "</enable_jump_field_tables><Double_Click_Auto_Size>yes</Double_Click_Auto_Size>"
         "</lastinternet></Conf_Settings>",
         defaults},
        {"flags are case-sensitive names",
         "<Conf_Settings><lastinternet><double_click_auto_size>1</double_click_auto_size>"
         "<Enable_Internet>1</Enable_Internet></lastinternet></Conf_Settings>",
         defaults},
        {"empty values take their defaults",
         "<Conf_Settings><lastproj><projectname/></lastproj><lastipadd><ipaddress/></lastipadd>"
         "<lastlang><language></language></lastlang></Conf_Settings>",
         defaults},
        {"values are not trimmed",
         "<Conf_Settings><lastipadd><ipaddress> 10.0.0.7 </ipaddress></lastipadd></Conf_Settings>",
         {QString(), QStringLiteral(" 10.0.0.7 "), QStringLiteral("English"), false, false, false,
          false}},
        {"element outside its container is not found",
         "<Conf_Settings><projectname>Loose</projectname><language>Deutsch</language>"
         "</Conf_Settings>",
         defaults},
    };
    // Each case gets its own folder, so no file carries over between cases.
    for (const SettingsCase& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        AppState state = stateIn(dir);
        // Values set before loading must be overwritten: "no file" must still give an empty name
        // and Enable_Update false.
        state.Conf_Name = QStringLiteral("stale");
        state.Enable_Update = true;
        // Empty bytes stand for a missing file, so nothing is written.
        if (!c.file.isEmpty())
            TestSupport::writeFile(state.settingsFile(), c.file);
        Settings::Load_Setting(state);
        EXPECT_EQ(state.Conf_Name, c.expected.confName);
        EXPECT_EQ(state.Last_IP_Address, c.expected.ipAddress);
        EXPECT_EQ(state.Language_Name, c.expected.language);
        EXPECT_EQ(state.Enable_Internet, c.expected.internet);
        EXPECT_EQ(state.Enable_Update, c.expected.update);
        EXPECT_EQ(state.Enable_Jump_Field_Tables, c.expected.jump);
        EXPECT_EQ(state.Double_Click_Auto_Size, c.expected.autoSize);
    }
}

TEST(Settings, SaveWritesTheDocumentedTreeAndReadsBack)
{
    QTemporaryDir dir;
    AppState state = stateIn(dir);
    // Spaces at both ends and the characters < > & check escaping and that the save does not trim.
    state.Conf_Name = QStringLiteral(" Line <4> & more ");
    state.Last_IP_Address = QStringLiteral("127.0.0.1");
    state.Language_Name = QStringLiteral("Deutsch");
    state.Enable_Internet = true;
    state.Double_Click_Auto_Size = true;
    Settings::Save_Setting(state);

    pugi::xml_document document;
    const QByteArray bytes = TestSupport::readFile(state.settingsFile());
    ASSERT_TRUE(document.load_buffer(bytes.constData(), size_t(bytes.size())));
    const pugi::xml_node root = document.document_element();
    EXPECT_STREQ(root.name(), "Conf_Settings");
    // The root's children must be exactly these, in this order; i counts them.
    const char* order[] = {"lastproj", "lastipadd", "lastlang", "lastinternet"};
    int i = 0;
    for (pugi::xml_node child : root.children())
        EXPECT_STREQ(child.name(), order[i++]);
    EXPECT_EQ(i, 4);
    const pugi::xml_node flags = root.child("lastinternet");
    EXPECT_STREQ(flags.child_value("enable_internet"), "1");
    // A flag that is off is written as "0", not left out.
    EXPECT_STREQ(flags.child_value("enable_update"), "0");
    EXPECT_STREQ(flags.child_value("enable_jump_field_tables"), "0");
    EXPECT_STREQ(flags.child_value("Double_Click_Auto_Size"), "1");
    // for_each visits every node, and found stays true once any node has an attribute.
    struct NoAttributes : pugi::xml_tree_walker {
        bool for_each(pugi::xml_node& node) override
        {
            found = found || node.first_attribute();
            return true;
        }
        bool found = false;
    } walker;
    document.traverse(walker);
    EXPECT_FALSE(walker.found) << "the settings file carries no attributes";

    // A fresh state reads the file back; each value must match what was saved.
    AppState reread = stateIn(dir);
    Settings::Load_Setting(reread);
    EXPECT_EQ(reread.Conf_Name, state.Conf_Name);
    EXPECT_EQ(reread.Last_IP_Address, state.Last_IP_Address);
    EXPECT_EQ(reread.Language_Name, state.Language_Name);
    EXPECT_TRUE(reread.Enable_Internet);
    EXPECT_FALSE(reread.Enable_Update);
    EXPECT_FALSE(reread.Enable_Jump_Field_Tables);
    EXPECT_TRUE(reread.Double_Click_Auto_Size);
}

TEST(Settings, FailedSaveKeepsTheOldFileAndRaisesAnErrorNamingIt)
{
    QTemporaryDir dir;
    AppState state = stateIn(dir);
    state.Conf_Name = QStringLiteral("First");
    // A first save leaves a good file whose bytes are kept for comparison.
    Settings::Save_Setting(state);
    const QByteArray before = TestSupport::readFile(state.settingsFile());

    // A folder no one may write to: /proc even for root; on Windows (an administrator under
    // Wine) a file where the folder should be.
#ifdef Q_OS_WIN
    TestSupport::writeFile(dir.filePath(QStringLiteral("proc")), "a file, not a folder");
    // A file stands where the folder should be, so the settings file cannot be created inside it.
    state.setExeFolder(dir.filePath(QStringLiteral("proc")));
#else
    state.setExeFolder(QStringLiteral("/proc"));
#endif
    state.Conf_Name = QStringLiteral("Second");
    // The save must throw; FAIL is reached only if it returned.
    try {
        Settings::Save_Setting(state);
        FAIL() << "a settings file in a folder that cannot be written was saved";
    } catch (const KtError& error) {
        // The error must name the settings file.
        EXPECT_TRUE(error.text().contains(QStringLiteral("Fabricor.xml")));
    }
    // A failed save does not undo the value in the state.
    EXPECT_EQ(state.Conf_Name, QStringLiteral("Second"));
    // The old file in the first folder is unchanged byte for byte.
    EXPECT_EQ(TestSupport::readFile(dir.filePath(QStringLiteral("Fabricor.xml"))), before);
}

} // namespace
