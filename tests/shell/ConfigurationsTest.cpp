/*
 * Tests the configuration functions directly, without windows: creating a configuration from a
 * name, listing configuration folders, finding a name in a list and reading the name of the open
 * folder. Each test starts in a fresh temporary exe folder with its folders, the default texts and
 * one configuration folder named "Existing". createConfiguration answers with a CheckResult. A
 * refusal carries exactly one error message and leaves the disk untouched. A success opens the new
 * configuration in the state and points its file paths into the new folder.
 */
#include "shell/Configurations.h"
#include "parameters/NewParameters.h"
#include "parameters/ParGenFile.h"
#include "state/AppState.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class Configurations_ : public testing::Test {
protected:
    // The exe folder is set before the folders are created, so they lie in the temporary
    // directory. Default texts make the expected messages known through state.text.
    void SetUp() override
    {
        state.setExeFolder(dir.path());
        state.createFolders();
        state.Texts.Fill_Default_Texts();
        QDir(state.Projects_Folder).mkdir(QStringLiteral("Existing"));
    }

    // Includes hidden entries and sorts by name, so before/after comparisons catch any trace a
    // refused name might leave.
    QStringList entriesOf(const QString& folder) const
    {
        return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                                      QDir::Name);
    }

    // Declared before state, so the directory is built first and removed only after the state is
    // destroyed.
    QTemporaryDir dir;
    AppState state;
};

struct RefusedName {
    QString name;
    int entry;
};

TEST_F(Configurations_, RefusedNamesCreateNothingAndNameTheirReason)
{
    // Every name here is refused. 105 covers names that leave the projects folder or use path
    // separators, ".", "..", an absolute path or excess length. 106 covers the existing folder and
    // 107 the empty name.
    const RefusedName cases[] = {
        {QString(), 107},
        {QStringLiteral("Existing"), 106},
        {QStringLiteral("../Outside"), 105},
        {QStringLiteral("a/b"), 105},
        {QStringLiteral("a\\b"), 105},
        {QStringLiteral("."), 105},
        {QStringLiteral(".."), 105},
        {QStringLiteral("/tmp"), 105},
        {QString(300, u'x'), 105}, // longer than a file name may be
    };
    // A name such as "../Outside" points outside the projects folder, so the exe folder is
    // snapshotted and compared as well.
    const QStringList projectsBefore = entriesOf(state.Projects_Folder);
    const QStringList exeBefore = entriesOf(state.Exe_Folder);
    for (const RefusedName& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        const CheckResult result = Configurations::createConfiguration(state, c.name);
        EXPECT_FALSE(result.passed);
        // A fatal check, so messages[0] is never read from an empty list.
        ASSERT_EQ(result.messages.size(), 1);
        EXPECT_EQ(result.messages[0].kind, Message::Kind::Error);
        EXPECT_EQ(result.messages[0].text, state.text(c.entry));
        EXPECT_FALSE(state.isConfigurationOpen());
    }
    EXPECT_EQ(entriesOf(state.Projects_Folder), projectsBefore);
    EXPECT_EQ(entriesOf(state.Exe_Folder), exeBefore);
}

// A configuration made here must open on a Windows PC: names Windows cannot hold are refused
// with the reason, and a name Windows takes for an existing one ("existing") is taken.
TEST_F(Configurations_, NamesWindowsCannotHoldAreRefusedWithTheirReason)
{
    struct Case {
        QString name;
        QString reason; // empty: refused as an existing folder (entry 106)
    };
    // Each expected text is "Error! Name project is not valid: " plus the reason. Device names
    // count up to the first dot and regardless of case, and the reason quotes the name as typed up
    // to that dot ("con.txt" gives "con"). "nul " is refused for its trailing blank, not as a
    // device.
    const Case cases[] = {
        {QStringLiteral("CON"),
         QStringLiteral("the name is a device name that Windows reserves (CON)")},
        {QStringLiteral("con.txt"),
         QStringLiteral("the name is a device name that Windows reserves (con)")},
        {QStringLiteral("Lpt9"),
         QStringLiteral("the name is a device name that Windows reserves (Lpt9)")},
        {QStringLiteral("COM1.conf"),
         QStringLiteral("the name is a device name that Windows reserves (COM1)")},
        {QStringLiteral("nul "),
         QStringLiteral("the name ends in a dot or a blank, which Windows does not keep")},
        {QStringLiteral("Line 4."),
         QStringLiteral("the name ends in a dot or a blank, which Windows does not keep")},
        {QStringLiteral("Line 4 "),
         QStringLiteral("the name ends in a dot or a blank, which Windows does not keep")},
        {QStringLiteral("a<b"),
         QStringLiteral(
             "the name holds the character <, which Windows does not allow in a file name")},
        {QStringLiteral("a:b"),
         QStringLiteral(
             "the name holds the character :, which Windows does not allow in a file name")},
        {QStringLiteral("a\"b"),
         QStringLiteral(
             "the name holds the character \", which Windows does not allow in a file name")},
        {QStringLiteral("a|b"),
         QStringLiteral(
             "the name holds the character |, which Windows does not allow in a file name")},
        {QStringLiteral("a?b"),
         QStringLiteral(
             "the name holds the character ?, which Windows does not allow in a file name")},
        {QStringLiteral("a*b"),
         QStringLiteral(
             "the name holds the character *, which Windows does not allow in a file name")},
        {QStringLiteral("tab\there"), QStringLiteral("the name holds a control character")},
        {QStringLiteral("existing"), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        const CheckResult result = Configurations::createConfiguration(state, c.name);
        ASSERT_EQ(result.messages.size(), 1);
        EXPECT_EQ(result.messages[0].text,
                  c.reason.isEmpty()
                      ? state.text(106)
                      : QStringLiteral("Error! Name project is not valid: ") + c.reason);
        EXPECT_FALSE(state.isConfigurationOpen());
    }
    // All refusals together left only the one folder from SetUp.
    EXPECT_EQ(entriesOf(state.Projects_Folder), QStringList{QStringLiteral("Existing")});
    // Names that only resemble them are fine.
    for (const QString& name : {QStringLiteral("CONSOLE"), QStringLiteral("COM10"),
                                QStringLiteral("LPT0"), QStringLiteral("Line.4")})
        EXPECT_TRUE(Configurations::createConfiguration(state, name).passed) << name.toStdString();
}

// A new configuration holds the parameters the window shows, which pass the check.
TEST_F(Configurations_, CreatedConfigurationIsOpenWithItsBinFolderAndParameters)
{
    // Covers a leading blank and letters outside ASCII, which must reach the folder name and
    // Conf_Name unchanged.
    for (const QString& name : {QStringLiteral("Line 4"), QStringLiteral(" Leading blank"),
                                QStringLiteral("Linie \u00FC\u00DF")}) {
        SCOPED_TRACE(name.toStdString());
        const CheckResult result = Configurations::createConfiguration(state, name);
        EXPECT_TRUE(result.passed);
        EXPECT_TRUE(result.messages.isEmpty());
        const QString folder = state.Projects_Folder + u'/' + name;
        EXPECT_TRUE(QFileInfo(folder + QStringLiteral("/bin")).isDir());
        EXPECT_EQ(state.Conf_Name, name);
        EXPECT_EQ(state.Conf_Folder, folder);
        EXPECT_EQ(state.File_ParGen, folder + QStringLiteral("/ParGen.xml"));
        EXPECT_EQ(state.File_IOLink_SetAccess, folder + QStringLiteral("/IOLink_SetAccess.xml"));
        EXPECT_EQ(state.File_MQTT_Set_Topic, folder + QStringLiteral("/MQTT_Set_Topic.xml"));
        // Only ParGen.xml and bin exist. The IO-Link and topic files are named in the state but
        // not written.
        EXPECT_EQ(entriesOf(folder),
                  (QStringList{QStringLiteral("ParGen.xml"), QStringLiteral("bin")}));
        // The written parameters must equal the defaults built for this name, here with 0 as the
        // second argument.
        EXPECT_EQ(ParGenFile::read(state.File_ParGen), NewParameters::of(name, 0));
    }
}

TEST_F(Configurations_, ListingHoldsFoldersOnlySortedRegardlessOfCase)
{
    QDir projects(state.Projects_Folder);
    // ".hidden" is expected to be left out of the listing, and so is the plain file written next.
    for (const char* name : {"beta", "Alpha", "gamma", ".hidden"})
        projects.mkdir(QString::fromLatin1(name));
    TestSupport::writeFile(projects.filePath(QStringLiteral("notes.txt")), "not a folder");
    EXPECT_EQ(Configurations::Load_Existing_Configuration(state.Projects_Folder),
              (QStringList{QStringLiteral("Alpha"), QStringLiteral("beta"),
                           QStringLiteral("Existing"), QStringLiteral("gamma")}));
    // A folder that does not exist yields an empty list.
    EXPECT_EQ(Configurations::Load_Existing_Configuration(dir.filePath(QStringLiteral("none"))),
              QStringList());
}

TEST_F(Configurations_, SearchIgnoresTheCaseOfLettersAToZ)
{
    const QStringList SL{QStringLiteral("Alpha"), QStringLiteral("LINE 4"),
                         QStringLiteral("line 4")};
    EXPECT_EQ(Configurations::Search_Open_Conf(SL, QStringLiteral("line 4")), 1);
    EXPECT_EQ(Configurations::Search_Open_Conf(SL, QStringLiteral("ALPHA")), 0);
    EXPECT_EQ(Configurations::Search_Open_Conf(SL, QStringLiteral("Line")), -1);
    EXPECT_EQ(Configurations::Search_Open_Conf(SL, QString()), -1);
    EXPECT_EQ(Configurations::Search_Open_Conf({}, QStringLiteral("Alpha")), -1);
}

TEST_F(Configurations_, OpenFolderNameFollowsConfFolder)
{
    EXPECT_EQ(Configurations::openFolderName(state), QString());
    state.openConfiguration(QStringLiteral("Existing"));
    EXPECT_EQ(Configurations::openFolderName(state), QStringLiteral("Existing"));
    // Opening an empty name closes the configuration, and the folder name becomes empty again.
    state.openConfiguration(QString());
    EXPECT_FALSE(state.isConfigurationOpen());
    EXPECT_EQ(Configurations::openFolderName(state), QString());
}

} // namespace
