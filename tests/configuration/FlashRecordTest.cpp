// The record of a flashed set: written whole or not at all, found again, and passed by every
// reader of the configuration.

#include "support/TestConfigurations.h"

#include "common/KtError.h"
#include "compiler/BankCompiler.h"
#include "configuration/ConfigurationDiff.h"
#include "configuration/ConfigurationFolder.h"
#include "configuration/FlashRecord.h"
#include "texts/TextTable.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QTimeZone>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using TestConfigurations::Configurations;

namespace {

const QDateTime Flash_Time(QDate(2026, 12, 13), QTime(23, 15, 0), QTimeZone::utc());

FlashRecord::Flash flash(const QString& address = u"10.0.0.7"_s, const QDateTime& time = Flash_Time)
{
    return {address, time, 0, u"The updater finished without an error."_s};
}

// "before" with its banks saved, as an update leaves it.
void saveBanks(const Configurations& folders)
{
    BankCompiler compiler;
    compiler.Compile_Banks(ConfigurationFolder(folders.before(), folders.app()).sources());
    compiler.Save_Banks(folders.before());
}

// Every file below `folder`, as paths relative to it.
QStringList filesBelow(const QString& folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(QDir(folder).relativeFilePath(it.next()));
    files.sort();
    return files;
}

TEST(FlashRecord, HoldsTheSentSetTheNoteAndTheHashOfEveryFile)
{
    const Configurations folders;
    saveBanks(folders);
    const QString record = FlashRecord::write(folders.before(), folders.before(), flash());
    EXPECT_EQ(record, folders.before() + u"/flashed/20261213T231500Z_10.0.0.7"_s);

    const QStringList copied{u"IODD/CheckedVariables.xml"_s,
                             u"IODD/ThreeConditions.xml"_s,
                             u"IODD/Word16InThreeEvents.xml"_s,
                             u"IOLink_SetAccess.xml"_s,
                             u"MQTT_Set_Topic.xml"_s,
                             u"ParGen.xml"_s,
                             u"bin/bank1.bin"_s,
                             u"bin/bank2.bin"_s,
                             u"bin/bank3.bin"_s};
    QStringList all = QStringList(copied) << u"SHA256SUMS"_s << u"flash.txt"_s;
    all.sort();
    EXPECT_EQ(filesBelow(record), all);
    QByteArray hashes;
    for (const QString& file : copied) {
        const QByteArray bytes = TestSupport::readFile(folders.before() + u'/' + file);
        EXPECT_EQ(TestSupport::readFile(record + u'/' + file), bytes) << file.toStdString();
    }
    // The hash list names every file but itself.
    const QStringList hashed = QStringList(copied) << u"flash.txt"_s;
    for (const QString& file : hashed) {
        const QByteArray bytes = TestSupport::readFile(record + u'/' + file);
        hashes += QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex() + "  " +
                  file.toUtf8() + '\n';
    }
    const QList<QByteArray> sums = TestSupport::readFile(record + u"/SHA256SUMS"_s).split('\n');
    for (const QByteArray& line : hashes.split('\n'))
        EXPECT_TRUE(sums.contains(line)) << line.constData();
    EXPECT_EQ(sums.size(), hashes.split('\n').size());

    EXPECT_EQ(TestSupport::readFile(record + u"/flash.txt"_s),
              "version=1.004\naddress=10.0.0.7\ntime=20261213T231500Z\nexit_code=0\n"
              "outcome=The updater finished without an error.\n");
    const std::optional<FlashRecord::Flash> read = FlashRecord::read(record);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->address, u"10.0.0.7"_s);
    EXPECT_EQ(read->time, Flash_Time);
    EXPECT_EQ(read->exitCode, 0);
    EXPECT_EQ(read->outcome, u"The updater finished without an error."_s);
    const FlashRecord::Banks banks = FlashRecord::banks(record);
    for (int number = 1; number <= BankCompiler::Bank_Count; ++number)
        EXPECT_EQ(banks[size_t(number - 1)],
                  TestSupport::readFile(BankCompiler::bankPath(folders.before(), number)));
}

// A stop after any file, whether a kill (nothing more happens) or a failure (the write
// throws), leaves nothing under the record's name; a failure leaves nothing at all.
class FlashRecordStop : public testing::TestWithParam<int> {};

TEST_P(FlashRecordStop, LeavesNoRecord)
{
    const Configurations folders;
    saveBanks(folders);
    const QString flashed = folders.before() + u"/flashed"_s;
    int written = 0;
    const auto between = [&] {
        ++written;
        // What a kill here leaves: no record by the name, none found.
        EXPECT_FALSE(QFileInfo::exists(flashed + u"/20261213T231500Z_10.0.0.7"_s));
        EXPECT_EQ(FlashRecord::latest(folders.before()), QString());
        if (written == GetParam())
            throw KtError(u"stopped"_s);
    };
    EXPECT_THROW(FlashRecord::write(folders.before(), folders.before(), flash(), between), KtError);
    EXPECT_EQ(written, GetParam());
    EXPECT_EQ(QDir(flashed).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList());
}

// After the first bank, in the IODD copies, and after the note (the last file).
INSTANTIATE_TEST_SUITE_P(AfterFile, FlashRecordStop, testing::Values(1, 6, 10));

struct LatestCase {
    const char* name;
    QString address;
    QString expected; // a name, empty for none
};

class FlashRecordLatest : public testing::TestWithParam<LatestCase> {};

TEST_P(FlashRecordLatest, IsTheLastFlashToTheAddress)
{
    const Configurations folders;
    saveBanks(folders);
    const QString conf = folders.before();
    const QDateTime later = Flash_Time.addSecs(60);
    FlashRecord::write(conf, conf, flash(u"10.0.0.7"_s, Flash_Time));
    FlashRecord::write(conf, conf, flash(u"10.0.0.8"_s, later));
    FlashRecord::write(conf, conf, flash(u"10.0.0.7"_s, Flash_Time.addSecs(-60)));
    // Neither a record being written nor a folder of the user's counts.
    QDir(conf).mkpath(u"flashed/.20271213T231500Z_10.0.0.7.~kt-new-abcdefgh"_s);
    QDir(conf).mkpath(u"flashed/29991213T231500Z_kept by hand"_s);
    const QString found = FlashRecord::latest(conf, GetParam().address);
    EXPECT_EQ(found, GetParam().expected.isEmpty() ? QString()
                                                   : conf + u"/flashed/"_s + GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Records, FlashRecordLatest,
    testing::Values(LatestCase{"AnyAddress", {}, u"20261213T231600Z_10.0.0.8"_s},
                    LatestCase{"OneAddress", u"10.0.0.7"_s, u"20261213T231500Z_10.0.0.7"_s},
                    LatestCase{"NeverFlashed", u"10.0.0.9"_s, {}}),
    [](const testing::TestParamInfo<LatestCase>& info) { return info.param.name; });

TEST(FlashRecord, NoneInAConfigurationWithoutRecords)
{
    const Configurations folders;
    EXPECT_EQ(FlashRecord::latest(folders.before()), QString());
    EXPECT_FALSE(FlashRecord::read(folders.before()));
}

// A record whose files differ from the configuration's, so that a reader that took it for part
// of the configuration would be seen.
QString plantDifferentRecord(const Configurations& folders)
{
    saveBanks(folders);
    const QString record = FlashRecord::write(folders.before(), folders.before(), flash());
    TestSupport::writeFile(record + u"/ParGen.xml"_s, "<not xml");
    TestSupport::writeFile(record + u"/IODD/Extra.xml"_s, "<not an IODD");
    return record;
}

TEST(FlashRecordReaders, TheCheckAndTheCompilePassItBy)
{
    const Configurations folders;
    plantDifferentRecord(folders);
    TextTable texts;
    texts.Fill_Default_Texts();
    const ConfigurationFolder::Check check =
        ConfigurationFolder(folders.before(), folders.app()).check(texts, u'.');
    EXPECT_EQ(check.ioLink.messages.size(), 0);
    BankCompiler recompiled;
    recompiled.Compile_Banks(ConfigurationFolder(folders.before(), folders.app()).sources());
    for (int number = 1; number <= BankCompiler::Bank_Count; ++number)
        EXPECT_EQ(recompiled.bank(number),
                  TestSupport::readFile(BankCompiler::bankPath(folders.before(), number)));
}

TEST(FlashRecordReaders, TheDiffPassesItBy)
{
    const Configurations folders;
    plantDifferentRecord(folders);
    TextTable texts;
    texts.Fill_Default_Texts();
    const ConfigurationDiff diff =
        ConfigurationDiff::compare(folders.before(), folders.after(), folders.app(), texts);
    EXPECT_TRUE(diff.same());
    EXPECT_EQ(diff.notes, QStringList());
}

} // namespace
