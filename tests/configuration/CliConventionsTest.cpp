// kt40512-cli as a Windows user meets it: "/?" for the help, which says what each command does,
// and a folder typed as "C:\conf\", which Windows hands over as C:\conf".

#include "support/TestConfigurations.h"

#include "iolink/CliTestSupport.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

using namespace Qt::StringLiterals;
using IoLinkTest::CliRun;
using IoLinkTest::runCli;
using TestConfigurations::Configurations;

namespace {

const char* const commands[] = {"new",         "iodd",      "catalog",   "check",   "insert",
                                "remove",      "pin4-mode", "condition", "compile", "dump-bank",
                                "map",         "pack",      "diff",      "report",  "update",
                                "broker-test", "watch"};

// Every way of asking, alone or after a command, prints the same help on standard output.
TEST(CliConventions, EveryWayOfAskingPrintsTheHelp)
{
    const Configurations folders;
    const CliRun reference = runCli({u"--help"_s}, folders.app());
    ASSERT_EQ(reference.status, 0) << reference.err.constData();
    for (const QStringList& asking :
         {QStringList{u"/?"_s}, QStringList{u"-h"_s}, QStringList{u"report"_s, u"/?"_s},
          QStringList{u"check"_s, u"/?"_s}}) {
        const CliRun run = runCli(asking, folders.app());
        EXPECT_EQ(run.status, 0) << asking.join(u' ').toStdString() << run.err.constData();
        EXPECT_EQ(run.out, reference.out) << asking.join(u' ').toStdString();
        EXPECT_TRUE(run.err.isEmpty()) << run.err.constData();
    }
}

// Below each command's arguments, one line says what it does.
TEST(CliConventions, TheHelpSaysWhatEachCommandDoes)
{
    const Configurations folders;
    const CliRun run = runCli({u"/?"_s}, folders.app());
    const QList<QByteArray> lines = run.out.split('\n');
    for (const char* command : commands) {
        const QByteArray usage = QByteArray("  kt40512-cli ") + command + ' ';
        const auto line = std::find_if(lines.begin(), lines.end(),
                                       [&](const QByteArray& l) { return l.startsWith(usage); });
        ASSERT_NE(line, lines.end()) << command << '\n' << run.out.constData();
        ASSERT_NE(line + 1, lines.end()) << command;
        const QByteArray what = (line + 1)->trimmed();
        EXPECT_TRUE((line + 1)->startsWith("      ")) << command;
        EXPECT_GE(what.size(), 20) << command << ": " << what.constData();
        EXPECT_FALSE(what.startsWith("kt40512-cli")) << command;
    }
    EXPECT_TRUE(run.out.contains("Writes the commissioning report of a configuration as HTML, PDF "
                                 "or both"))
        << run.out.constData();
}

// A folder argument with a stray quote at its end is the folder: the command does exactly what
// it does with the folder's plain name. A name that really ends in a quote is taken as it is.
TEST(CliConventions, AStrayQuoteAfterAFolderIsReadAsTheFolder)
{
    const Configurations folders;
    const struct {
        const char* name;
        QStringList arguments; // FOLDER: the configuration
    } cases[] = {
        {"check", {u"check"_s, u"FOLDER"_s}},
        {"compile", {u"compile"_s, u"FOLDER"_s}},
        {"map", {u"map"_s, u"FOLDER"_s, u"--json"_s}},
    };
    for (const auto& c : cases) {
        QStringList plain, quoted, separatorQuoted;
        for (const QString& argument : c.arguments) {
            const bool folder = argument == u"FOLDER";
            plain.append(folder ? folders.after() : argument);
            quoted.append(folder ? folders.after() + u'"' : argument);
            separatorQuoted.append(folder ? folders.after() + u"/\""_s : argument);
        }
        const CliRun expected = runCli(plain, folders.app());
        for (const QStringList& given : {quoted, separatorQuoted}) {
            const CliRun run = runCli(given, folders.app());
            EXPECT_EQ(run.status, expected.status) << c.name << run.err.constData();
            EXPECT_EQ(run.out, expected.out) << c.name;
            EXPECT_EQ(run.err, expected.err) << c.name;
        }
    }
}

// On Windows no name holds a quote: the folder that `new` makes does not exist yet, and its
// stray quote goes all the same.
TEST(CliConventions, NewMakesTheFolderWithoutTheStrayQuote)
{
#ifndef Q_OS_WIN
    GTEST_SKIP() << "a quote is a character of a name here";
#else
    const Configurations folders;
    const CliRun run = runCli({u"new"_s, folders.app() + u"\\Fresh\""_s}, folders.app());
    EXPECT_EQ(run.status, 0) << run.err.constData();
    EXPECT_TRUE(QFileInfo(folders.app() + u"/Fresh/ParGen.xml"_s).isFile());
#endif
}

TEST(CliConventions, ANameThatEndsInAQuoteIsTakenAsItIs)
{
#ifdef Q_OS_WIN
    GTEST_SKIP() << "Windows allows no quote in a name";
#else
    const Configurations folders;
    // Both "Line\"" and "Line" are folders: the one named is checked, the one whose parameter
    // file is not XML.
    const QString quotedName = folders.app() + u"/Line\""_s;
    ASSERT_TRUE(QDir().mkpath(quotedName));
    ASSERT_TRUE(QDir().mkpath(folders.app() + u"/Line"_s));
    TestSupport::writeFile(quotedName + u"/ParGen.xml"_s, "not xml");
    const CliRun quoted = runCli({u"check"_s, quotedName}, folders.app());
    EXPECT_TRUE(quoted.err.contains("not well-formed")) << quoted.err.constData();
    const CliRun plain = runCli({u"check"_s, folders.app() + u"/Line"_s}, folders.app());
    EXPECT_FALSE(plain.err.contains("not well-formed")) << plain.err.constData();
#endif
}

} // namespace
