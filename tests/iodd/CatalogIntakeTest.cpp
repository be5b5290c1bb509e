// Adding device descriptions and makers' zip packages to the catalog, and taking them out, in a
// temporary folder that stands for the application folder.

#include "IoddTestSupport.h"
#include "support/ZipTestSupport.h"

#include "common/FileNames.h"
#include "common/TextFormat.h"
#include "iodd/CatalogIntake.h"
#include "iodd/CatalogRemoval.h"
#include "iodd/IoddCatalog.h"
#include "iodd/IoddPackage.h"
#include "iodd/IoddReader.h"
#include "texts/TextTable.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;
using Entry = ZipTest::Entry;
using Kind = ZipTest::Entry::Kind;
using Outcome = CatalogReport::Outcome;
using Answer = CatalogIntake::Answer;

namespace {

const QByteArray png = "\x89PNG\r\n\x1a\n not really a picture";

struct Line {
    QString file;
    Outcome what;
    int reasonEntry = 0; // 0: no reason
    bool operator==(const Line&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Line& line)
{
    return out << line.file.toStdString() << '/' << int(line.what) << '/' << line.reasonEntry;
}

// The entries a report's reasons come from: the catalog's and the names' rules.
QList<int> reasonEntries()
{
    QList<int> entries{112, 113, 114, 115};
    for (int n = 1312; n <= 1360; ++n)
        entries.append(n);
    return entries;
}

class CatalogIntakeTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_root.isValid());
        m_texts.Fill_Default_Texts();
    }
    QString in(const QString& name) const { return m_root.filePath(u"in/"_s + name); }
    QString catalog() const { return m_root.filePath(u"IODD_Catalog"_s); }
    QString catalogFile(const QString& name) const { return catalog() + u'/' + name; }
    QString standardDefinitions() const { return m_root.filePath(u"IOLink_StaDef"_s); }
    void put(const QString& path, const QByteArray& bytes) const
    {
        QDir().mkpath(QFileInfo(path).path());
        TestSupport::writeFile(path, bytes);
    }
    CatalogReport add(const QString& path, CatalogIntake::AskOverwrite ask = {})
    {
        return CatalogIntake(catalog(), standardDefinitions(), m_texts, std::move(ask)).add(path);
    }
    CatalogReport addZip(const QList<Entry>& entries, CatalogIntake::AskOverwrite ask = {})
    {
        put(in(u"package.zip"_s), ZipTest::zip(entries));
        return add(in(u"package.zip"_s), std::move(ask));
    }
    // The report reduced to file, outcome and the text entry of the reason.
    QList<Line> lines(const CatalogReport& report) const
    {
        QList<Line> result;
        for (const CatalogReport::Item& item : report.Items) {
            int entry = 0;
            for (int n : reasonEntries()) {
                if (item.Reason.isEmpty())
                    break;
                const QString pattern = m_texts.text(n);
                if (item.Reason == pattern ||
                    (pattern.contains(u"%s"_s) &&
                     item.Reason.startsWith(pattern.section(u"%s"_s, 0, 0)) &&
                     item.Reason.endsWith(pattern.section(u"%s"_s, -1))))
                    entry = n;
            }
            result.append({item.File, item.What, item.Reason.isEmpty() ? 0 : entry});
        }
        return result;
    }
    // Every file below the temporary root, relative to it.
    QStringList allFiles() const
    {
        QStringList files;
        QDirIterator it(m_root.path(), QDir::Files | QDir::Hidden | QDir::System,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            files.append(QDir(m_root.path()).relativeFilePath(it.next()));
        files.sort();
        return files;
    }

    QTemporaryDir m_root;
    TextTable m_texts;
};

QList<Entry> goodDevice()
{
    return {{"a.xml", ZipTest::device(u"a"_s)},
            {"logo.png", png},
            {"a-pic.png", png},
            {"a-icon.png", png}};
}

// A package with a good device and one hostile entry: the entry is refused with its cause,
// nothing of it is written anywhere, and the device still lands.
TEST_F(CatalogIntakeTest, RefusesHostileEntriesOneByOne)
{
    struct Case {
        Entry hostile;
        QByteArray shownName;
        int reason;
    };
    const Case cases[] = {
        {{"../evil.xml", ZipTest::device(u"e"_s)}, "../evil.xml", 1320},
        {{"sub/../../evil.xml", ZipTest::device(u"e"_s)}, "sub/../../evil.xml", 1320},
        {{"/tmp/evil.xml", ZipTest::device(u"e"_s)}, "/tmp/evil.xml", 1321},
        {{"C:evil.xml", ZipTest::device(u"e"_s)}, "C:evil.xml", 1322},
        {{"sub\\evil.xml", ZipTest::device(u"e"_s)}, "sub\\evil.xml", 1323},
        {{"evil.png", "/etc/passwd", Kind::SymbolicLink}, "evil.png", 1325},
        {{"evil.xml", ZipTest::device(u"e"_s), Kind::Encrypted}, "evil.xml", 1326},
        {{"maker/a.xml", ZipTest::device(u"e"_s)}, "maker/a.xml", 1329},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shownName.toStdString());
        QDir(m_root.path()).removeRecursively();
        QDir().mkpath(m_root.path());
        const CatalogReport report = addZip(goodDevice() << c.hostile);
        EXPECT_TRUE(report.Refused.isEmpty()) << report.Refused.toStdString();
        EXPECT_EQ(lines(report),
                  (QList<Line>{{u"a.xml"_s, Outcome::Added},
                               {u"logo.png"_s, Outcome::Added},
                               {u"a-pic.png"_s, Outcome::Added},
                               {u"a-icon.png"_s, Outcome::Added},
                               {QString::fromUtf8(c.shownName), Outcome::Refused, c.reason}}));
        EXPECT_EQ(allFiles(), (QStringList{u"IODD_Catalog/a-icon.png"_s,
                                           u"IODD_Catalog/a-pic.png"_s, u"IODD_Catalog/a.xml"_s,
                                           u"IODD_Catalog/logo.png"_s, u"in/package.zip"_s}));
        EXPECT_FALSE(report.complete());
    }
}

// A stored entry whose data do not match their checksum is refused on its own.
TEST_F(CatalogIntakeTest, RefusesAnEntryWhoseChecksumFails)
{
    QByteArray package =
        ZipTest::zip(goodDevice() << Entry{"b.xml", ZipTest::device(u"b"_s), Kind::Stored});
    ZipTest::damageData(package, "b.xml");
    put(in(u"package.zip"_s), package);
    const CatalogReport report = add(in(u"package.zip"_s));
    ASSERT_FALSE(report.Items.isEmpty());
    EXPECT_EQ(lines(report).back(), (Line{u"b.xml"_s, Outcome::Refused, 1327}));
    EXPECT_FALSE(QFileInfo::exists(catalogFile(u"b.xml"_s)));
}

// Packages refused whole: nothing at all is written, not even the catalog folder's files.
TEST_F(CatalogIntakeTest, RefusesWholePackages)
{
    struct Case {
        const char* what;
        std::function<QByteArray()> bytes;
        int reason;
    };
    const Case cases[] = {
        {"not a zip", [] { return QByteArray("just a text, no zip at all"); }, 1330},
        {"truncated",
         [] {
             const QByteArray whole = ZipTest::zip(goodDevice());
             return whole.left(whole.size() - 30);
         },
         1330},
        {"declares more than 256 MB",
         [] {
             QByteArray package = ZipTest::zip(
                 goodDevice() << Entry{"big.bin", QByteArray(1000, 'x'), Kind::Stored});
             ZipTest::declareSize(package, "big.bin", 300u * 1024 * 1024);
             return package;
         },
         1331},
        {"holds more than it declares",
         [] {
             QByteArray noise;
             for (int i = 0; i < 4000; ++i)
                 noise.append(char((i * 7919) >> 3 ^ i));
             QByteArray package = ZipTest::zip(goodDevice() << Entry{"noise.bin", noise});
             ZipTest::declareSize(package, "noise.bin", 2000);
             return package;
         },
         1333},
        {"a zip bomb",
         [] {
             return ZipTest::zip(goodDevice() << Entry{"zeros.bin", QByteArray(1 << 20, '\0')});
         },
         1332},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(m_root.path()).removeRecursively();
        QDir().mkpath(m_root.path());
        put(in(u"package.zip"_s), c.bytes());
        const CatalogReport report = add(in(u"package.zip"_s));
        const QString pattern = m_texts.text(c.reason);
        EXPECT_TRUE(report.Refused.startsWith(pattern.section(u"%s"_s, 0, 0)) &&
                    report.Refused.contains(pattern.section(u"%s"_s, 1, 1).left(20)))
            << report.Refused.toStdString();
        EXPECT_TRUE(report.Refused.contains(QDir::toNativeSeparators(in(u"package.zip"_s))));
        EXPECT_TRUE(report.Items.isEmpty());
        EXPECT_EQ(allFiles(), QStringList{u"in/package.zip"_s});
    }
}

// Entries are judged by their content: device descriptions by their root, pictures by being
// named; everything else is ignored with its reason, and directories pass unseen.
TEST_F(CatalogIntakeTest, ClassifiesEntriesByContent)
{
    const CatalogReport report = addZip({{"docs/", {}, Kind::Directory},
                                         {"docs/readme.txt", "Read me"},
                                         {"device.txt", ZipTest::device(u"d"_s)},
                                         {"device-de.xml", "<ExternalTextDocument/>"},
                                         {"other.png", png},
                                         {"d-icon.png", png}});
    EXPECT_EQ(lines(report), (QList<Line>{{u"device.txt"_s, Outcome::Added},
                                          {u"logo.png"_s, Outcome::Missing, 1340},
                                          {u"d-pic.png"_s, Outcome::Missing, 1340},
                                          {u"d-icon.png"_s, Outcome::Added},
                                          {u"readme.txt"_s, Outcome::Ignored, 1336},
                                          {u"device-de.xml"_s, Outcome::Ignored, 1335},
                                          {u"other.png"_s, Outcome::Ignored, 1336}}));
    EXPECT_FALSE(report.complete());
    EXPECT_EQ(report.summary(m_texts),
              u"2 added, 0 already present, 3 ignored, 0 skipped, 0 refused, 2 missing"_s);
}

// Files the catalog already holds: the same bytes are present without a question; other bytes
// are replaced only on Yes, asked once per IODD; Cancel skips everything after.
TEST_F(CatalogIntakeTest, AsksOncePerDeviceBeforeReplacing)
{
    struct Case {
        const char* what;
        QList<Answer> answers; // empty: no question callback
        QList<Line> expected;
        QStringList asked;
    };
    const Case cases[] = {
        {"yes to both",
         {Answer::Yes, Answer::Yes},
         {{u"a.xml"_s, Outcome::Added},
          {u"logo.png"_s, Outcome::Present},
          {u"a-pic.png"_s, Outcome::Added},
          {u"b.xml"_s, Outcome::Added},
          {u"b-pic.png"_s, Outcome::Added}},
         {u"a.xml"_s, u"b.xml"_s}},
        {"no, then yes",
         {Answer::No, Answer::Yes},
         {{u"a.xml"_s, Outcome::Skipped, 1338},
          {u"logo.png"_s, Outcome::Present},
          {u"a-pic.png"_s, Outcome::Skipped, 1338},
          {u"b.xml"_s, Outcome::Added},
          {u"b-pic.png"_s, Outcome::Added}},
         {u"a.xml"_s, u"b.xml"_s}},
        {"cancel",
         {Answer::Cancel},
         {{u"a.xml"_s, Outcome::Skipped, 1339},
          {u"logo.png"_s, Outcome::Present},
          {u"a-pic.png"_s, Outcome::Skipped, 1339},
          {u"b.xml"_s, Outcome::Skipped, 1339},
          {u"b-pic.png"_s, Outcome::Skipped, 1339}},
         {u"a.xml"_s}},
        {"nobody to ask",
         {},
         {{u"a.xml"_s, Outcome::Skipped, 1337},
          {u"logo.png"_s, Outcome::Present},
          {u"a-pic.png"_s, Outcome::Skipped, 1337},
          {u"b.xml"_s, Outcome::Added},
          {u"b-pic.png"_s, Outcome::Skipped, 1337}},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(m_root.path()).removeRecursively();
        // The catalog: a.xml with other bytes, the same logo; b.xml's picture with other bytes.
        put(catalogFile(u"a.xml"_s), "old a");
        put(catalogFile(u"logo.png"_s), png);
        put(catalogFile(u"b-pic.png"_s), "old picture");
        QStringList asked;
        QList<Answer> answers = c.answers;
        CatalogIntake::AskOverwrite ask;
        if (!answers.isEmpty())
            ask = [&](const QString& name) {
                asked.append(name);
                return answers.takeFirst();
            };
        const CatalogReport report = addZip({{"a.xml", ZipTest::device(u"a"_s)},
                                             {"b.xml", ZipTest::device(u"b"_s)},
                                             {"logo.png", png},
                                             {"a-pic.png", png},
                                             {"b-pic.png", png},
                                             {"a-icon.png", png},
                                             {"b-icon.png", png}},
                                            ask);
        // The icons: added unless skipped with their device.
        QList<Line> expected = c.expected;
        const bool aTaken = expected[0].what == Outcome::Added;
        const bool bTaken = expected[3].what == Outcome::Added;
        expected.insert(3, {u"a-icon.png"_s, aTaken ? Outcome::Added : Outcome::Skipped,
                            aTaken ? 0 : expected[0].reasonEntry});
        expected.append({u"b-icon.png"_s, bTaken ? Outcome::Added : Outcome::Skipped,
                         bTaken ? 0 : expected[4].reasonEntry});
        EXPECT_EQ(lines(report), expected);
        EXPECT_EQ(asked, c.asked);
        EXPECT_EQ(TestSupport::readFile(catalogFile(u"a.xml"_s)) == "old a", !aTaken);
        EXPECT_EQ(TestSupport::readFile(catalogFile(u"b-pic.png"_s)) == png,
                  expected[5].what == Outcome::Added);
    }
}

// A plain IODD file brings the pictures it names from its own folder.
TEST_F(CatalogIntakeTest, AddsAPlainFileWithThePicturesBesideIt)
{
    put(in(u"a.xml"_s), ZipTest::device(u"a"_s));
    put(in(u"a-pic.png"_s), png);
    put(in(u"logo.png"_s), png);
    put(in(u"unrelated.png"_s), png);
    const CatalogReport report = add(in(u"a.xml"_s));
    EXPECT_EQ(lines(report), (QList<Line>{{u"a.xml"_s, Outcome::Added},
                                          {u"logo.png"_s, Outcome::Added},
                                          {u"a-pic.png"_s, Outcome::Added},
                                          {u"a-icon.png"_s, Outcome::Missing, 1341}}));
    EXPECT_FALSE(QFileInfo::exists(catalogFile(u"unrelated.png"_s)));
    // Again, from a folder without the pictures: those the catalog holds are present.
    put(in(u"other/a.xml"_s), ZipTest::device(u"a"_s));
    const CatalogReport again = add(in(u"other/a.xml"_s));
    EXPECT_EQ(lines(again), (QList<Line>{{u"a.xml"_s, Outcome::Present},
                                         {u"logo.png"_s, Outcome::Present},
                                         {u"a-pic.png"_s, Outcome::Present},
                                         {u"a-icon.png"_s, Outcome::Missing, 1341}}));
}

// A plain file that is no readable IODD is refused whole, the size judged before reading.
TEST_F(CatalogIntakeTest, RefusesPlainFilesThatAreNoDevice)
{
    struct Case {
        const char* name;
        QByteArray bytes;
        qint64 resize;
        int reason;
    };
    const Case cases[] = {
        {"language-de.xml", "<ExternalTextDocument/>", 0, 1345},
        {"broken.xml", "<IODevice", 0, 1345},
        {"huge.xml", ZipTest::device(u"h"_s), 17 * 1024 * 1024, 1334},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = in(QString::fromUtf8(c.name));
        put(path, c.bytes);
        if (c.resize) {
            ASSERT_TRUE(QFile::resize(path, c.resize));
        }
        const CatalogReport report = add(path);
        EXPECT_TRUE(report.Refused.startsWith(m_texts.text(c.reason).section(u"%s"_s, 0, 0)))
            << report.Refused.toStdString();
        EXPECT_FALSE(QFileInfo::exists(catalog() + u'/' + QString::fromUtf8(c.name)));
    }
}

// Taking an IODD out takes the pictures no other IODD names.
TEST_F(CatalogIntakeTest, RemovesADeviceWithThePicturesOnlyItNames)
{
    for (const QString& device : {u"a"_s, u"b"_s}) {
        put(catalogFile(device + u".xml"_s), ZipTest::device(device));
        put(catalogFile(device + u"-pic.png"_s), png);
    }
    put(catalogFile(u"logo.png"_s), png);
    IoddCatalog listing;
    const auto remove = [&](const QString& name) {
        return lines(CatalogRemoval::remove(name, listing, catalog(), QString(), m_texts));
    };
    EXPECT_EQ(remove(u"a.xml"_s), (QList<Line>{{u"a.xml"_s, Outcome::Removed},
                                               {u"logo.png"_s, Outcome::Kept, 1342},
                                               {u"a-pic.png"_s, Outcome::Removed}}));
    EXPECT_EQ(remove(u"a.xml"_s), (QList<Line>{{u"a.xml"_s, Outcome::Refused, 1343}}));
    EXPECT_EQ(remove(u"logo.png"_s), (QList<Line>{{u"logo.png"_s, Outcome::Refused, 1342}}));
    EXPECT_EQ(remove(u"../b.xml"_s), (QList<Line>{{u"../b.xml"_s, Outcome::Refused, 1344}}));
    EXPECT_EQ(remove(u"b.xml"_s), (QList<Line>{{u"b.xml"_s, Outcome::Removed},
                                               {u"logo.png"_s, Outcome::Removed},
                                               {u"b-pic.png"_s, Outcome::Removed}}));
    EXPECT_TRUE(QDir(catalog()).isEmpty());
}

// --- files and names from outside ---

// A picture beside a plain IODD is read only when it is a file of its own: a link would copy
// any file of the machine into the catalog, and from there into configurations.
TEST_F(CatalogIntakeTest, PicturesBesideAFileAreNeverReadThroughALink)
{
    QTemporaryDir outside;
    const QString secret = outside.filePath(u"secret.txt"_s);
    TestSupport::writeFile(secret, "a secret");
    put(in(u"a.xml"_s), ZipTest::device(u"a"_s));
    put(in(u"a-pic.png"_s), png);
    if (!TestSupport::makeSymbolicLink(secret, in(u"logo.png"_s)) ||
        !TestSupport::makeSymbolicLink(outside.filePath(u"gone.png"_s), in(u"a-icon.png"_s)))
        GTEST_SKIP() << "this system does not let the test make a symbolic link";
    const CatalogReport report = add(in(u"a.xml"_s));
    EXPECT_EQ(lines(report), (QList<Line>{{u"logo.png"_s, Outcome::Refused, 1325},
                                          {u"a-icon.png"_s, Outcome::Refused, 1325},
                                          {u"a.xml"_s, Outcome::Added},
                                          {u"a-pic.png"_s, Outcome::Added}}));
    EXPECT_EQ(allFiles().filter(u"IODD_Catalog/"_s),
              (QStringList{u"IODD_Catalog/a-pic.png"_s, u"IODD_Catalog/a.xml"_s}));
}

// A link left in the catalog is never written through, whatever it points at.
TEST_F(CatalogIntakeTest, ALinkInTheCatalogIsNeverWrittenThrough)
{
    QTemporaryDir outside;
    QDir().mkpath(catalog());
    const QString planted = outside.filePath(u"planted.png"_s);
    if (!TestSupport::makeSymbolicLink(planted, catalogFile(u"logo.png"_s)))
        GTEST_SKIP() << "this system does not let the test make a symbolic link";
    const CatalogReport report = addZip(goodDevice(), [](const QString&) { return Answer::Yes; });
    ASSERT_EQ(lines(report).at(1).file, u"logo.png"_s);
    EXPECT_EQ(report.Items.at(1).What, Outcome::Refused);
    EXPECT_TRUE(report.Items.at(1).Reason.contains(u"symbolic link"_s))
        << report.Items.at(1).Reason.toStdString();
    EXPECT_FALSE(QFileInfo::exists(planted));
}

// Only a plain name with a picture's extension is a picture: another name an IODD gives (another
// device description, a path) is reported and never written or removed.
TEST_F(CatalogIntakeTest, OnlyPictureNamesAreTakenOrRemovedAsPictures)
{
    const QByteArray other = ZipTest::device(u"other"_s);
    put(catalogFile(u"Other-Device.xml"_s), other);
    const QByteArray naming =
        ZipTest::device(u"n"_s, u"../logo.png"_s, u"n-pic.png"_s, u"Other-Device.xml"_s);
    const CatalogReport report =
        addZip({{"n.xml", naming}, {"n-pic.png", png}, {"Other-Device.xml", "not a device"}},
               [](const QString&) { return Answer::Yes; });
    EXPECT_EQ(lines(report), (QList<Line>{{u"n.xml"_s, Outcome::Added},
                                          {u"../logo.png"_s, Outcome::Ignored, 1344},
                                          {u"Other-Device.xml"_s, Outcome::Ignored, 1348},
                                          {u"n-pic.png"_s, Outcome::Added},
                                          {u"Other-Device.xml"_s, Outcome::Ignored, 1335}}));
    EXPECT_TRUE(report.complete());
    EXPECT_EQ(TestSupport::readFile(catalogFile(u"Other-Device.xml"_s)), other);

    IoddCatalog listing;
    CatalogRemoval::remove(u"n.xml"_s, listing, catalog(), QString(), m_texts);
    EXPECT_EQ(TestSupport::readFile(catalogFile(u"Other-Device.xml"_s)), other);
    EXPECT_FALSE(QFileInfo::exists(catalogFile(u"n-pic.png"_s)));
}

// Windows holds one file for names that differ only in letter case.
TEST_F(CatalogIntakeTest, NamesThatDifferOnlyInLetterCaseAreOneName)
{
    const QByteArray first = ZipTest::device(u"first"_s);
    const QByteArray second = ZipTest::device(u"second"_s);
    const CatalogReport twice = addZip({{"IO-Link-16.xml", first}, {"io-link-16.XML", second}});
    EXPECT_EQ(lines(twice).first(), (Line{u"IO-Link-16.xml"_s, Outcome::Added}));
    EXPECT_TRUE(lines(twice).contains(Line{u"io-link-16.XML"_s, Outcome::Refused, 1329}));

    put(in(u"io-link-16.XML"_s), second);
    QStringList asked;
    const auto answer = [&asked](Answer given) {
        return [&asked, given](const QString& name) {
            asked.append(name);
            return given;
        };
    };
    EXPECT_EQ(lines(add(in(u"io-link-16.XML"_s), answer(Answer::No))).first(),
              (Line{u"io-link-16.XML"_s, Outcome::Skipped, 1338}));
    EXPECT_EQ(asked, QStringList{u"io-link-16.XML"_s});
    EXPECT_TRUE(QDir(catalog()).entryList(QDir::Files).contains(u"IO-Link-16.xml"_s));
    EXPECT_EQ(TestSupport::readFile(catalogFile(u"IO-Link-16.xml"_s)), first);

    EXPECT_EQ(lines(add(in(u"io-link-16.XML"_s), answer(Answer::Yes))).first(),
              (Line{u"io-link-16.XML"_s, Outcome::Added}));
    if (TestSupport::underWine())
        GTEST_SKIP() << "Wine keeps a file's old spelling through a rename that changes only "
                        "its letter case";
    const QStringList files = QDir(catalog()).entryList({u"*.xml"_s, u"*.XML"_s}, QDir::Files);
    EXPECT_EQ(files, QStringList{u"io-link-16.XML"_s}) << "the new spelling replaces the old";
    EXPECT_EQ(TestSupport::readFile(catalogFile(u"io-link-16.XML"_s)), second);
    EXPECT_EQ(lines(add(in(u"io-link-16.XML"_s))).first(),
              (Line{u"io-link-16.XML"_s, Outcome::Present}));
}

TEST_F(CatalogIntakeTest, NamesWindowsCannotHoldAreRefused)
{
    const CatalogReport report = addZip({{"CON.xml", ZipTest::device(u"c"_s)},
                                         {"CONIN$.xml", ZipTest::device(u"i"_s)},
                                         {"conout$.xml", ZipTest::device(u"o"_s)},
                                         {"ok.xml", ZipTest::device(u"ok"_s)},
                                         {"trailing.xml.", ZipTest::device(u"t"_s)}});
    const QList<Line> found = lines(report);
    EXPECT_TRUE(found.contains(Line{u"CON.xml"_s, Outcome::Refused, 112}));
    EXPECT_TRUE(found.contains(Line{u"CONIN$.xml"_s, Outcome::Refused, 112}));
    EXPECT_TRUE(found.contains(Line{u"conout$.xml"_s, Outcome::Refused, 112}));
    EXPECT_TRUE(found.contains(Line{u"trailing.xml."_s, Outcome::Refused, 113}));
    EXPECT_TRUE(found.contains(Line{u"ok.xml"_s, Outcome::Added}));
    EXPECT_FALSE(QFileInfo::exists(catalogFile(u"CON.xml"_s)));
}

// A picture from a package is held to the limit a picture beside an IODD is held to, and an
// entry refused is said once, not also as missing.
TEST_F(CatalogIntakeTest, PicturesAreCappedAtSixteenMegabytesOnEveryRoute)
{
    QByteArray large(IoddReader::MaxFileSize + 1, '\0');
    for (qsizetype i = 0; i < large.size(); ++i)
        large[i] = char((i * 2654435761u) >> 13); // hardly compressible
    const CatalogReport report = addZip({{"a.xml", ZipTest::device(u"a"_s)},
                                         {"logo.png", large, Kind::Stored},
                                         {"a-pic.png", png},
                                         {"a-icon.png", png}});
    EXPECT_EQ(lines(report), (QList<Line>{{u"a.xml"_s, Outcome::Added},
                                          {u"a-pic.png"_s, Outcome::Added},
                                          {u"a-icon.png"_s, Outcome::Added},
                                          {u"logo.png"_s, Outcome::Refused, 1334}}));
    EXPECT_FALSE(QFileInfo::exists(catalogFile(u"logo.png"_s)));
}

TEST_F(CatalogIntakeTest, APackageWithNothingToTakeSaysSo)
{
    const CatalogReport report = addZip({{"readme.txt", "Read me"}});
    EXPECT_EQ(lines(report), (QList<Line>{{u"readme.txt"_s, Outcome::Ignored, 1336},
                                          {u"package.zip"_s, Outcome::Refused, 1349}}));
    EXPECT_FALSE(report.complete());
}

// What an add stopped half-way left under the tool's temporary name goes with the next add or
// listing; a user's files of any other name (those of the form QSaveFile gives its temporary
// files among them), temporary names of other kinds or targets and files younger than the
// program stay.
TEST_F(CatalogIntakeTest, LeftoversOfAnInterruptedAddAreRemoved)
{
    const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-3600);
    const auto putOld = [&](const QString& name) {
        put(catalogFile(name), "left");
        QFile file(catalogFile(name));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(before, QFileDevice::FileModificationTime));
    };
    const QString leftPicture = FileNames::temporaryName(u"pic.png"_s, "save"_L1);
    const QString leftDevice = FileNames::temporaryName(u"a.xml"_s, "save"_L1);
    const QStringList kept{u"X.xml.bak001"_s,
                           u"X.xml.v2copy"_s,
                           u"pic.png.ubaIqu"_s,
                           u"a.xml.Q1w2E3"_s,
                           FileNames::temporaryName(u"notes.txt"_s, "save"_L1),
                           FileNames::temporaryName(u"b.xml"_s, "new"_L1)};
    for (const QString& name : kept + QStringList{leftPicture, leftDevice})
        putOld(name);
    const QString young = FileNames::temporaryName(u"now.png"_s, "save"_L1);
    put(catalogFile(young), "a save under way");
    IoddCatalog().Read_Catalog(catalog(), QString());
    QStringList expected = kept + QStringList{young};
    expected.sort();
    EXPECT_EQ(QDir(catalog()).entryList(QDir::Files | QDir::Hidden, QDir::Name), expected);
    const QString leftOver = FileNames::temporaryName(u"b.png"_s, "save"_L1);
    putOld(leftOver);
    addZip(goodDevice());
    EXPECT_FALSE(QFileInfo::exists(catalogFile(leftOver)));
    EXPECT_TRUE(QFileInfo::exists(catalogFile(u"X.xml.bak001"_s)));
}

// The IO-Link standard definitions, with their language files, go to their own folder, from a
// package or as a file with its language files beside it.
TEST_F(CatalogIntakeTest, StandardDefinitionsGoIntoTheirFolder)
{
    const QByteArray definitions =
        "<IODDStandardDefinitions xmlns=\"http://www.io-link.com/IODD/2010/10\"/>";
    const QByteArray german = "<ExternalTextDocument/>";
    const CatalogReport package = addZip({{"IODD-StandardDefinitions1.1-de.xml", german},
                                          {"IODD-StandardDefinitions1.1.xml", definitions},
                                          {"IODD-Other1.1-de.xml", german}});
    EXPECT_EQ(lines(package),
              (QList<Line>{{u"IOLink_StaDef/IODD-StandardDefinitions1.1-de.xml"_s, Outcome::Added},
                           {u"IOLink_StaDef/IODD-StandardDefinitions1.1.xml"_s, Outcome::Added},
                           {u"IODD-Other1.1-de.xml"_s, Outcome::Ignored, 1335}}));
    EXPECT_EQ(TestSupport::readFile(standardDefinitions() + u"/IODD-StandardDefinitions1.1.xml"_s),
              definitions);

    put(in(u"IODD-StandardDefinitions1.0.1.xml"_s), definitions);
    put(in(u"IODD-StandardDefinitions1.0.1-fr.xml"_s), german);
    put(in(u"IODD-StandardDefinitions1.0.1-fr.txt"_s), german);
    const CatalogReport file = add(in(u"IODD-StandardDefinitions1.0.1.xml"_s));
    EXPECT_EQ(
        lines(file),
        (QList<Line>{{u"IOLink_StaDef/IODD-StandardDefinitions1.0.1.xml"_s, Outcome::Added},
                     {u"IOLink_StaDef/IODD-StandardDefinitions1.0.1-fr.xml"_s, Outcome::Added}}));
    // A language file alone belongs to the definitions the folder holds.
    put(in(u"IODD-StandardDefinitions1.1-it.xml"_s), german);
    EXPECT_EQ(
        lines(add(in(u"IODD-StandardDefinitions1.1-it.xml"_s))),
        (QList<Line>{{u"IOLink_StaDef/IODD-StandardDefinitions1.1-it.xml"_s, Outcome::Added}}));
    EXPECT_FALSE(QDir(catalog()).exists()) << "nothing went to the device catalog";
}

} // namespace
