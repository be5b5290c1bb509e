// A new configuration, made by `kt40512-cli new` as by the main window's New, passes its check
// and compiles to the parameters the window shows; a folder without ParGen.xml does not pass.

#include "configuration/NewConfiguration.h"
#include "common/KtError.h"
#include "common/TextFormat.h"
#include "compiler/BankDump.h"
#include "parameters/NewParameters.h"
#include "parameters/ParGenFile.h"
#include "parameters/ParameterKeys.h"
#include "texts/TextTable.h"

#include "iolink/CliTestSupport.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using IoLinkTest::CliRun;
using namespace Qt::StringLiterals;

namespace {

// Each test gets two temporary folders: one passed to the command as its application folder, with
// an IOLink_StaDef subfolder, and a separate work folder where configurations are made. The text
// table gives the expected messages by their numbers.
class NewConfiguration_ : public testing::Test {
protected:
    void SetUp() override
    {
        // Asserting here stops the test before its body when a folder cannot be made.
        ASSERT_TRUE(m_app.isValid());
        ASSERT_TRUE(QDir().mkpath(m_app.filePath(u"IOLink_StaDef"_s)));
        m_texts.Fill_Default_Texts();
    }

    CliRun run(const QStringList& arguments) const
    {
        // Every command runs with the same application folder; status, out and err are compared by
        // the tests.
        return IoLinkTest::runCli(arguments, m_app.path());
    }
    QString path(const QString& name) const { return m_work.filePath(name); }
    QStringList entriesOf(const QString& folder) const
    {
        // Hidden entries are listed and . and .. are not, in name order, so a folder holding only
        // .keep gives {".keep"} rather than an empty list.
        return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                                      QDir::Name);
    }

    QTemporaryDir m_app;
    QTemporaryDir m_work;
    TextTable m_texts;
};

TEST_F(NewConfiguration_, MadeByTheCommandItPassesItsCheckAndCompilesToTheShownDefaults)
{
    // The cases cover no option, which must give variant 0; a lower-case code, which must be read
    // as variant 2; and an upper-case code written into a folder that already exists but is empty,
    // variant 9. The number is an index into ParameterKeys::variantCodes.
    const struct {
        QString folder;
        QStringList options;
        int variant;
        bool existsEmpty;
    } cases[] = {
        {u"Line 4"_s, {}, 0, false},
        {u"Press-2"_s, {u"--variant"_s, u"gw40512-a1-2a-2b"_s}, 2, false},
        {u"Empty"_s, {u"--variant"_s, u"GW40512-A1-4A-2B"_s}, 9, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder.toStdString());
        const QString folder = path(c.folder);
        // Only this case makes the folder first; the others leave it to the command inside the
        // existing work folder.
        if (c.existsEmpty) {
            ASSERT_TRUE(QDir().mkdir(folder));
        }
        const CliRun made = run(QStringList{u"new"_s, folder} + c.options);
        ASSERT_EQ(made.status, 0) << made.err.constData();
        // The expected code comes from the variant index and the client id from the folder's name
        // alone, not its full path, independently of what the command printed.
        const QString code = ParameterKeys::variantCodes().at(c.variant);
        const QString clientId = NewParameters::clientId(c.folder);
        EXPECT_EQ(QString::fromUtf8(made.out),
                  TextFormat::printf(m_texts.text(3723), c.folder, QDir::toNativeSeparators(folder),
                                     code, clientId) +
                      u'\n');
        // The command's top level is exactly ParGen.xml and bin.
        EXPECT_EQ(entriesOf(folder), (QStringList{u"ParGen.xml"_s, u"bin"_s}));
        // The window's defaults, the name's client id and the variant as the window stores it.
        const ParameterSet parameters = ParGenFile::read(folder + u"/ParGen.xml"_s);
        // The whole set must match what NewParameters builds for the same name and variant, and
        // the variant key must hold the code text, not its index.
        EXPECT_EQ(parameters, NewParameters::of(c.folder, c.variant));
        EXPECT_EQ(parameters.value(ParameterKey::IOLink_SelectDevice), code);

        const CliRun check = run({u"check"_s, folder});
        EXPECT_EQ(check.status, 0) << check.err.constData();
        EXPECT_TRUE(check.out.contains("Parameters: passed")) << check.out.constData();
        // Its status is asserted because the bank files it writes are read next.
        const CliRun compile = run({u"compile"_s, folder});
        ASSERT_EQ(compile.status, 0) << compile.err.constData();

        // The decoded banks must hold the defaults, and the client id must come back through bank
        // 3's C string unchanged.
        const BankDump bank1 =
            BankDump::decode(1, TestSupport::readFile(folder + u"/bin/bank1.bin"_s));
        const BankDump bank3 =
            BankDump::decode(3, TestSupport::readFile(folder + u"/bin/bank3.bin"_s));
        EXPECT_TRUE(bank1.verified()) << bank1.problems().join(u'\n').toStdString();
        EXPECT_EQ(bank1.json().value(QLatin1String("ip_address")).toString(), u"192.168.0.10"_s);
        EXPECT_EQ(bank1.json().value(QLatin1String("subnet_mask")).toString(), u"255.255.255.0"_s);
        EXPECT_EQ(bank3.broker().Mode, 2u);
        EXPECT_EQ(bank3.broker().Server_Port, 1883);
        EXPECT_EQ(bank3.broker().NTP_Server_Poll, 1000u);
        EXPECT_EQ(QString::fromUtf8(bank3.broker().Connect_Data.ClientID.CString), clientId);
    }
}

// Nothing is made or changed where the command refuses: 1 for a folder that holds anything,
// 2 for bad usage and input.
TEST_F(NewConfiguration_, RefusalsLeaveEverythingAsItWas)
{
    // One folder holds a subfolder, one only a hidden file, and a plain file stands where a folder
    // is named.
    ASSERT_TRUE(QDir().mkpath(path(u"Full/sub"_s)));
    ASSERT_TRUE(QDir().mkpath(path(u"Hidden"_s)));
    TestSupport::writeFile(path(u"Hidden/.keep"_s), "");
    TestSupport::writeFile(path(u"AFile"_s), "not a folder");
    // The known codes as the variant refusal lists them, joined by ", ".
    const QString codes = ParameterKeys::variantCodes().join(u", ");
    const struct {
        const char* name;
        QStringList arguments;
        int status;
        QString message; // empty: the usage
    } cases[] = {
        {"folder with a sub-folder",
         {path(u"Full"_s)},
         1,
         TextFormat::printf(m_texts.text(3720), QDir::toNativeSeparators(path(u"Full"_s)))},
        {"folder with a hidden file",
         {path(u"Hidden"_s)},
         1,
         TextFormat::printf(m_texts.text(3720), QDir::toNativeSeparators(path(u"Hidden"_s)))},
        {"unknown variant",
         {path(u"New"_s), u"--variant"_s, u"GW40512-A1-3A"_s},
         2,
         TextFormat::printf(m_texts.text(3721), u"GW40512-A1-3A"_s, codes)},
        {"empty variant",
         {path(u"New"_s), u"--variant"_s, QString()},
         2,
         TextFormat::printf(m_texts.text(3721), QString(), codes)},
        {"a file",
         {path(u"AFile"_s)},
         2,
         TextFormat::printf(m_texts.text(3722), QDir::toNativeSeparators(path(u"AFile"_s)))},
        {"missing parent",
         {path(u"Nowhere/New"_s)},
         2,
         TextFormat::printf(m_texts.text(3722), QDir::toNativeSeparators(path(u"Nowhere/New"_s)))},
        {"name Windows cannot hold",
         {path(u"Line:4"_s)},
         2,
         TextFormat::format(m_texts.text(111), {TextFormat::format(m_texts.text(114), {u":"_s})})},
        {"no folder", {}, 2, {}},
        {"two folders", {path(u"A"_s), path(u"B"_s)}, 2, {}},
        {"variant without a code", {path(u"New"_s), u"--variant"_s}, 2, {}},
        {"unknown option", {path(u"New"_s), u"--force"_s}, 2, {}},
    };
    // Taken once before all cases: no case may add anything, so New, A, B, Line:4 and Nowhere must
    // never appear.
    const QStringList before = entriesOf(m_work.path());
    for (const auto& c : cases) {
        const CliRun refused = run(QStringList{u"new"_s} + c.arguments);
        EXPECT_EQ(refused.status, c.status) << c.name;
        // Usage errors print the usage line alone; the other refusals print the command's name
        // before the message. Both end in a single newline, on err only.
        const QByteArray expected = c.message.isEmpty()
                                        ? QByteArray("usage: kt40512-cli new CONFIG_DIR "
                                                     "[--variant CODE]\n")
                                        : "kt40512-cli new: " + c.message.toUtf8() + '\n';
        EXPECT_EQ(refused.err, expected) << c.name;
        EXPECT_TRUE(refused.out.isEmpty()) << c.name;
        EXPECT_EQ(entriesOf(m_work.path()), before) << c.name;
    }
    // After every refusal the two non-empty folders still hold only what was put in them.
    EXPECT_EQ(entriesOf(path(u"Full"_s)), QStringList{u"sub"_s});
    EXPECT_EQ(entriesOf(path(u"Hidden"_s)), QStringList{u".keep"_s});
}

// The check refuses a configuration without ParGen.xml, in the command line as in the window:
// the parameters the window would show are not yet the user's.
TEST_F(NewConfiguration_, AFolderWithoutParGenIsRefusedByCheckAndCompile)
{
    const QString folder = path(u"Bare"_s);
    // It has an empty bin but no ParGen.xml.
    ASSERT_TRUE(QDir().mkpath(folder + u"/bin"_s));
    const CliRun check = run({u"check"_s, folder});
    EXPECT_EQ(check.status, 1);
    EXPECT_TRUE(check.out.contains("Parameters: refused")) << check.out.constData();
    EXPECT_TRUE(check.err.contains(m_texts.text(3707).toUtf8())) << check.err.constData();
    const CliRun compile = run({u"compile"_s, folder});
    EXPECT_EQ(compile.status, 1);
    EXPECT_TRUE(compile.err.contains(m_texts.text(3707).toUtf8())) << compile.err.constData();
    // The compile stopped before writing any bank.
    EXPECT_TRUE(entriesOf(folder + u"/bin"_s).isEmpty());
}

// A ParGen.xml that cannot be written leaves the folder as it was, without bin.
TEST_F(NewConfiguration_, AFailedWriteLeavesTheFolderEmpty)
{
    const QString folder = path(u"Blocked"_s);
    // A folder where the file would go: no file can replace it.
    ASSERT_TRUE(QDir().mkpath(folder + u"/ParGen.xml"_s));
    // Called directly rather than through the command, so the thrown KtError can be seen.
    EXPECT_THROW(NewConfiguration::fill(folder, 0), KtError);
    // The blocking folder survives and nothing appears beside it.
    EXPECT_EQ(entriesOf(folder), QStringList{u"ParGen.xml"_s});
}

} // namespace
