// The catalog's listing and additions, in a temporary folder.

#include "IoddTestSupport.h"

#include "common/KtError.h"
#include "iodd/IoddCatalog.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace IoddTest;

namespace {

// Exercises IoddCatalog::Read_Catalog on a temporary folder. It checks which files become device
// entries, which become problems with a reason, which are passed over, and which standard
// definitions files are reported missing. fixture loads a file from the iodd test data, and the
// test class writes it under a name of the test's choosing. A test may call Read_Catalog on one
// m_catalog several times. Later calls reuse what was read before unless a file's size or
// modification time changed, yet still see files that were added or removed. Entries and problems
// come in file-name order, letter case ignored.
QByteArray fixture(const char* name)
{
    return TestSupport::readFile(
        TestSupport::dataPath(QStringLiteral("iodd/") + QString::fromUtf8(name)));
}

class IoddCatalogTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_folder.isValid()); }
    QString path(const char* name) const { return m_folder.filePath(QString::fromUtf8(name)); }
    void put(const char* name, const QByteArray& bytes) const
    {
        TestSupport::writeFile(path(name), bytes);
    }

    QTemporaryDir m_folder;
    IoddCatalog m_catalog;
};

TEST_F(IoddCatalogTest, ListsReadableDevicesAndReportsTheOthersApart)
{
    put("b-rules.xml", fixture("DeviceRules.xml"));
    // The same device again under a capitalised name and an upper-case extension, to test ordering
    // and duplicate devices.
    put("A-same-device.XML", fixture("DeviceRules.xml"));
    put("c-old.xml", fixture("Revision10WithBaudrate.xml"));
    put("language-de.xml", fixture("RootNotIODevice.xml"));
    put("broken.xml", fixture("NotWellFormed.xml"));
    put("notes.txt", "not listed");
    // A folder whose name ends in .xml must not be listed or reported.
    ASSERT_TRUE(QDir(m_folder.path()).mkdir(QStringLiteral("folder.xml")));

    const IoddCatalog::Listing listing =
        m_catalog.Read_Catalog(m_folder.path(), fixtureStandardDefinitions());
    // Three entries: the two copies of DeviceRules and the older file. The language file and the
    // broken file become problems, and notes.txt and the folder are neither.
    ASSERT_EQ(listing.Entries.size(), 3);
    // In file-name order, letter case ignored; the same device twice, each with its file.
    EXPECT_EQ(listing.Entries[0].FileName, QStringLiteral("A-same-device.XML"));
    EXPECT_EQ(listing.Entries[1].FileName, QStringLiteral("b-rules.xml"));
    EXPECT_EQ(listing.Entries[1].VendorName, QStringLiteral("Rules Maker"));
    EXPECT_EQ(listing.Entries[1].DeviceName, QStringLiteral("Rules Device"));
    // A vendor name that is no text id, and a device name id without texts, as they stand.
    EXPECT_EQ(listing.Entries[2].VendorName, QStringLiteral("Old Maker"));
    // Its device name id has no text in the file, so the name comes back empty instead of falling
    // back to the id.
    EXPECT_EQ(listing.Entries[2].DeviceName, QString());

    // Problems are also in file-name order: broken.xml before language-de.xml.
    ASSERT_EQ(listing.Problems.size(), 2);
    EXPECT_EQ(listing.Problems[0].FileName, QStringLiteral("broken.xml"));
    EXPECT_TRUE(listing.Problems[0].Reason.contains(u"not well-formed"));
    EXPECT_EQ(listing.Problems[1].FileName, QStringLiteral("language-de.xml"));
    EXPECT_TRUE(listing.Problems[1].Reason.contains(u"not an IODD device description"));
    // Empty because the fixture standard definitions folder holds both files.
    EXPECT_TRUE(listing.MissingStandardDefinitions.isEmpty());
}

TEST_F(IoddCatalogTest, NamesAMissingStandardDefinitionsFileOnce)
{
    put("one.xml", fixture("DeviceRules.xml"));
    put("two.xml", fixture("DeviceRules.xml"));
    put("old.xml", fixture("Revision10WithBaudrate.xml"));
    QTemporaryDir standard;
    ASSERT_TRUE(standard.isValid());
    // Only the 1.0.1 definitions are put in place; the two 1.1 devices need the other file.
    QFile::copy(fixtureStandardDefinitions() + TIODD::StandardDefinitions101,
                standard.filePath(TIODD::StandardDefinitions101));

    IoddCatalog::Listing listing = m_catalog.Read_Catalog(m_folder.path(), standard.path() + u'/');
    EXPECT_EQ(listing.Entries.size(), 3);
    // Two devices need the same missing file, yet it is named once. The older device finds its
    // file.
    EXPECT_EQ(listing.MissingStandardDefinitions, QStringList{TIODD::StandardDefinitions11});

    // Placed afterwards: the next listing sees it, although the devices come from memory.
    QFile::copy(fixtureStandardDefinitions() + TIODD::StandardDefinitions11,
                standard.filePath(TIODD::StandardDefinitions11));
    // This call passes the folder without a trailing slash, the first one with it; both must be
    // accepted.
    listing = m_catalog.Read_Catalog(m_folder.path(), standard.path());
    EXPECT_TRUE(listing.MissingStandardDefinitions.isEmpty());
}

TEST_F(IoddCatalogTest, ReadsAChangedFileAgainAndForgetsRemovedOnes)
{
    put("device.xml", fixture("DeviceRules.xml"));
    put("gone.xml", fixture("DeviceRules.xml"));
    // An empty standard definitions path still lets devices be listed.
    EXPECT_EQ(m_catalog.Read_Catalog(m_folder.path(), QString()).Entries.size(), 2);

    // Other size and time: read again, now not well-formed.
    put("device.xml", fixture("NotWellFormed.xml"));
    // Moved a minute ahead, so the time differs from the first read even if both writes fall
    // within the clock's resolution.
    QFile(path("device.xml"))
        .setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime);
    // A file removed since the last listing must not stay in the entries.
    ASSERT_TRUE(QFile::remove(path("gone.xml")));
    const IoddCatalog::Listing listing = m_catalog.Read_Catalog(m_folder.path(), QString());
    EXPECT_TRUE(listing.Entries.isEmpty());
    ASSERT_EQ(listing.Problems.size(), 1);
    EXPECT_EQ(listing.Problems[0].FileName, QStringLiteral("device.xml"));
}

TEST_F(IoddCatalogTest, AChangedTimeAloneIsEnoughToReadAFileAgain)
{
    const QByteArray device = fixture("DeviceRules.xml");
    put("device.xml", device);
    ASSERT_EQ(m_catalog.Read_Catalog(m_folder.path(), QString()).Entries.size(), 1);

    // The same size, other bytes: the file is no longer a device description.
    QByteArray changed = device;
    // The root tag's position; it must exist for the edit below to mean anything.
    const qsizetype root = changed.indexOf("<IODevice");
    ASSERT_GE(root, 0);
    // Index 8 from the start of "<IODevice" is its last 'e', so the tag becomes "<IODevicX": the
    // same size, but no longer a device root.
    changed[root + 8] = 'X';
    put("device.xml", changed);
    // Size alone would not reveal the change, so only the later modification time can make the
    // catalog read the file again.
    QFile(path("device.xml"))
        .setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime);
    const IoddCatalog::Listing listing = m_catalog.Read_Catalog(m_folder.path(), QString());
    EXPECT_TRUE(listing.Entries.isEmpty());
    EXPECT_EQ(listing.Problems.size(), 1);
}

TEST_F(IoddCatalogTest, MissingOrEmptyFolderGivesAnEmptyListing)
{
    // An existing empty folder and one that does not exist give the same empty listing, with no
    // problems.
    for (const QString& folder : {m_folder.path(), m_folder.filePath(QStringLiteral("absent"))}) {
        const IoddCatalog::Listing listing = m_catalog.Read_Catalog(folder, QString());
        EXPECT_TRUE(listing.Entries.isEmpty());
        EXPECT_TRUE(listing.Problems.isEmpty());
    }
}

TEST_F(IoddCatalogTest, ListingAgainSeesAnAddedFileInItsPlace)
{
    put("b-rules.xml", fixture("DeviceRules.xml"));
    put("d-old.xml", fixture("Revision10WithBaudrate.xml"));
    IoddCatalog::Listing listing =
        m_catalog.Read_Catalog(m_folder.path(), fixtureStandardDefinitions());
    ASSERT_EQ(listing.Entries.size(), 2);
    // Unchanged: the same listing from memory.
    const IoddCatalog::Listing again =
        m_catalog.Read_Catalog(m_folder.path(), fixtureStandardDefinitions());
    ASSERT_EQ(again.Entries.size(), 2);
    EXPECT_EQ(again.Entries[0].FileName, listing.Entries[0].FileName);
    EXPECT_EQ(again.Entries[1].VendorName, listing.Entries[1].VendorName);

    // C-between.xml sorts between b-rules and d-old only when case is ignored; broken.xml becomes
    // a problem, not an entry.
    put("C-between.xml", fixture("DeviceRules.xml"));
    put("broken.xml", fixture("NotWellFormed.xml"));
    listing = m_catalog.Read_Catalog(m_folder.path(), fixtureStandardDefinitions());
    ASSERT_EQ(listing.Entries.size(), 3);
    EXPECT_EQ(listing.Entries[0].FileName, QStringLiteral("b-rules.xml"));
    EXPECT_EQ(listing.Entries[1].FileName, QStringLiteral("C-between.xml"));
    EXPECT_EQ(listing.Entries[1].DeviceName, QStringLiteral("Rules Device"));
    EXPECT_EQ(listing.Entries[2].FileName, QStringLiteral("d-old.xml"));
    ASSERT_EQ(listing.Problems.size(), 1);
    EXPECT_EQ(listing.Problems[0].FileName, QStringLiteral("broken.xml"));
}

TEST_F(IoddCatalogTest, ListingAgainKnowsTheNamesTheListingTakes)
{
    // An upper-case extension and a hidden file are listed; a folder named like a file is not.
    put("UPPER.XML", fixture("DeviceRules.xml"));
    put(".hidden.xml", fixture("DeviceRules.xml"));
    // A folder named like an IODD file must stay out of both listings.
    ASSERT_TRUE(QDir(m_folder.path()).mkdir(QStringLiteral("folder.xml")));
    const auto fileNames = [this] {
        QStringList names;
        for (const IoddCatalog::Entry& entry :
             m_catalog.Read_Catalog(m_folder.path(), QString()).Entries)
            names.append(entry.FileName);
        return names;
    };
    // The name starting with a dot sorts before the upper-case one.
    const QStringList listed{QStringLiteral(".hidden.xml"), QStringLiteral("UPPER.XML")};
    EXPECT_EQ(fileNames(), listed);
    EXPECT_EQ(fileNames(), listed); // from memory

    // A change to either file is seen.
    put(".hidden.xml", fixture("NotWellFormed.xml"));
    QFile(path(".hidden.xml"))
        .setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime);
    // The hidden file now fails to parse, so only UPPER.XML stays among the entries.
    EXPECT_EQ(fileNames(), QStringList{QStringLiteral("UPPER.XML")});
}

TEST_F(IoddCatalogTest, NamesAreLookedUpAsSimpleDecodeDoes)
{
    // Ids equal but for the case of a-z, with letters beyond ASCII, an id spelt with a character
    // reference, an id only a non-ASCII case apart, and a first text without id.
    const QByteArray device =
        QStringLiteral(
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<IODevice><ProfileHeader><ProfileRevision>1.1</ProfileRevision></ProfileHeader>"
            "<ProfileBody><DeviceIdentity vendorName=\"t_vendor_\u00e4\">"
            "<DeviceName textId=\"TN_\u00d6l\"/></DeviceIdentity></ProfileBody>"
            "<ExternalTextCollection><PrimaryLanguage xml:lang=\"en\">"
            "<Text value=\"no id\"/>"
            "<Text id=\"tn_\u00f6l\" value=\"other case beyond ASCII\"/>"
            "<Text id=\"T_VENDOR_&#228;\" value=\"Maker \u00e4\"/>"
            "<Text id=\"t_vendor_\u00e4\" value=\"second\"/>"
            "</PrimaryLanguage></ExternalTextCollection></IODevice>")
            .toUtf8();
    put("device.xml", device);
    // No device name and no vendor name: both the first text without id.
    put("empty.xml", QByteArrayLiteral("<IODevice><ExternalTextCollection><PrimaryLanguage>"
                                       "<Text value=\"nameless\"/></PrimaryLanguage>"
                                       "</ExternalTextCollection></IODevice>"));
    const IoddCatalog::Listing listing =
        m_catalog.Read_Catalog(m_folder.path(), fixtureStandardDefinitions());
    ASSERT_EQ(listing.Entries.size(), 2);
    // Each entry's names are checked against a simple decode of the same file, so the listing and
    // GetDesc_ExtTextCol must resolve names the same way.
    for (const IoddCatalog::Entry& entry : listing.Entries) {
        TIODD iodd;
        iodd.FStandardDef_Path = fixtureStandardDefinitions();
        iodd.Decode_IODD(m_folder.filePath(entry.FileName), true);
        const TDeviceIdentity& identity = *iodd.ProfileBody->DeviceIdentity;
        EXPECT_EQ(entry.VendorName, iodd.GetDesc_ExtTextCol(false, identity.FVendorName));
        EXPECT_EQ(entry.DeviceName, iodd.GetDesc_ExtTextCol(false, identity.FDeviceName));
    }
    // "T_VENDOR_&#228;" equals the vendor id once the character reference is resolved and a-z case
    // is ignored. It comes before "second", so the first matching text wins.
    EXPECT_EQ(listing.Entries[0].VendorName, QStringLiteral("Maker \u00e4"));
    // "TN_Öl" and "tn_öl" differ only in the case of a letter beyond ASCII, which is not ignored,
    // so no text matches and the id itself is shown.
    EXPECT_EQ(listing.Entries[0].DeviceName, QStringLiteral("TN_\u00d6l"));
    EXPECT_EQ(listing.Entries[1].VendorName, QStringLiteral("nameless"));
    // With neither name stated, both lookups land on the first text that has no id.
    EXPECT_EQ(listing.Entries[1].DeviceName, QStringLiteral("nameless"));
}

} // namespace

// A file above the IODD size limit is listed as unreadable, judged by its size alone (the
// file is sparse: reading it would find zeros, not a device).
TEST_F(IoddCatalogTest, ListsAFileAboveTheSizeLimitAsUnreadable)
{
    put("huge.xml", fixture("DeviceRules.xml"));
    // 17 × 1024 × 1024 = 17,825,792 bytes, above the 16 MB the reason names. Resizing leaves
    // everything after the device's bytes unwritten.
    ASSERT_TRUE(QFile::resize(path("huge.xml"), 17 * 1024 * 1024));
    const IoddCatalog::Listing listing =
        m_catalog.Read_Catalog(m_folder.path(), fixtureStandardDefinitions());
    EXPECT_TRUE(listing.Entries.isEmpty());
    ASSERT_EQ(listing.Problems.size(), 1);
    EXPECT_EQ(listing.Problems[0].FileName, QStringLiteral("huge.xml"));
    EXPECT_TRUE(listing.Problems[0].Reason.contains(QStringLiteral("larger than 16 MB")))
        << listing.Problems[0].Reason.toStdString();
}

// What the listing carries for the window and the command line: the schema version and the
// pictures, where a picture name that is no plain file name counts as absent.
TEST_F(IoddCatalogTest, ListsVersionAndPictureNames)
{
    // One hand-made device per row: the root's attributes decide the version, the logo and icon
    // names test the plain-name rule.
    struct Case {
        const char* head; // the root's attributes and the profile header
        const char* logo;
        const char* icon;
        const char* version;
        const char* deviceIcon;
        const char* pictures; // separated by commas
    };
    // A root that names the IODD 1.1 schema file in its schemaLocation.
    const char* schema11 =
        "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
        "xsi:schemaLocation=\"http://www.io-link.com/IODD/2010/10 IODD1.1.xsd\">";
    // Trace: row 1 gives version 1.1, and its pictures list the logo, the symbol and the icon,
    // then other.png. s.png is listed only once although both variants name it. Row 2's 1.0.1
    // schema wins over revision 1.1, and the empty logo is left out. In row 3, revision 1.00 gives
    // 1.0.1, and "../logo.png" and "sub/i.png" are dropped, leaving no device icon. Row 4 drops
    // "C:logo.png" and "..\i.png". In row 5 nothing states a version, and "/etc/logo.png" is
    // dropped.
    const Case cases[] = {
        {schema11, "logo.png", "i.png", "1.1", "i.png", "logo.png,s.png,i.png"},
        {"xsi:schemaLocation=\"x IODD1.0.1.xsd\"><ProfileHeader><ProfileRevision>1.1"
         "</ProfileRevision></ProfileHeader>",
         "", "i.png", "1.0.1", "i.png", "s.png,i.png"},
        {"><ProfileHeader><ProfileRevision>1.00</ProfileRevision></ProfileHeader>", "../logo.png",
         "sub/i.png", "1.0.1", "", "s.png"},
        {"><ProfileHeader><ProfileRevision>1.1</ProfileRevision></ProfileHeader>", "C:logo.png",
         "..\\i.png", "1.1", "", "s.png"},
        {">", "/etc/logo.png", "", "", "", "s.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.head);
        put("device.xml",
            QByteArray("<IODevice ") + c.head +
                "<ProfileBody><DeviceIdentity vendorName=\"V\"><VendorLogo name=\"" + c.logo +
                "\"/><DeviceVariantCollection><DeviceVariant deviceSymbol=\"s.png\" deviceIcon=\"" +
                c.icon +
                "\"/><DeviceVariant deviceSymbol=\"s.png\" deviceIcon=\"other.png\"/>"
                "</DeviceVariantCollection></DeviceIdentity></ProfileBody></IODevice>");
        // A fresh catalog for each row, so no earlier read of the rewritten device.xml can be
        // reused.
        IoddCatalog catalog;
        const IoddCatalog::Listing listing =
            catalog.Read_Catalog(m_folder.path(), fixtureStandardDefinitions());
        ASSERT_EQ(listing.Entries.size(), 1);
        EXPECT_EQ(listing.Entries[0].IoddVersion, QString::fromUtf8(c.version));
        EXPECT_EQ(listing.Entries[0].DeviceIcon, QString::fromUtf8(c.deviceIcon));
        // The second variant's icon always ends the list.
        EXPECT_EQ(listing.Entries[0].Pictures, QString::fromUtf8(c.pictures).split(u',')
                                                   << QStringLiteral("other.png"));
    }
}
