/*
 * Compiles a copied small configuration into three bank images and saves them as bin/bank1.bin to
 * bin/bank3.bin, then checks chosen bytes, sizes and the dump's verification. Several tests check
 * that a save is all or nothing: a failed compile, an unwritable bank file or a full disk leaves
 * the earlier files and the folder listing as they were, and the error names the file. Other tests
 * push a bank past its region size and corrupt or cut short compiled banks to check that BankDump
 * reports the problem. Compile_Banks has to run before bank() or Save_Banks give anything.
 */
#include "compiler/BankDump.h"
#include "iodd/TIODD.h"

#include "CompilerTestSupport.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QTemporaryDir>

using namespace CompilerTest;

namespace {

// Reads a bank file from the path that BankCompiler::bankPath gives for the folder and number.
QByteArray readBank(const QString& confFolder, int number)
{
    return TestSupport::readFile(BankCompiler::bankPath(confFolder, number));
}

// Besides writing the files, the saved results report each path and size, and every file has to
// decode and verify.
TEST(BankCompiler, CompileAndSaveWritesTheThreeFilesAndMakesBin)
{
    QTemporaryDir dir;
    const QString conf = copySmallConfiguration(dir);
    const BankCompiler::SavedBanks saved =
        compileAndSave(conf, dir.filePath(QStringLiteral("NoStdDef/")));
    for (int number = 1; number <= 3; ++number) {
        // SavedBanks is indexed from 0, so bank 1 is element 0.
        const BankCompiler::SavedBank& bank = saved[std::size_t(number - 1)];
        EXPECT_EQ(bank.path, conf + QStringLiteral("/bin/bank%1.bin").arg(number));
        EXPECT_EQ(QFileInfo(bank.path).size(), bank.size);
        // On failure, all of the dump's problems are printed, one per line.
        const BankDump dump = BankDump::decode(number, readBank(conf, number));
        EXPECT_TRUE(dump.verified()) << dump.problems().join(u'\n').toStdString();
    }
    EXPECT_EQ(saved[0].size, 2048);
    // Channel 1 in IO-Link mode with the small device, channel 2 DIn.
    const QByteArray bank2 = readBank(conf, 2);
    // 2 * 56 + 36 + 24 gives 172 bytes for the two-channel bank 2 of this configuration.
    EXPECT_EQ(bank2.size(), 2 * 56 + 36 + 24);
    EXPECT_EQ(shown(at(bank2, 0, 4)), shown(hex("02 01 01 00")));
    // This is the same 2300 that the dump test reads as the min_cycle_time of channel 0.
    EXPECT_EQ(u32(bank2, 16), 2300u);
    // Offset 112 + 36 = 148 falls just past the two 56-byte blocks and the next 36 bytes.
    EXPECT_EQ(shown(at(bank2, 112 + 36, 4)), shown(hex("CD CC CC 3D")));
    EXPECT_EQ(u32(readBank(conf, 1), 0x5F4), 2u);
    EXPECT_EQ(shown(at(readBank(conf, 1), 0x028, 4)), shown(hex("0A 00 00 07")));
}

// The same compiler object, reused across a success, a failure and a success, must give the same
// bytes as a fresh one, so no earlier compile can leak into a later one.
TEST(BankCompiler, CompilingTwiceGivesIdenticalBytes)
{
    QTemporaryDir dir;
    const QString conf = copySmallConfiguration(dir);
    CompileSources sources = FolderSources::read(conf, QString());
    BankCompiler compiler;
    compiler.Compile_Banks(sources);
    const QByteArray first[] = {compiler.bank(1), compiler.bank(2), compiler.bank(3)};
    // A failed compile in between leaves nothing behind either.
    CompileSources broken = sources;
    // A topic file holding only an empty root element makes Compile_Banks throw.
    broken.mqttSetTopic = QByteArray("<MQTT_Set_Topic/>");
    EXPECT_THROW(compiler.Compile_Banks(broken), KtError);
    compiler.Compile_Banks(sources);
    for (int number = 1; number <= 3; ++number)
        EXPECT_EQ(compiler.bank(number), first[number - 1]) << number;
    BankCompiler fresh;
    fresh.Compile_Banks(sources);
    for (int number = 1; number <= 3; ++number)
        EXPECT_EQ(fresh.bank(number), first[number - 1]) << number;
}

// A MQTT_Set_Topic.xml that the compile refuses must leave the bank already saved untouched.
TEST(BankCompiler, AFailedCompileWritesNothing)
{
    QTemporaryDir dir;
    const QString conf = copySmallConfiguration(dir);
    compileAndSave(conf, QString());
    const QByteArray before = readBank(conf, 3);
    TestSupport::writeFile(conf + QStringLiteral("/MQTT_Set_Topic.xml"),
                           "<MQTT_Set_Topic><MQTT_Publish><row Topic=\"t\"/></MQTT_Publish>"
                           "<MQTT_Subscribe/></MQTT_Set_Topic>");
    EXPECT_THROW(compileAndSave(conf, QString()), KtError);
    EXPECT_EQ(readBank(conf, 3), before);

    // Save_Banks on a compiler that never compiled throws instead of writing empty banks.
    BankCompiler neverCompiled;
    EXPECT_THROW(neverCompiled.Save_Banks(conf), KtError);
}

// A folder named bank2.bin makes that one write fail, so the old bank 1 and the missing bank 3
// have to stay as they were.
TEST(BankCompiler, ABankFileThatCannotBeWrittenLeavesAllThreeAsTheyWere)
{
    QTemporaryDir dir;
    const QString conf = copySmallConfiguration(dir);
    QDir().mkpath(conf + QStringLiteral("/bin/bank2.bin")); // a folder where the file should go
    TestSupport::writeFile(BankCompiler::bankPath(conf, 1), "old bank 1");
    try {
        compileAndSave(conf, QString());
        ADD_FAILURE() << "the save should fail";
    } catch (const KtError& error) {
        EXPECT_TRUE(error.text().contains(u"bank2.bin")) << error.text().toStdString();
    }
    EXPECT_EQ(readBank(conf, 1), QByteArray("old bank 1"));
    EXPECT_FALSE(QFileInfo::exists(BankCompiler::bankPath(conf, 3)));
    // QDir::Files leaves out the bank2.bin folder, so bank1.bin is the only file that can be
    // listed.
    EXPECT_EQ(QDir(conf + QStringLiteral("/bin")).entryList(QDir::Files),
              QStringList{QStringLiteral("bank1.bin")}); // no temporary file left behind
}

// The size limit exists only inside the try block, so the compile runs under it and the checks
// afterwards do not. Bank 1 is 2048 bytes, so only 1024 bytes of it fit. The listing before and
// after includes hidden entries, so a hidden file left behind would also be caught.
TEST(BankCompiler, AFullDiskLeavesTheOldBanksAndNamesTheBankFile)
{
    KT_REQUIRE_FILE_SIZE_LIMIT();
    QTemporaryDir dir;
    const QString conf = copySmallConfiguration(dir);
    compileAndSave(conf, QString());
    const QStringList before =
        QDir(conf).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    const QByteArray banks = readBank(conf, 1) + readBank(conf, 2) + readBank(conf, 3);
    // ParGen.xml is replaced before the failing save; the three files must still hold the old
    // bytes afterwards.
    TestSupport::writeFile(conf + QStringLiteral("/ParGen.xml"), "<Par_Gen/>");
    QString error;
    try {
        const TestSupport::FileSizeLimit fullDisk(1024);
        compileAndSave(conf, QString());
    } catch (const KtError& failure) {
        error = failure.text();
    }
    EXPECT_TRUE(error.startsWith(QStringLiteral("The file \"%1\" could not be saved: only 1024 of "
                                                "2048 bytes")
                                     .arg(BankCompiler::bankPath(conf, 1))))
        << error.toStdString();
    EXPECT_EQ(readBank(conf, 1) + readBank(conf, 2) + readBank(conf, 3), banks);
    EXPECT_EQ(QDir(conf).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), before);
}

// A plain file named bin stands where the bank folder has to be made, and the error must name it.
TEST(BankCompiler, ABinThatCannotBeMadeIsReported)
{
    QTemporaryDir dir;
    const QString conf = copySmallConfiguration(dir);
    TestSupport::writeFile(conf + QStringLiteral("/bin"), "a file, not a folder");
    try {
        compileAndSave(conf, QString());
        ADD_FAILURE() << "the save should fail";
    } catch (const KtError& error) {
        EXPECT_TRUE(error.text().contains(u"bin")) << error.text().toStdString();
    }
}

// Each of the eight channels carries 255 variables and 255 process-data records in each direction,
// which makes bank 2 too large. The Par_Gen text goes first and the IO-Link text second, and the
// device list supplies dev.xml with no content.
TEST(BankCompiler, BanksLargerThanTheirRegionAreRefused)
{
    const QByteArray full =
        "<Channel><IODD_File FileName=\"dev.xml\" Pin4Mode=\"IO-Link\"/><Variables>" +
        QByteArray("<Variable Enable=\"True\"/>").repeated(255) +
        "</Variables><ProcessData><ProcessDataIn>" + QByteArray("<PD_Record/>").repeated(255) +
        "</ProcessDataIn><ProcessDataOut>" + QByteArray("<PD_Record/>").repeated(255) +
        "</ProcessDataOut></ProcessData></Channel>";
    const QString bank2 = compileError(std::nullopt,
                                       "<IO-Link><IO-Link_Channels>" + full.repeated(8) +
                                           "</IO-Link_Channels></IO-Link>",
                                       std::nullopt, devices({{QStringLiteral("dev.xml"), {}}}));
    EXPECT_TRUE(bank2.startsWith(u"Bank 2 cannot be written: it would take 171808 bytes"))
        << bank2.toStdString();

    const QByteArray certificate(0x20000, 'c');
    // 0x20000 is 131072 certificate bytes; adding 213 header bytes and one zero byte gives the
    // reported 131286.
    const QString bank3 = compileError("<Par_Gen><TLS_Server_Auth_Certificate>" + certificate +
                                           "</TLS_Server_Auth_Certificate></Par_Gen>",
                                       std::nullopt, std::nullopt);
    EXPECT_TRUE(bank3.startsWith(u"Bank 3 cannot be written: it would take 131286 bytes"))
        << bank3.toStdString();

    // Exactly the region fits: 213 bytes of header and zero, the text and its zero byte.
    const QByteArray fits(0x20000 - 213 - 1, 'c');
    const Banks banks = compile("<Par_Gen><TLS_Server_Auth_Certificate>" + fits +
                                    "</TLS_Server_Auth_Certificate></Par_Gen>",
                                std::nullopt, std::nullopt);
    EXPECT_EQ(banks.bank3.size(), 0x20000);
}

// A truncated IODD stops the compile before anything is saved, so not even the bin folder appears.
TEST(BankCompiler, AnIoddThatCannotBeReadStopsTheCompile)
{
    QTemporaryDir dir;
    const QString conf = copySmallConfiguration(dir);
    TestSupport::writeFile(conf + QStringLiteral("/IODD/SmallDevice.xml"), "<IODevice>");
    try {
        compileAndSave(conf, QString());
        ADD_FAILURE() << "the compile should fail";
    } catch (const KtError& error) {
        EXPECT_TRUE(error.text().contains(u"SmallDevice.xml")) << error.text().toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(conf + QStringLiteral("/bin")));
}

// A corrupted bank is caught by the dump: the checksum, a list pointer, a string pointer.
TEST(BankDump, FindsWhatDoesNotFit)
{
    // Each case pokes one byte into a copy of a bank that first verifies, then expects the dump to
    // fail and to name the problem.
    QTemporaryDir dir;
    const QString conf = copySmallConfiguration(dir);
    BankCompiler compiler;
    compiler.Compile_Banks(FolderSources::read(conf, QString()));
    struct Case {
        int bank;
        int offset;
        char value;
        const char* problem;
    };
    const Case cases[] = {
        {1, 0x100, 1, "reserved byte 0x100 holds 1"},
        {1, 0x7FC, 0, "computed"},
        {2, 24, 0x40, "process_data_in_pointer"},
        {2, 56 + 32, 1, "channel number 1"},
        {3, 8, char(0xD6), "server_address points at 0xA00D6 instead of 0xA00D5"},
        {3, 117, 0, "publication_table"},
    };
    for (const Case& c : cases) {
        QByteArray bytes = compiler.bank(c.bank);
        ASSERT_TRUE(BankDump::decode(c.bank, bytes).verified());
        // QByteArray detaches on write, so the bytes the compiler holds stay unchanged for the
        // next case.
        bytes[c.offset] = c.value;
        const BankDump dump = BankDump::decode(c.bank, bytes);
        EXPECT_FALSE(dump.verified()) << c.problem;
        EXPECT_TRUE(dump.problems().join(u'\n').contains(QString::fromUtf8(c.problem)))
            << dump.problems().join(u'\n').toStdString();
    }
    // Cut short, a bank is reported, never read past its end.
    for (int number = 1; number <= 3; ++number) {
        const QByteArray bank = compiler.bank(number);
        // Lengths of 0, 1, half and one byte short are tried; an empty bank 2 is the only
        // cut-short case that still verifies.
        for (const qsizetype size :
             {qsizetype(0), qsizetype(1), bank.size() / 2, bank.size() - 1}) {
            const BankDump dump = BankDump::decode(number, bank.left(size));
            EXPECT_EQ(dump.verified(), number == 2 && size == 0) << number << ' ' << size;
        }
    }
}

// The dump names fields in JSON and in text for all three banks.
TEST(BankDump, NamesTheFieldsOfEachBank)
{
    QTemporaryDir dir;
    const QString conf = copySmallConfiguration(dir);
    BankCompiler compiler;
    compiler.Compile_Banks(FolderSources::read(conf, QString()));
    const QJsonObject bank1 = BankDump::decode(1, compiler.bank(1)).json();
    EXPECT_EQ(bank1[u"ip_address"].toString(), u"10.0.0.7");
    EXPECT_EQ(bank1[u"device_name"].toString(), u"small");
    EXPECT_EQ(bank1[u"io_link_channels"].toInt(), 2);
    EXPECT_EQ(bank1[u"software_version"].toString(), u"1.004");
    const QJsonObject bank2 = BankDump::decode(2, compiler.bank(2)).json();
    const QJsonArray channels = bank2[u"channels"].toArray();
    ASSERT_EQ(channels.size(), 2);
    EXPECT_EQ(channels[0][u"bit_rate_text"].toString(), u"COM2");
    EXPECT_EQ(channels[0][u"min_cycle_time"].toInt(), 2300);
    EXPECT_EQ(channels[1][u"pin4_mode"].toString(), u"DIn");
    // The gradient is compared as a float because the bank stores a single.
    EXPECT_FLOAT_EQ(float(bank2[u"lists"][0][u"process_data_in"][0][u"gradient"].toDouble()), 0.1f);
    const BankDump bank3 = BankDump::decode(3, compiler.bank(3));
    EXPECT_EQ(bank3.json()[u"server_address"].toString(), u"broker.local");
    EXPECT_EQ(bank3.json()[u"publications"][0][u"topic"].toString(), u"small/value");
    EXPECT_EQ(bank3.json()[u"publications"][0][u"output_template"].toString(), u"{\"v\":$VALUE$}");
    EXPECT_EQ(bank3.json()[u"subscriptions"][0][u"topic"].toString(), u"small/set");
    EXPECT_TRUE(bank3.text().contains(u"server_address: \"broker.local\""));

    // bankOf takes the number from the file name, case-insensitively, even with no content; for
    // another name it looks at the content, and bank 2's content gives 0.
    EXPECT_EQ(BankDump::bankOf(QStringLiteral("/x/BANK2.BIN"), {}), 2);
    EXPECT_EQ(BankDump::bankOf(QStringLiteral("copy"), compiler.bank(3)), 3);
    EXPECT_EQ(BankDump::bankOf(QStringLiteral("copy"), compiler.bank(1)), 1);
    EXPECT_EQ(BankDump::bankOf(QStringLiteral("copy"), compiler.bank(2)), 0);
}

// A 32-bit field is printed whole in the text, as in the JSON: ten digits stay ten digits.
TEST(BankDump, WholeNumbersArePrintedInFull)
{
    QTemporaryDir dir;
    const QString conf = copySmallConfiguration(dir);
    BankCompiler compiler;
    compiler.Compile_Banks(FolderSources::read(conf, QString()));
    QByteArray bank3 = compiler.bank(3);
    // 0, the largest nine-digit and smallest ten-digit values, and the 32-bit maximum.
    for (const quint32 poll : {0u, 999999999u, 1000000000u, 4294967295u}) {
        for (int i = 0; i < 4; ++i)
            bank3[4 + i] = char((poll >> (8 * i)) & 0xFF); // time_poll, little-endian
        const BankDump dump = BankDump::decode(3, bank3);
        EXPECT_TRUE(dump.text().contains(QStringLiteral("[0x4] time_poll: %1\n").arg(poll)))
            << poll << '\n'
            << dump.text().left(200).toStdString();
        // A double holds every 32-bit value exactly, so the JSON can be compared with ==.
        EXPECT_EQ(dump.json()[u"time_poll"].toDouble(), double(poll));
    }
}

} // namespace
