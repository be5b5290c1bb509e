/*
 * Tests recovery files from writing to offering. A RecoveryWriter opened on a target writes the
 * unsaved bytes with a head of version, window, time and a fingerprint of the target as opened.
 * RecoveryFile::decode reads them back with a fault code. RecoveryFolder::find returns a file only
 * while neither its writer nor an earlier offer holds it. The first fixture puts the saved target
 * into a fresh temporary folder before each test, and leftBehind plays a program that wrote once
 * and ended. The second fixture builds a new configuration and checks that the diff and the
 * recovery texts pass recovery files by the same rule.
 */
#include "state/RecoveryFile.h"
#include "common/FileNames.h"
#include "common/ProductIdentity.h"
#include "configuration/ConfigurationDiff.h"
#include "configuration/NewConfiguration.h"
#include "shell/Recoveries.h"
#include "state/RecoveryFolder.h"
#include "state/RecoveryWriter.h"
#include "support/TestSupport.h"
#include "texts/TextTable.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// targetOf must map every recovery file name back to exactly this name, and others() leaves it
// out.
const QString Target = u"IOLink_SetAccess.xml"_s;
const QString Window = u"FIO_Link_Set_Access"_s;
// Saved and Edited differ only in their bodies, so each content check can tell them apart; the
// fingerprint of Saved is the one head.opened must carry.
const QByteArray Saved = "<IOLink_SetAccess>saved</IOLink_SetAccess>\r\n";
const QByteArray Edited = "<IOLink_SetAccess>edited</IOLink_SetAccess>\r\n";
// A fixed UTC time lets the head's time compare exactly; the offer text converts it to local time.
const QDateTime Time(QDate(2026, 3, 4), QTime(5, 6, 7), Qt::UTC);

class RecoveryFileTest : public testing::Test {
protected:
    // The target must hold Saved before any writer opens it, since the head's opened fingerprint
    // is taken from it then.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        TestSupport::writeFile(target(), Saved);
    }

    QString target() const { return dir.filePath(Target); }

    // The names in the folder other than the target.
    QStringList others() const
    {
        // Hidden is included so lock files count too, and sorting by name keeps list comparisons
        // stable.
        QStringList names = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
        names.removeAll(Target);
        return names;
    }

    // A recovery file left by a program that has ended: written, its lock let go.
    QString leftBehind(const QByteArray& bytes)
    {
        // The writer is destroyed on return, which lets its lock go while the file stays; its path
        // is read before that.
        RecoveryWriter writer(Window);
        writer.open(target());
        writer.write(bytes, Time);
        return writer.path();
    }

    QTemporaryDir dir;
};

// The name must pass as a temporary name and map back to the target, and the decoded head must
// carry this build's version, the window, the time and the fingerprint of Saved.
TEST_F(RecoveryFileTest, HoldsWhatOkWouldSaveUnderATemporaryNameWithItsHead)
{
    const QString path = leftBehind(Edited);

    const QString name = QFileInfo(path).fileName();
    EXPECT_TRUE(FileNames::isTemporaryName(name)) << name.toStdString();
    EXPECT_EQ(RecoveryFile::targetOf(name), Target);
    const RecoveryFile::Content content = RecoveryFile::decode(TestSupport::readFile(path));
    EXPECT_EQ(content.fault, RecoveryFile::Fault::None);
    EXPECT_EQ(content.bytes, Edited);
    EXPECT_EQ(content.head.version, ProductIdentity::SW_Version);
    EXPECT_EQ(content.head.window, Window);
    EXPECT_EQ(content.head.time, Time);
    EXPECT_EQ(content.head.opened, RecoveryFile::fingerprint(Saved));
    EXPECT_EQ(content.head.opened.size(), 64); // SHA-256 in hex
    // Nothing is left of the write but the file itself: the lock went with its writer.
    EXPECT_EQ(others(), QStringList{name});
}

// The second write replaces the whole contents rather than appending. While the writer lives, the
// lock is the second extra file, and remove takes both away.
TEST_F(RecoveryFileTest, IsRemovedWithItsLockAndWrittenWholeEachTime)
{
    RecoveryWriter writer(Window);
    writer.open(target());
    writer.write(Edited, Time);
    writer.write(Saved + Edited, Time);
    EXPECT_EQ(others().size(), 2) << "the file and its lock";
    EXPECT_EQ(RecoveryFile::decode(TestSupport::readFile(writer.path())).bytes, Saved + Edited);
    writer.remove();
    EXPECT_EQ(others(), QStringList());
}

// Every fault is refused with its reason and never gives bytes to apply.
TEST_F(RecoveryFileTest, RefusesEveryFault)
{
    using Fault = RecoveryFile::Fault;
    // Builds a spoiler that replaces every occurrence of from with to; it captures by value so it
    // outlives this call.
    const auto replaced = [](const QByteArray& from, const QByteArray& to) {
        return [=](QByteArray& file) { file.replace(from, to); };
    };
    // Each case spoils the recovery file's bytes, changes the target after the write, or does
    // neither, and names the fault find must report.
    const struct {
        const char* name;
        std::function<void(QByteArray& file)> spoil;       // on the recovery file's bytes
        std::function<void(const QString& target)> change; // on the target meanwhile
        Fault fault;
    } cases[] = {
        {"whole", {}, {}, Fault::None},
        {"empty", [](QByteArray& file) { file.clear(); }, {}, Fault::Unreadable},
        {"head cut", [](QByteArray& file) { file.truncate(30); }, {}, Fault::Unreadable},
        {"not ours", replaced("KT40512 recovery", "KT40512 notes"), {}, Fault::Unreadable},
        {"no window", replaced("window=", "widow="), {}, Fault::Unreadable},
        {"bad time", replaced("time=2026", "time=x026"), {}, Fault::Unreadable},
        {"bad size", replaced("size=", "size=x"), {}, Fault::Unreadable},
        {"body cut", [](QByteArray& file) { file.chop(5); }, {}, Fault::Truncated},
        {"body longer", [](QByteArray& file) { file.append("tail"); }, {}, Fault::Unreadable},
        {"other version",
         replaced("version=" + ProductIdentity::SW_Version.toLatin1(), "version=0.999"),
         {},
         Fault::OtherVersion},
        {"file changed",
         {},
         [](const QString& target) { TestSupport::writeFile(target, "<changed/>"); },
         Fault::ChangedSince},
        {"file removed",
         {},
         [](const QString& target) { QFile::remove(target); },
         Fault::ChangedSince},
    };
    // Each case rebuilds the folder from nothing so a spoiled or removed file cannot leak into the
    // next case.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // removeRecursively also deletes the folder itself; mkpath recreates the same path, so the
        // QTemporaryDir still removes it at the end.
        QDir(dir.path()).removeRecursively();
        QDir().mkpath(dir.path());
        TestSupport::writeFile(target(), Saved);
        const QString path = leftBehind(Edited);
        if (c.spoil) {
            QByteArray file = TestSupport::readFile(path);
            c.spoil(file);
            TestSupport::writeFile(path, file);
        }
        if (c.change)
            c.change(target());

        // A faulty file is still found once, with its fault, rather than dropped.
        std::vector<RecoveryFolder::Found> found = RecoveryFolder::find(dir.path());
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(found[0].path, path);
        EXPECT_EQ(found[0].target, Target);
        EXPECT_EQ(found[0].content.fault, c.fault);
        // Any fault yields no bytes: "body cut" still has a readable head, yet it reports
        // Truncated with empty bytes.
        EXPECT_EQ(found[0].content.bytes, c.fault == Fault::None ? Edited : QByteArray());
    }
}

TEST_F(RecoveryFileTest, KeptAsideIsNotOfferedAgainButStays)
{
    leftBehind(Edited);
    std::vector<RecoveryFolder::Found> found = RecoveryFolder::find(dir.path());
    ASSERT_EQ(found.size(), 1u);
    // keepAside returns a new path whose name still passes as temporary and whose content decodes
    // unchanged; find no longer returns it, but the file stays.
    const QString aside = RecoveryFolder::keepAside(found[0]);

    EXPECT_TRUE(FileNames::isTemporaryName(QFileInfo(aside).fileName()));
    EXPECT_EQ(RecoveryFile::decode(TestSupport::readFile(aside)).bytes, Edited);
    EXPECT_TRUE(RecoveryFolder::find(dir.path()).empty());
    EXPECT_TRUE(QFileInfo::exists(aside));
}

TEST_F(RecoveryFileTest, DiscardedIsGone)
{
    leftBehind(Edited);
    std::vector<RecoveryFolder::Found> found = RecoveryFolder::find(dir.path());
    ASSERT_EQ(found.size(), 1u);
    // Discarding leaves nothing but the target, not even a lock.
    RecoveryFolder::discard(found[0]);
    EXPECT_EQ(others(), QStringList());
}

// A file another running instance writes is its own: never offered while it runs.
TEST_F(RecoveryFileTest, AFileHeldByItsWriterIsNotOffered)
{
    {
        // While this writer lives, its file is held and find passes it by.
        RecoveryWriter running(Window);
        running.open(target());
        running.write(Edited, Time);
        EXPECT_TRUE(RecoveryFolder::find(dir.path()).empty());
    }
    // Its writer gone without removing it (as a killed program leaves it): offered, once.
    std::vector<RecoveryFolder::Found> found = RecoveryFolder::find(dir.path());
    // Each Found holds its file for as long as it lives, so a second find sees nothing until the
    // vector is cleared.
    ASSERT_EQ(found.size(), 1u);
    EXPECT_TRUE(RecoveryFolder::find(dir.path()).empty()) << "held by the offer meanwhile";
    found.clear();
    EXPECT_EQ(RecoveryFolder::find(dir.path()).size(), 1u);
}

TEST_F(RecoveryFileTest, ARestoreGoesOnInTheSameFile)
{
    const QString path = leftBehind(Edited);
    std::vector<RecoveryFolder::Found> found = RecoveryFolder::find(dir.path());
    ASSERT_EQ(found.size(), 1u);
    RecoveryWriter writer(Window);
    // adopt takes over the Found's hold, so find sees nothing. Later writes go to the same path
    // and keep the fingerprint taken when the target was first opened.
    writer.adopt(std::move(found[0]));
    EXPECT_TRUE(RecoveryFolder::find(dir.path()).empty());
    writer.write(Edited + Edited, Time);
    EXPECT_EQ(writer.path(), path);
    const RecoveryFile::Content content = RecoveryFile::decode(TestSupport::readFile(path));
    EXPECT_EQ(content.bytes, Edited + Edited);
    EXPECT_EQ(content.head.opened, RecoveryFile::fingerprint(Saved));
}

// Fills the default texts, creates a new configuration in "Line" and keeps ParGen.xml as a
// baseline; the tests edit the MQTT_Client_ID tag, so it must be present.
class RecoveryInConfiguration : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        texts.Fill_Default_Texts();
        NewConfiguration::fill(conf(), 0);
        parGen = TestSupport::readFile(conf() + u"/ParGen.xml"_s);
        ASSERT_TRUE(parGen.contains("<MQTT_Client_ID>"));
    }
    QString conf() const { return dir.filePath(u"Line"_s); }

    QTemporaryDir dir;
    TextTable texts;
    QByteArray parGen;
};

// check, diff, the fleet and the report read a folder by the same rule: the tool's temporary
// names are passed by; the diff shows it.
TEST_F(RecoveryInConfiguration, ReadersPassRecoveryFilesBy)
{
    // A copy taken before any recovery file exists; the diff later compares the configuration
    // against it.
    const QString copy = dir.filePath(u"Copy"_s);
    QDir().mkpath(copy);
    for (const QString& name : QDir(conf()).entryList(QDir::Files))
        QFile::copy(conf() + u'/' + name, copy + u'/' + name);
    RecoveryWriter writer(u"FParGen"_s);
    writer.open(conf() + u"/ParGen.xml"_s);
    // Inserts X after the opening tag, so the recovered value differs from the saved one.
    writer.write(QByteArray(parGen).replace("<MQTT_Client_ID>", "<MQTT_Client_ID>X"), Time);
    {
        // A second writer on the same target gives a second recovery file; with both held, find
        // returns nothing.
        RecoveryWriter aside(u"FParGen"_s);
        aside.open(conf() + u"/ParGen.xml"_s);
        aside.write("aside", Time);
        std::vector<RecoveryFolder::Found> found = RecoveryFolder::find(conf());
        ASSERT_EQ(found.size(), 0u) << "both held";
    }
    // Once the inner writer is gone, its file alone is offered; it is kept aside so the folder
    // holds all three kinds of temporary file.
    std::vector<RecoveryFolder::Found> found = RecoveryFolder::find(conf());
    ASSERT_EQ(found.size(), 1u);
    RecoveryFolder::keepAside(found[0]);
    ASSERT_EQ(QDir(conf()).entryList(QDir::Files | QDir::Hidden).size(), 4)
        << "ParGen.xml, the recovery file and its lock, the one kept aside";

    // Same with no notes means the diff read past the recovery file, its lock and the file kept
    // aside.
    const ConfigurationDiff diff = ConfigurationDiff::compare(copy, conf(), dir.path(), texts);
    EXPECT_TRUE(diff.same());
    EXPECT_EQ(diff.notes, QStringList());
}

TEST_F(RecoveryInConfiguration, DifferencesAreTheChangeReportOfTheRecoveredFile)
{
    {
        RecoveryWriter ended(u"FParGen"_s);
        ended.open(conf() + u"/ParGen.xml"_s);
        ended.write(QByteArray(parGen).replace("<MQTT_Client_ID>", "<MQTT_Client_ID>Other"), Time);
    }
    std::vector<RecoveryFolder::Found> found = RecoveryFolder::find(conf());
    ASSERT_EQ(found.size(), 1u);

    // differences builds a change report from the recovered bytes without writing the target, as
    // the next check shows.
    const QString text = Recoveries::differences(conf(), found[0], dir.path(), texts);
    EXPECT_TRUE(text.contains(u"Other"_s)) << text.toStdString();
    EXPECT_EQ(TestSupport::readFile(conf() + u"/ParGen.xml"_s), parGen) << "nothing written";
    // The offer text names the window's title and the head's time in local time.
    EXPECT_EQ(Recoveries::offerText(found[0], texts),
              u"Unsaved edits of Set Communication from %1 exist."_s.arg(
                  Time.toLocalTime().toString(u"yyyy-MM-dd HH:mm:ss"_s)));
}

} // namespace
