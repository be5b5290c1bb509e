// kt40512-cli report, run as the user runs it: the files it writes, what they say, its exit
// status.

#include "PdfTestSupport.h"
#include "iolink/CliTestSupport.h"
#include "support/TestConfigurations.h"

#include "mqtt/TopicColumns.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

using namespace Qt::StringLiterals;
using IoLinkTest::CliRun;
using IoLinkTest::runCli;
using TestConfigurations::Configurations;

namespace {

QStringList filesIn(const QString& folder)
{
    QStringList files;
    QDirIterator found(folder, QDir::Files, QDirIterator::Subdirectories);
    while (found.hasNext())
        files.append(QDir(folder).relativeFilePath(found.next()));
    files.sort();
    return files;
}

CliRun report(const Configurations& folders, const QStringList& more)
{
    return runCli(QStringList{u"report"_s, folders.after()} + more, folders.app());
}

TEST(CliReport, WritesBothFormsAndLeavesTheConfigurationAsItWas)
{
    const Configurations folders;
    const QString html = folders.app() + u"/Commissioning_Report.html"_s;
    const QString pdf = folders.app() + u"/Commissioning_Report.pdf"_s;
    const QStringList files = filesIn(folders.after());
    const CliRun run = report(folders, {u"--html"_s, html, u"--pdf"_s, pdf});
    EXPECT_EQ(run.status, 0) << run.err.constData();
    EXPECT_TRUE(run.out.isEmpty()) << run.out.constData();
    EXPECT_EQ(filesIn(folders.after()), files);
    // Where the main window's Report button writes them, beside bin.
    for (const QString& file : {html, pdf})
        ASSERT_TRUE(QFile::copy(file, folders.afterFile(QFileInfo(file).fileName())));
    const QByteArray page = TestSupport::readFile(html);
    EXPECT_TRUE(page.contains("<title>Commissioning report of After</title>"));
    EXPECT_TRUE(page.contains("data:image/svg+xml;base64,")) << "the data map is inline";

    const QByteArray bytes = TestSupport::readFile(pdf);
    ASSERT_TRUE(bytes.startsWith("%PDF-"));
    const int pages = PdfTest::declaredPages(bytes);
    EXPECT_GE(pages, 3);

    // Every other reader of a configuration passes over the report files.
    const CliRun diff = runCli({u"diff"_s, folders.before(), folders.after()}, folders.app());
    EXPECT_EQ(diff.status, 0) << diff.out.constData() << diff.err.constData();
    const CliRun check = runCli({u"check"_s, folders.after()}, folders.app());
    EXPECT_EQ(check.status, 0) << check.out.constData() << check.err.constData();

    KT_REQUIRE_TOOL("pdfinfo");
    EXPECT_EQ(PdfTest::pdfinfoPages(pdf), pages);
}

// The PDF carries the fonts its text is drawn with, on Windows too, where the program finds the
// system's fonts by itself: a reader finds the configuration's name in it.
TEST(CliReport, ThePdfCarriesItsFontsAndItsText)
{
    const Configurations folders;
    const QString pdf = folders.app() + u"/report.pdf"_s;
    const CliRun run = runCli({u"report"_s, folders.after(), u"--pdf"_s, pdf}, folders.app(),
                              IoLinkTest::Display::None);
    ASSERT_EQ(run.status, 0) << run.err.constData();

    KT_REQUIRE_TOOL("pdffonts");
    // Below the heading and its rule, one font a line, "yes" in its embedded column.
    const QStringList fonts = PdfTest::runTool(u"pdffonts"_s, {TestSupport::hostFileName(pdf)})
                                  .split(u'\n', Qt::SkipEmptyParts)
                                  .mid(2);
    EXPECT_FALSE(fonts.isEmpty());
    for (const QString& font : fonts)
        EXPECT_TRUE(font.contains(u" yes "_s)) << font.toStdString();
    KT_REQUIRE_TOOL("pdftotext");
    const QString text = PdfTest::runTool(
        u"pdftotext"_s, {u"-enc"_s, u"UTF-8"_s, TestSupport::hostFileName(pdf), u"-"_s});
    EXPECT_TRUE(text.contains(u"Commissioning report of After"_s)) << text.left(300).toStdString();
}

#ifndef Q_OS_WIN
// Where the system offers no font (fontconfig here given none), the text could not be drawn: an
// error, and no file.
TEST(CliReport, AReportWithoutAFontIsRefused)
{
    const Configurations folders;
    const QString config = folders.app() + u"/no-fonts.conf"_s;
    TestSupport::writeFile(config, "<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n");
    const QString pdf = folders.app() + u"/report.pdf"_s;
    const QString html = folders.app() + u"/report.html"_s;
    const CliRun run =
        runCli({u"report"_s, folders.after(), u"--html"_s, html, u"--pdf"_s, pdf}, folders.app(),
               IoLinkTest::Display::None, {}, {{u"FONTCONFIG_FILE"_s, config}});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err.toStdString(),
              "kt40512-cli report: The report's text cannot be drawn: this system offers no font, "
              "and a PDF without one would show an empty box for every letter. Nothing was "
              "written\n");
    EXPECT_FALSE(QFile::exists(pdf));
    EXPECT_FALSE(QFile::exists(html));
}
#endif

TEST(CliReport, TextsFromTheFilesAreEscaped)
{
    const Configurations folders;
    folders.editTopics([](TopicFile::Content& topics) {
        topics.publish.setCell(0, TopicColumns::Topic, u"<script>alert(1)</script>&x"_s);
    });
    const QString html = folders.app() + u"/report.html"_s;
    const CliRun run = report(folders, {u"--html"_s, html});
    EXPECT_EQ(run.status, 0) << run.err.constData();
    const QByteArray page = TestSupport::readFile(html);
    EXPECT_TRUE(page.contains("&lt;script&gt;alert(1)&lt;/script&gt;&amp;x"));
    EXPECT_FALSE(page.contains("<script"));
}

TEST(CliReport, ALanguageFileGivesTheTexts)
{
    const Configurations folders;
    QDir().mkpath(folders.app() + u"/LANGUAGE"_s);
    ASSERT_TRUE(QFile::copy(QStringLiteral(KT_TRANSLATIONS_DIR "/Italiano.lng"),
                            folders.app() + u"/LANGUAGE/Italiano.lng"_s));
    const QString html = folders.app() + u"/rapporto.html"_s;
    const CliRun run = report(folders, {u"--html"_s, html, u"--language"_s, u"Italiano"_s});
    EXPECT_EQ(run.status, 0) << run.err.constData();
    const QByteArray page = TestSupport::readFile(html);
    EXPECT_TRUE(page.contains("<title>Rapporto di messa in servizio di After</title>"));
    EXPECT_TRUE(page.contains("Parametri di comunicazione"));
}

struct BadUsage {
    const char* name;
    QStringList arguments; // FOLDER and OUT stand for the configuration and a report file
    const char* says;
};

class CliReportBadUsage : public testing::TestWithParam<BadUsage> {};

TEST_P(CliReportBadUsage, ExitsWithTwoAndWritesNothing)
{
    const Configurations folders;
    const QString out = folders.app() + u"/out.html"_s;
    QStringList arguments{u"report"_s};
    for (const QString& argument : GetParam().arguments)
        arguments.append(argument == u"FOLDER"          ? folders.after()
                         : argument == u"OUT"           ? out
                         : argument.startsWith(u"APP/") ? folders.app() + argument.mid(3)
                                                        : argument);
    const CliRun run = runCli(arguments, folders.app());
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(run.err.contains(GetParam().says)) << run.err.constData();
    EXPECT_FALSE(QFile::exists(out));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CliReportBadUsage,
    testing::Values(
        BadUsage{"NoArguments", {}, "usage: kt40512-cli report"},
        BadUsage{"NoForm", {u"FOLDER"_s}, "A report needs --html FILE, --pdf FILE or both"},
        BadUsage{"UnknownOption",
                 {u"FOLDER"_s, u"--html"_s, u"OUT"_s, u"--xml"_s, u"x.xml"_s},
                 "unexpected argument \"--xml\""},
        BadUsage{"OptionTwice",
                 {u"FOLDER"_s, u"--html"_s, u"OUT"_s, u"--html"_s, u"OUT"_s},
                 "unexpected argument \"--html\""},
        BadUsage{"OptionWithoutValue", {u"FOLDER"_s, u"--pdf"_s}, "unexpected argument \"--pdf\""},
        BadUsage{
            "TwoFolders", {u"FOLDER"_s, u"FOLDER"_s, u"--html"_s, u"OUT"_s}, "unexpected argument"},
        BadUsage{"MissingFolder", {u"APP/nowhere"_s, u"--html"_s, u"OUT"_s}, "does not exist"},
        BadUsage{"UnknownLanguage",
                 {u"FOLDER"_s, u"--html"_s, u"OUT"_s, u"--language"_s, u"Klingon"_s},
                 "There is no language \"Klingon\"; the languages are: none"},
        BadUsage{"OneFileForBothForms",
                 {u"FOLDER"_s, u"--html"_s, u"OUT"_s, u"--pdf"_s, u"APP/./sub/../out.html"_s},
                 "The HTML and the PDF report cannot be written to the same file: "},
        BadUsage{"UnwritableFile",
                 {u"FOLDER"_s, u"--html"_s, u"APP/no/such/folder/r.html"_s},
                 "r.html"}),
    [](const testing::TestParamInfo<BadUsage>& info) { return info.param.name; });

// A language is a name from the options window's list, never a path to a file elsewhere.
TEST(CliReport, ALanguageIsANameFromTheList)
{
    const Configurations folders;
    QDir().mkpath(folders.app() + u"/LANGUAGE"_s);
    QDir().mkpath(folders.app() + u"/outside"_s);
    for (const QString& copy :
         {u"/LANGUAGE/Italiano.lng"_s, u"/LANGUAGE/Deutsch.lng"_s, u"/outside/evil.lng"_s}) {
        ASSERT_TRUE(
            QFile::copy(QStringLiteral(KT_TRANSLATIONS_DIR "/Italiano.lng"), folders.app() + copy));
    }
    const QString html = folders.app() + u"/report.html"_s;
    for (const QString& name : {u"../outside/evil"_s, u"LANGUAGE/../../outside/evil"_s,
                                folders.app() + u"/outside/evil"_s, u"Italiano.lng"_s}) {
        const CliRun run = report(folders, {u"--html"_s, html, u"--language"_s, name});
        EXPECT_EQ(run.status, 2) << name.toStdString();
        EXPECT_EQ(QString::fromUtf8(run.err), u"kt40512-cli report: There is no language \""_s +
                                                  name +
                                                  u"\"; the languages are: Deutsch, Italiano\n"_s);
        EXPECT_FALSE(QFile::exists(html)) << name.toStdString();
    }
    const CliRun chosen = report(folders, {u"--html"_s, html, u"--language"_s, u"italiano"_s});
    EXPECT_EQ(chosen.status, 0) << chosen.err.constData();
    EXPECT_TRUE(TestSupport::readFile(html).contains("Parametri di comunicazione"));
}

// A report never replaces a file of the configuration it describes: any path that leads inside
// it, by "..", by a link to it or to one of its files, is refused and nothing is written.
TEST(CliReport, APathInsideTheConfigurationIsRefused)
{
    const Configurations folders;
    QStringList paths{
        folders.afterFile(TestConfigurations::ParGenName),
        folders.afterFile(u"Commissioning_Report.html"_s),
        folders.afterFile(u"bin/bank1.bin"_s),
        folders.afterFile(u"new/deeper/report.html"_s),
        folders.app() + u"/Before/../After/report.pdf"_s,
        folders.after(),
    };
#ifndef Q_OS_WIN // QFile::link makes a shortcut there, which the system does not follow
    ASSERT_TRUE(QFile::link(folders.after(), folders.app() + u"/linked"_s));
    ASSERT_TRUE(QFile::link(folders.afterFile(TestConfigurations::ParGenName),
                            folders.app() + u"/parameters.html"_s));
    paths << folders.app() + u"/linked/report.html"_s << folders.app() + u"/parameters.html"_s;
#endif
    const QStringList files = filesIn(folders.after());
    const QByteArray parameters =
        TestSupport::readFile(folders.afterFile(TestConfigurations::ParGenName));
    for (const QString& path : paths) {
        for (const char* form : {"--html", "--pdf"}) {
            const CliRun run = report(folders, {QString::fromLatin1(form), path});
            EXPECT_EQ(run.status, 2) << form << ' ' << path.toStdString();
            EXPECT_EQ(QString::fromUtf8(run.err),
                      u"kt40512-cli report: The report is not written inside the configuration it "
                      "describes: "_s +
                          QDir::toNativeSeparators(path) + u'\n')
                << form;
        }
    }
    EXPECT_EQ(filesIn(folders.after()), files);
    EXPECT_EQ(TestSupport::readFile(folders.afterFile(TestConfigurations::ParGenName)), parameters);
    // Beside it is fine.
    EXPECT_EQ(report(folders, {u"--html"_s, folders.app() + u"/After.html"_s}).status, 0);
}

} // namespace
