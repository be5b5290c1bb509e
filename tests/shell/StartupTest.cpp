/*
 * Runs startApplication on fresh temporary folders and checks which folders it creates, the
 * defaults it puts in AppState, and how a Fabricor.xml written beforehand steers the remembered
 * configuration and the language. Each test or case builds its own folder and AppState, so nothing
 * carries over.
 */
#include "shell/Startup.h"
#include "state/AppState.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Writes a minimal Fabricor.xml holding only the last project's name and the language, both
// inserted as given.
void writeSettings(const QTemporaryDir& dir, const QString& projectName, const QString& language)
{
    TestSupport::writeFile(dir.filePath(QStringLiteral("Fabricor.xml")),
                           QStringLiteral("<Conf_Settings><lastproj><projectname>%1</projectname>"
                                          "</lastproj><lastlang><language>%2</language></lastlang>"
                                          "</Conf_Settings>")
                               .arg(projectName, language)
                               .toUtf8());
}

TEST(Startup, FirstStartInAnEmptyFolder)
{
    QTemporaryDir dir;
    AppState state;
    startApplication(state, dir.path());

    // Exactly these five folders and nothing else, so a first start writes no settings file.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name),
              (QStringList{QStringLiteral("IODD_Catalog"), QStringLiteral("IOLink_StaDef"),
                           QStringLiteral("LANGUAGE"), QStringLiteral("MASTER"),
                           QStringLiteral("PROJECTS")}));
    // The StaDef path ends in a slash while the projects path does not.
    EXPECT_EQ(state.IOLink_StaDef_Folder, dir.path() + QStringLiteral("/IOLink_StaDef/"));
    EXPECT_EQ(state.Projects_Folder, dir.path() + QStringLiteral("/PROJECTS"));
    EXPECT_FALSE(state.isConfigurationOpen());
    EXPECT_EQ(state.Conf_Name, QString());
    EXPECT_EQ(state.Last_IP_Address, QStringLiteral("192.168.2.205"));
    EXPECT_EQ(state.Language_Name, QStringLiteral("English"));
    EXPECT_FALSE(state.Enable_Internet || state.Enable_Update || state.Enable_Jump_Field_Tables ||
                 state.Double_Click_Auto_Size);
    EXPECT_TRUE(state.Update_Read_Back);
    // 3900 default text entries are loaded even without any language file.
    EXPECT_EQ(state.Texts.size(), 3900);
    EXPECT_EQ(state.text(9), QStringLiteral("None Configuration Opened "));
}

TEST(Startup, ExistingFoldersAndTheirContentAreLeftAlone)
{
    QTemporaryDir dir;
    // A subfolder and a file placed before startup must still be there afterwards, unchanged.
    QDir(dir.path()).mkpath(QStringLiteral("MASTER/keep"));
    TestSupport::writeFile(dir.filePath(QStringLiteral("MASTER/Sim40512.sim")), "firmware");
    AppState state;
    startApplication(state, dir.path());
    EXPECT_TRUE(QFileInfo(dir.filePath(QStringLiteral("MASTER/keep"))).isDir());
    EXPECT_EQ(TestSupport::readFile(dir.filePath(QStringLiteral("MASTER/Sim40512.sim"))),
              QByteArray("firmware"));
}

struct RememberedCase {
    QString remembered;
    bool makeFolder;
    bool opens;
};

TEST(Startup, RememberedConfigurationOpensOnlyWhenItsFolderIsInsideProjects)
{
    // Only a name whose folder exists under PROJECTS opens; "../MASTER" exists once startup
    // creates MASTER but lies outside PROJECTS, ".." points out of it, and an empty name names
    // none.
    const RememberedCase cases[] = {
        {QStringLiteral("Line 4"), true, true},      {QStringLiteral("Deleted"), false, false},
        {QStringLiteral("../MASTER"), false, false}, // a folder, but outside PROJECTS
        {QStringLiteral(".."), false, false},        {QString(), false, false},
    };
    for (const RememberedCase& c : cases) {
        SCOPED_TRACE(c.remembered.toStdString());
        QTemporaryDir dir;
        if (c.makeFolder)
            QDir(dir.path()).mkpath(QStringLiteral("PROJECTS/") + c.remembered);
        writeSettings(dir, c.remembered, QStringLiteral("English"));
        AppState state;
        startApplication(state, dir.path());
        EXPECT_EQ(state.isConfigurationOpen(), c.opens);
        EXPECT_EQ(state.Conf_Name, c.remembered) << "the name is kept to be written back";
        if (c.opens) {
            // Conf_Folder joins PROJECTS and the name, and the ParGen file lies inside it.
            EXPECT_EQ(state.Conf_Folder, dir.path() + QStringLiteral("/PROJECTS/") + c.remembered);
            EXPECT_EQ(state.File_ParGen, state.Conf_Folder + QStringLiteral("/ParGen.xml"));
        }
    }
}

TEST(Startup, LanguageWithoutAFileFallsBackToEnglish)
{
    QTemporaryDir dir;
    // No LANGUAGE folder holds Klingon.lng, so the remembered name gives way to English.
    writeSettings(dir, QString(), QStringLiteral("Klingon"));
    AppState state;
    startApplication(state, dir.path());
    EXPECT_EQ(state.Language_Name, QStringLiteral("English"));
}

TEST(Startup, ChosenLanguageFileOverlaysTheTexts)
{
    QTemporaryDir dir;
    writeSettings(dir, QString(), QStringLiteral("Deutsch"));
    QDir(dir.path()).mkdir(QStringLiteral("LANGUAGE"));
    TestSupport::writeFile(dir.filePath(QStringLiteral("LANGUAGE/Deutsch.lng")),
                           "STR0015 = Neue Konfiguration\r\n");
    AppState state;
    startApplication(state, dir.path());
    EXPECT_EQ(state.Language_Name, QStringLiteral("Deutsch"));
    // Entry 15 comes from the file; entry 16, absent from it, keeps its English default.
    EXPECT_EQ(state.text(15), QStringLiteral("Neue Konfiguration"));
    EXPECT_EQ(state.text(16), QStringLiteral("Open Configuration"));
}

} // namespace
