#include "StandInUpdater.h"
#include "compiler/BankCompiler.h"
#include "compiler/CompilerTestSupport.h"
#include "configuration/FlashRecord.h"
#include "iolink/CliTestSupport.h"
#include "support/TestSupport.h"
#include "update/Updater.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace Qt::Literals::StringLiterals;
using IoLinkTest::runCli;

// An application folder with the firmware files in MASTER, a stand-in updater that notes how it
// was started and ends with `exitCode`, and the small configuration in PROJECTS/Small.
class CliUpdate : public testing::Test {
protected:
    void SetUp() override
    {
        // MASTER must exist before the firmware files are written into it. The default updater
        // exits with 0. A test that needs another exit code calls writeUpdater again before it
        // runs the command.
        QDir(m_app.path()).mkpath(u"MASTER"_s);
        TestSupport::writeFile(master(u"Sim40512.sim"_s), "firmware");
        TestSupport::writeFile(master(u"web_files_io_link.bin"_s), "pages");
        writeUpdater(0);
        // The copy returns the configuration's first location. It is then renamed into PROJECTS,
        // and m_conf is reassigned to the new path, because the old path no longer exists after
        // the rename.
        m_conf = CompilerTest::copySmallConfiguration(m_app);
        QDir(m_app.path()).mkpath(u"PROJECTS"_s);
        QDir().rename(m_conf, app(u"PROJECTS/Small"_s));
        m_conf = app(u"PROJECTS/Small"_s);
    }

    QString app(const QString& name) const { return m_app.filePath(name); }
    QString master(const QString& name) const { return app(u"MASTER/"_s + name); }

    void writeUpdater(int exitCode)
    {
        StandInUpdater::place(updater(), "arguments " + app(u"started"_s).toLocal8Bit() +
                                             "\nexit " + QByteArray::number(exitCode) + "\n");
    }
    // The path comes from Updater::updaterPath for this folder, so the test and the command agree
    // on which file is the updater.
    QString updater() const { return Updater::updaterPath(m_app.path()); }

    // The run, from PROJECTS with the configuration named relative to it.
    IoLinkTest::CliRun update(const QStringList& options)
    {
        // The first folder argument is the application folder the command works in. The last one
        // is the working directory, which is why the bare name "Small" resolves to the
        // configuration.
        return runCli(QStringList{u"update"_s, u"Small"_s} + options, m_app.path(),
                      IoLinkTest::Display::Inherited, app(u"PROJECTS"_s));
    }

    // QTemporaryDir deletes its folder when it is destroyed, so each test starts from a fresh
    // application folder.
    QTemporaryDir m_app;
    // This is the absolute path of the configuration after it has been moved into PROJECTS.
    QString m_conf;
};

TEST_F(CliUpdate, CompilesTestsWritesTheJobAndRunsTheUpdater)
{
    const IoLinkTest::CliRun result = update({u"--ip"_s, u"127.0.0.1"_s});
    // The ping runs before the updater, so without ICMP sockets none of the later expectations can
    // hold.
    if (result.err.contains("ICMP echo requests are not allowed"))
        GTEST_SKIP() << "this machine allows neither ICMP socket kind: "
                     << result.err.toStdString();
    // ASSERT is used here because the record and the output checks below are meaningless after a
    // failed run.
    ASSERT_EQ(result.status, 0) << result.err.toStdString();
    const QString job = app(u"Ethernet_Update.xml"_s);
    const QString record = FlashRecord::latest(m_conf, u"127.0.0.1"_s);
    ASSERT_FALSE(record.isEmpty());
    // The bank sizes are those that the small configuration compiles to. Every path is printed in
    // the system's own separator form, so the expected text converts each one the same way.
    EXPECT_EQ(result.out.toStdString(),
              u"compile: bank1 2048 bytes, bank2 172 bytes, bank3 377 bytes\n"
              u"ping 127.0.0.1: reply\njob: %1\nupdater: %2 started\n"
              u"updater: ended with exit code 0\nThe updater finished without an error.\n"
              u"record: %3\n"_s
                  .arg(QDir::toNativeSeparators(job), QDir::toNativeSeparators(updater()),
                       QDir::toNativeSeparators(record))
                  .toStdString());
    EXPECT_EQ(result.err.toStdString(), "");
    // Started without arguments; the banks written; the settings file left alone.
    EXPECT_EQ(TestSupport::readFile(app(u"started"_s)), "0\n");
    EXPECT_TRUE(QFile::exists(m_conf + u"/bin/bank3.bin"_s));
    // The command must not create Fabricor.xml in the application folder.
    EXPECT_FALSE(QFile::exists(app(u"Fabricor.xml"_s)));

    // The job of option 0 with read-back, every path absolute.
    QByteArray expected = TestSupport::readFile(TestSupport::dataPath(u"update/Option0.xml"_s));
    // The reference job holds sample install paths and a sample address. They are replaced by this
    // run's MASTER folder, configuration folder and loopback address before the comparison.
    expected.replace("/opt/kt40512/MASTER", app(u"MASTER"_s).toUtf8())
        .replace("/opt/kt40512/PROJECTS/Plant 1", m_conf.toUtf8())
        .replace("192.168.2.205", "127.0.0.1");
    // The updater reads the paths in the system's own form.
    QString text = QString::fromUtf8(expected);
    static const QRegularExpression fileName(u"<Ope_FileName>([^<]*)<"_s);
    // The matches are taken from a copy, because `text` is changed inside the loop. Each captured
    // file name is replaced by its native form. On Windows, for example, C:/a/MASTER/x.sim becomes
    // C:\a\MASTER\x.sim; on systems that use `/` the text stays the same.
    for (const QRegularExpressionMatch& match : fileName.globalMatch(QString(text)))
        text.replace(match.captured(1), QDir::toNativeSeparators(match.captured(1)));
    EXPECT_EQ(TestSupport::readFile(job).toStdString(), text.toStdString());
}

TEST_F(CliUpdate, AnAddressWithLeadingZerosAndBlanksIsUsedPlain)
{
    const IoLinkTest::CliRun result =
        update({u"--ip"_s, u" 127.000.000.001 "_s, u"--option"_s, u"2"_s});
    if (result.err.contains("ICMP echo requests are not allowed"))
        GTEST_SKIP() << "this machine allows neither ICMP socket kind: "
                     << result.err.toStdString();
    ASSERT_EQ(result.status, 0) << result.err.toStdString();
    EXPECT_TRUE(result.out.contains("ping 127.0.0.1: reply\n")) << result.out.toStdString();
    EXPECT_TRUE(TestSupport::readFile(app(u"Ethernet_Update.xml"_s))
                    .contains("<IP_Address_Dev>127.0.0.1<"));
}

TEST_F(CliUpdate, AnUpdaterEndingWithAnotherCodeIsRefused)
{
    // The updater is replaced before the run, so this one exits with 3.
    writeUpdater(3);
    const IoLinkTest::CliRun result =
        update({u"--ip"_s, u"127.0.0.1"_s, u"--option"_s, u"2"_s, u"--no-read-back"_s});
    if (result.err.contains("ICMP echo requests are not allowed"))
        GTEST_SKIP() << "this machine allows neither ICMP socket kind: "
                     << result.err.toStdString();
    // Exit code 3 makes the command fail with status 1. The job still shows --no-read-back as a
    // read-back value of 0.
    EXPECT_EQ(result.status, 1);
    EXPECT_TRUE(result.out.endsWith("updater: ended with exit code 3\n"))
        << result.out.toStdString();
    EXPECT_EQ(result.err.toStdString(), "The updater ended with exit code 3: the device may not "
                                        "hold the new firmware or configuration.\n");
    EXPECT_TRUE(TestSupport::readFile(app(u"Ethernet_Update.xml"_s)).contains("<Ope_Read_Back>0<"));
    // Only a successful update is recorded.
    EXPECT_FALSE(QDir(m_conf + u"/flashed"_s).exists());
}

TEST_F(CliUpdate, AConfigurationTheChecksRefuseIsNotCompiled)
{
    const QString parameters = m_conf + u"/ParGen.xml"_s;
    // The fourth address part of 700 is outside 0 to 255, so the configuration checks refuse it.
    // The missing bin folder and the missing `started` file show that neither the compile nor the
    // updater ran.
    TestSupport::writeFile(
        parameters,
        TestSupport::readFile(parameters).replace("<Ethernet_IP4>7<", "<Ethernet_IP4>700<"));
    const IoLinkTest::CliRun result = update({u"--ip"_s, u"127.0.0.1"_s});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err.toStdString(), "kt40512-cli update: Error Ethernet!! IP Address 4 must be "
                                        "between 0 and 255\n");
    EXPECT_EQ(result.out.toStdString(), "");
    EXPECT_FALSE(QDir(m_conf + u"/bin"_s).exists());
    EXPECT_FALSE(QFile::exists(app(u"started"_s)));
}

// The address and the firmware files are refused before the compile: nothing is written,
// nothing resolved, and a long argument is quoted by its start.
TEST_F(CliUpdate, ARefusedCommandWritesNothing)
{
    const QString missing = master(u"web_files_io_link.bin"_s);
    // The address is 8 + 292 = 300 characters long. The error quotes only its first 64 characters,
    // followed by the total length.
    const QString longAddress = u"127.0.0."_s + QString(292, u'1');
    const struct {
        const char* name;
        QStringList options;
        std::string err;
    } cases[] = {
        {"name",
         {u"--ip"_s, u"localhost"_s, u"--option"_s, u"2"_s},
         "kt40512-cli update: --ip \"localhost\": Error!!! Check the Ip Address\n"},
        {"out of range",
         {u"--ip"_s, u"127.0.0.300"_s},
         "kt40512-cli update: --ip \"127.0.0.300\": Error!!! Check the Ip Address\n"},
        {"long",
         {u"--ip"_s, longAddress},
         u"kt40512-cli update: --ip \"%1… (300 bytes)\": Error!!! Check the Ip Address\n"_s
             .arg(longAddress.left(64))
             .toStdString()},
        {"firmware",
         {u"--ip"_s, u"127.0.0.1"_s, u"--option"_s, u"1"_s},
         u"The firmware file \"%1\" is missing: the update was not started.\n"_s
             .arg(QDir::toNativeSeparators(missing))
             .toStdString()},
    };
    // The file is removed once, before the loop. Only the firmware case, with option 1, expects it
    // to be named as missing; the address cases are refused on the address alone.
    QFile::remove(missing);
    for (const auto& c : cases) {
        const IoLinkTest::CliRun result = update(c.options);
        EXPECT_EQ(result.status, 1) << c.name;
        EXPECT_EQ(result.err.toStdString(), c.err) << c.name;
        EXPECT_EQ(result.out.toStdString(), "") << c.name;
    }
    // These checks run after every case, so a file left by any one of the refused commands fails
    // the test.
    EXPECT_FALSE(QDir(m_conf + u"/bin"_s).exists());
    EXPECT_FALSE(QFile::exists(app(u"Ethernet_Update.xml"_s)));
    EXPECT_FALSE(QFile::exists(app(u"started"_s)));
}

TEST_F(CliUpdate, BadUsageExitsWithTwo)
{
    // The usage errors tried here are: no options, --ip without a value, option 3, a non-numeric
    // option, --read-back (only --no-read-back is accepted), and an extra argument. Each must exit
    // with 2 before anything is compiled.
    for (const QStringList& options :
         {QStringList{}, QStringList{u"--ip"_s},
          QStringList{u"--ip"_s, u"127.0.0.1"_s, u"--option"_s, u"3"_s},
          QStringList{u"--ip"_s, u"127.0.0.1"_s, u"--option"_s, u"x"_s},
          QStringList{u"--ip"_s, u"127.0.0.1"_s, u"--read-back"_s},
          QStringList{u"--ip"_s, u"127.0.0.1"_s, u"Other"_s}}) {
        const IoLinkTest::CliRun result = update(options);
        EXPECT_EQ(result.status, 2) << options.join(u' ').toStdString();
        EXPECT_TRUE(result.err.startsWith("usage: kt40512-cli update")) << result.err.toStdString();
    }
    EXPECT_FALSE(QDir(m_conf + u"/bin"_s).exists());
}

// The record of an update holds the banks the updater read.
TEST_F(CliUpdate, ASuccessfulUpdateIsRecorded)
{
    const IoLinkTest::CliRun result = update({u"--ip"_s, u"127.0.0.1"_s, u"--option"_s, u"2"_s});
    if (result.err.contains("ICMP echo requests are not allowed"))
        GTEST_SKIP() << "this machine allows neither ICMP socket kind: "
                     << result.err.toStdString();
    ASSERT_EQ(result.status, 0) << result.err.toStdString();
    const QString record = FlashRecord::latest(m_conf, u"127.0.0.1"_s);
    ASSERT_FALSE(record.isEmpty());
    // Each bank from 1 to Bank_Count in the record must match, byte for byte, the bank compiled
    // into the configuration.
    for (int number = 1; number <= BankCompiler::Bank_Count; ++number)
        EXPECT_EQ(TestSupport::readFile(BankCompiler::bankPath(record, number)),
                  TestSupport::readFile(BankCompiler::bankPath(m_conf, number)));
    const std::optional<FlashRecord::Flash> flash = FlashRecord::read(record);
    ASSERT_TRUE(flash);
    EXPECT_EQ(flash->exitCode, 0);
    EXPECT_EQ(flash->outcome, u"The updater finished without an error."_s);
}

// The update is done: a record that cannot be written is said, and the status tells it.
TEST_F(CliUpdate, ARecordThatCannotBeWrittenIsSaid)
{
    // A plain file sits where the record folder would be created, so the record cannot be written.
    // The updater still runs and succeeds, and the failure appears only in the status and in the
    // error text.
    TestSupport::writeFile(m_conf + u"/flashed"_s, "a file in the record folder's place");
    const IoLinkTest::CliRun result = update({u"--ip"_s, u"127.0.0.1"_s, u"--option"_s, u"2"_s});
    if (result.err.contains("ICMP echo requests are not allowed"))
        GTEST_SKIP() << "this machine allows neither ICMP socket kind: "
                     << result.err.toStdString();
    EXPECT_EQ(result.status, 1);
    EXPECT_TRUE(result.out.endsWith("The updater finished without an error.\n"))
        << result.out.toStdString();
    EXPECT_TRUE(result.err.startsWith("kt40512-cli update: The update succeeded, but its record "
                                      "could not be written: "))
        << result.err.toStdString();
}

class CliUpdateFromFlashed : public CliUpdate {
protected:
    // The configuration compiled and recorded as flashed to another address an hour ago.
    QString recordFlash()
    {
        // The configuration is compiled with the command itself, so the record holds real banks.
        // EXPECT is used instead of ASSERT because gtest's ASSERT macros only work in functions
        // that return void.
        const IoLinkTest::CliRun compiled =
            runCli({u"compile"_s, m_conf}, m_app.path(), IoLinkTest::Display::Inherited);
        EXPECT_EQ(compiled.status, 0) << compiled.err.toStdString();
        return FlashRecord::write(
            m_conf, m_conf,
            {u"10.0.0.7"_s, QDateTime::currentDateTimeUtc().addSecs(-3600), 0, u"done"_s});
    }
};

TEST_F(CliUpdateFromFlashed, SendsTheRecordedBanksToTheAddressGiven)
{
    const QString record = recordFlash();
    // The configuration changed since: the record, not the configuration, is sent.
    const QString parameters = m_conf + u"/ParGen.xml"_s;
    // The parameters are edited after the record was made. The banks sent must still be the
    // recorded ones, and the job names bank3 inside the record folder.
    TestSupport::writeFile(
        parameters,
        TestSupport::readFile(parameters).replace("<Ethernet_IP4>7<", "<Ethernet_IP4>8<"));
    const IoLinkTest::CliRun result = update({u"--ip"_s, u"127.0.0.1"_s, u"--option"_s, u"2"_s,
                                              u"--from-flashed"_s, QFileInfo(record).fileName()});
    if (result.err.contains("ICMP echo requests are not allowed"))
        GTEST_SKIP() << "this machine allows neither ICMP socket kind: "
                     << result.err.toStdString();
    ASSERT_EQ(result.status, 0) << result.err.toStdString();
    EXPECT_TRUE(
        result.out.startsWith(u"record: %1: compiles to its banks\nping 127.0.0.1: reply\n"_s
                                  .arg(QDir::toNativeSeparators(record))
                                  .toUtf8()))
        << result.out.toStdString();
    const QByteArray job = TestSupport::readFile(app(u"Ethernet_Update.xml"_s));
    EXPECT_TRUE(job.contains("<IP_Address_Dev>127.0.0.1<")) << job.constData();
    EXPECT_TRUE(job.contains(QDir::toNativeSeparators(BankCompiler::bankPath(record, 3)).toUtf8()))
        << job.constData();
    // Sent again, it is recorded again, to the address it went to.
    const QString again = FlashRecord::latest(m_conf, u"127.0.0.1"_s);
    ASSERT_FALSE(again.isEmpty());
    for (int number = 1; number <= BankCompiler::Bank_Count; ++number)
        EXPECT_EQ(TestSupport::readFile(BankCompiler::bankPath(again, number)),
                  TestSupport::readFile(BankCompiler::bankPath(record, number)));
}

// This is one way of tampering with a record.
struct AlteredRecord {
    const char* name;
    QString file; // in the record
    // When `from` is empty, the last byte of the file is flipped instead of any text being
    // replaced.
    QByteArray from;
    QByteArray to;
    int bank; // the first bank that no longer matches
};

class CliUpdateFromAlteredRecord : public CliUpdateFromFlashed,
                                   public testing::WithParamInterface<AlteredRecord> {};

TEST_P(CliUpdateFromAlteredRecord, IsRefusedAndNothingIsSent)
{
    const AlteredRecord& c = GetParam();
    const QString record = recordFlash();
    const QString file = record + u'/' + c.file;
    QByteArray bytes = TestSupport::readFile(file);
    // Applying XOR 0x5a to the last byte always changes it, so the bank file no longer matches
    // what the record says it compiles to.
    if (c.from.isEmpty())
        bytes[bytes.size() - 1] = char(bytes[bytes.size() - 1] ^ 0x5a);
    else
        bytes.replace(c.from, c.to);
    TestSupport::writeFile(file, bytes);
    const IoLinkTest::CliRun result =
        update({u"--ip"_s, u"127.0.0.1"_s, u"--option"_s, u"2"_s, u"--from-flashed"_s, record});
    EXPECT_EQ(result.status, 1);
    // Editing the parameters is caught at bank 1. Replacing bank3.bin is caught at bank 3.
    EXPECT_EQ(result.err.toStdString(),
              "kt40512-cli update: The recorded files no longer compile to the recorded bank " +
                  std::to_string(c.bank) + ": nothing is sent\n");
    EXPECT_EQ(result.out.toStdString(), "");
    EXPECT_FALSE(QFile::exists(app(u"Ethernet_Update.xml"_s)));
    EXPECT_FALSE(QFile::exists(app(u"started"_s)));
}

INSTANTIATE_TEST_SUITE_P(
    Records, CliUpdateFromAlteredRecord,
    testing::Values(AlteredRecord{"ParametersEdited", u"ParGen.xml"_s, "<Ethernet_IP4>7<",
                                  "<Ethernet_IP4>8<", 1},
                    AlteredRecord{"BankReplaced", u"bin/bank3.bin"_s, {}, {}, 3}),
    [](const testing::TestParamInfo<AlteredRecord>& info) { return info.param.name; });

TEST_F(CliUpdateFromFlashed, AFolderThatIsNoRecordIsRefused)
{
    const IoLinkTest::CliRun result =
        update({u"--ip"_s, u"127.0.0.1"_s, u"--from-flashed"_s, u"20261213T231500Z_10.0.0.7"_s});
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err.toStdString(),
              u"kt40512-cli update: \"%1\" is no record of a flash\n"_s
                  .arg(QDir::toNativeSeparators(m_conf + u"/flashed/20261213T231500Z_10.0.0.7"_s))
                  .toStdString());
    EXPECT_FALSE(QFile::exists(app(u"started"_s)));
}

} // namespace
