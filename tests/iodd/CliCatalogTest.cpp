// kt40512-cli catalog, run as the user runs it: list, add and remove with their exit statuses.

#include "../iolink/CliTestSupport.h"
#include "support/TestSupport.h"
#include "support/ZipTestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using IoLinkTest::runCli;
using Entry = ZipTest::Entry;

namespace {

// Runs the command-line program's catalog commands against a throwaway application folder and
// checks their exit statuses and the files left in its IODD_Catalog folder. The fixture gives each
// test a temporary root: app/ is the application folder handed to runCli, and in/ holds the inputs
// the tests write through put. catalogFiles reads back what the commands left. One test walks a
// table of steps in order, each step relying on the catalog the earlier ones left. The others list
// a catalog filled by hand or add a package built from shared real IODDs. png is the content of
// every picture the tests write.
const QByteArray png = "\x89PNG\r\n\x1a\n picture";

class CliCatalog : public testing::Test {
protected:
    // Every path helper builds on m_root, so a temporary folder that could not be made stops the
    // test before any file is written.
    void SetUp() override { ASSERT_TRUE(m_root.isValid()); }
    QString app() const { return m_root.filePath(u"app"_s); }
    QString catalogFile(const QString& name) const
    {
        // Places a file straight into the catalog folder without going through the add command, as
        // the listing test needs.
        return m_root.filePath(u"app/IODD_Catalog/"_s + name);
    }
    QString in(const QString& name) const { return m_root.filePath(u"in/"_s + name); }
    QString put(const QString& path, const QByteArray& bytes) const
    {
        // Parent folders are made first, so nested names such as in/changed/a.xml can be written.
        // The path is returned so the caller can pass it on as a command argument.
        QDir().mkpath(QFileInfo(path).path());
        TestSupport::writeFile(path, bytes);
        return path;
    }
    QStringList catalogFiles() const
    {
        // Only plain files, sorted by name, so the result compares directly with the expected
        // lists. A catalog folder that does not exist yet gives an empty list.
        return QDir(m_root.filePath(u"app/IODD_Catalog"_s)).entryList(QDir::Files, QDir::Name);
    }

    QTemporaryDir m_root;
};

TEST_F(CliCatalog, AddsListsAndRemoves)
{
    // Two device descriptions, a logo, a picture and an icon for each device, and a readme. The
    // steps below expect everything but the readme to reach the catalog.
    const QString package =
        put(in(u"maker.zip"_s), ZipTest::zip({{"a.xml", ZipTest::device(u"a"_s)},
                                              {"b.xml", ZipTest::device(u"b"_s)},
                                              {"logo.png", png},
                                              {"a-pic.png", png},
                                              {"a-icon.png", png},
                                              {"b-pic.png", png},
                                              {"b-icon.png", png},
                                              {"readme.txt", "read me"}}));
    // A loose device description whose pictures and logo lie beside it in in/. The first step
    // expects them to be copied along with it.
    const QString plain = put(in(u"c.xml"_s), ZipTest::device(u"c"_s));
    put(in(u"c-pic.png"_s), png);
    put(in(u"c-icon.png"_s), png);
    put(in(u"logo.png"_s), png);
    // Same file name as the packaged a.xml but one extra newline byte, so its bytes differ from
    // the catalog's copy.
    const QString changed = put(in(u"changed/a.xml"_s), ZipTest::device(u"a"_s) + "\n");
    // A language document, not a device description; adding it is expected to fail with status 2.
    const QString language = put(in(u"lang-de.xml"_s), "<ExternalTextDocument/>");
    struct Step {
        QStringList arguments;
        int status;
        QStringList catalog; // afterwards
    };
    // The catalog after the first add, sorted by name: both packages' devices, their pictures and
    // the logo, without readme.txt.
    const QStringList all{u"a-icon.png"_s, u"a-pic.png"_s, u"a.xml"_s,      u"b-icon.png"_s,
                          u"b-pic.png"_s,  u"b.xml"_s,     u"c-icon.png"_s, u"c-pic.png"_s,
                          u"c.xml"_s,      u"logo.png"_s};
    // Trace: adding package and plain gives 0; adding the package again changes nothing and still
    // gives 0. A different a.xml without --overwrite gives 1 and leaves the file names as they
    // were; with --overwrite it gives 0. A language file, an absent path and an unknown
    // sub-command each give 2. Removing a.xml takes its picture and icon too and keeps the logo.
    // Removing b.xml, c.xml and an unknown name gives 1, and the folder ends up empty, logo
    // included.
    const Step steps[] = {
        {{u"catalog"_s, u"add"_s, package, plain}, 0, all},
        {{u"catalog"_s, u"add"_s, package}, 0, all}, // everything present
        {{u"catalog"_s, u"add"_s, changed}, 1, all}, // other bytes, not replaced
        {{u"catalog"_s, u"add"_s, changed, u"--overwrite"_s}, 0, all},
        {{u"catalog"_s, u"add"_s, language}, 2, all},
        {{u"catalog"_s, u"add"_s, in(u"absent.zip"_s)}, 2, all},
        {{u"catalog"_s, u"frobnicate"_s}, 2, all},
        {{u"catalog"_s, u"remove"_s, u"a.xml"_s},
         0,
         {u"b-icon.png"_s, u"b-pic.png"_s, u"b.xml"_s, u"c-icon.png"_s, u"c-pic.png"_s, u"c.xml"_s,
          u"logo.png"_s}},
        {{u"catalog"_s, u"remove"_s, u"b.xml"_s, u"c.xml"_s, u"nothere.xml"_s}, 1, {}},
    };
    for (const Step& step : steps) {
        // Labels any failure with the command line of the step it happened in.
        SCOPED_TRACE(step.arguments.join(u' ').toStdString());
        const IoLinkTest::CliRun run = runCli(step.arguments, app());
        // Both output channels are printed on a wrong status, so the program's own reason shows in
        // the test log.
        EXPECT_EQ(run.status, step.status) << run.out.toStdString() << run.err.toStdString();
        EXPECT_EQ(catalogFiles(), step.catalog);
    }
    // The overwrite copies from the input and leaves it alone: the input still ends in its extra
    // newline.
    EXPECT_EQ(TestSupport::readFile(in(u"changed/a.xml"_s)), ZipTest::device(u"a"_s) + "\n");
}

TEST_F(CliCatalog, ListsDevicesAndUnreadableFiles)
{
    put(catalogFile(u"a.xml"_s), ZipTest::device(u"a"_s));
    // Cut off after the root tag's name, so it cannot be parsed and must be reported rather than
    // listed.
    put(catalogFile(u"broken.xml"_s), "<IODevice");
    const IoLinkTest::CliRun text = runCli({u"catalog"_s, u"list"_s}, app());
    EXPECT_EQ(text.status, 0);
    // Text form: one tab-separated line per readable device with vendor, device name, file name
    // and IODD version. Unreadable files go to standard error with their reason.
    EXPECT_EQ(text.out, "Maker\ta\ta.xml\t1.1\n");
    EXPECT_TRUE(text.err.startsWith("unreadable: broken.xml: ")) << text.err.toStdString();

    const IoLinkTest::CliRun json = runCli({u"catalog"_s, u"list"_s, u"--json"_s}, app());
    EXPECT_EQ(json.status, 0);
    const QJsonDocument document = QJsonDocument::fromJson(json.out);
    // QJsonObject keeps its keys sorted, so re-serialising in Compact form gives a fixed order.
    // Only the start is compared because the reason's wording is not fixed.
    const QByteArray expected =
        R"({"devices":[{"device":"a","file":"a.xml","ioddVersion":"1.1","vendor":"Maker"}],)"
        R"("unreadable":[{"file":"broken.xml","reason":")";
    EXPECT_TRUE(document.toJson(QJsonDocument::Compact).startsWith(expected))
        << json.out.toStdString();
}

// A maker's package built from two real IODDs, their pictures, a real language file and a
// readme: both devices and their pictures land, the rest is ignored with its reason.
TEST_F(CliCatalog, AddsAPackageOfRealDevices)
{
    KT_REQUIRE_SHARED("iodd/iodd/Balluff-BCM_R15E-002-DI00-20200327-IODD1.1.xml");
    // Two device descriptions and a language file. The third is expected to be ignored as not a
    // device description.
    const char* files[] = {"Balluff-BCM_R15E-002-DI00-20200327-IODD1.1.xml",
                           "CAPTRON-CALIS-M01-20241219-IODD1.1.xml",
                           "CGI-PD30CTDR10BPxxIO-20210501-IODD1.1-DE.xml"};
    const char* pictures[] = {"Balluff-logo.png",
                              "Balluff-BCM_R15E-002-DI00-pic.png",
                              "Balluff-BCM_R15E-002-DI00-icon.png",
                              "CAPTRON-logo.png",
                              "CAPTRON-CALIS-pic.png",
                              "CAPTRON-CALIS-icon.png"};
    // Files sit under maker/ and pictures under maker/pictures/, while the catalog names expected
    // below are bare file names.
    QList<Entry> entries;
    for (const char* file : files)
        entries.append(
            Entry{QByteArray("maker/") + file, TestSupport::readFile(TestSupport::sharedPath(
                                                   u"iodd/iodd/"_s + QString::fromUtf8(file)))});
    for (const char* picture : pictures)
        entries.append(Entry{QByteArray("maker/pictures/") + picture, png});
    entries.append(Entry{"maker/readme.txt", "read me"});
    const QString package = put(in(u"maker.zip"_s), ZipTest::zip(entries));

    const IoLinkTest::CliRun run = runCli({u"catalog"_s, u"add"_s, package}, app());
    EXPECT_EQ(run.status, 0) << run.out.toStdString() << run.err.toStdString();
    QStringList expected;
    // Only the first two files are expected in the catalog, together with all six pictures, sorted
    // as catalogFiles sorts them.
    for (const char* file : {files[0], files[1]})
        expected.append(QString::fromUtf8(file));
    for (const char* picture : pictures)
        expected.append(QString::fromUtf8(picture));
    expected.sort();
    EXPECT_EQ(catalogFiles(), expected);
    // Each ignored entry is reported on standard output by its bare name, followed by its reason.
    EXPECT_TRUE(run.out.contains(
        "ignored: CGI-PD30CTDR10BPxxIO-20210501-IODD1.1-DE.xml: not a device description"))
        << run.out.toStdString();
    EXPECT_TRUE(run.out.contains("ignored: readme.txt: neither a device description"));
}

} // namespace
