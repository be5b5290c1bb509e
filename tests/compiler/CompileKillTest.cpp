#include "CompilerTestSupport.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <optional>
#include <random>
#include <thread>

namespace {

// Every entry of a folder by name, with the bytes of each file; none when there is no folder.
using Entries = QMap<QString, QByteArray>;

std::optional<Entries> entries(const QString& path)
{
    const QDir dir(path);
    if (!dir.exists())
        return std::nullopt;
    Entries found;
    for (const QFileInfo& entry :
         dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        found.insert(entry.fileName(), entry.isFile() && !entry.isSymLink()
                                           ? TestSupport::readFile(entry.filePath())
                                           : QByteArray("(not a file)"));
    }
    return found;
}

// Two versions of one configuration whose three banks all differ: another broker (banks 1 and
// 3) and a disabled second channel (bank 2, and its channel count in bank 1).
struct Version {
    QByteArray parGen;
    QByteArray ioLink;

    void writeTo(const QString& conf) const
    {
        TestSupport::writeFile(conf + QStringLiteral("/ParGen.xml"), parGen);
        TestSupport::writeFile(conf + QStringLiteral("/IOLink_SetAccess.xml"), ioLink);
    }
};

std::array<Version, 2> twoVersions(const QString& conf)
{
    const Version first{TestSupport::readFile(conf + QStringLiteral("/ParGen.xml")),
                        TestSupport::readFile(conf + QStringLiteral("/IOLink_SetAccess.xml"))};
    Version second = first;
    second.parGen.replace("broker.local", "other.local");
    second.ioLink.replace("Pin4Mode=\"DIn\"", "Pin4Mode=\"Disable\"");
    return {first, second};
}

// Where the system cannot exchange two folders in one step (Windows), a compile stopped between
// the two renames of the fallback leaves no bin and the whole old set aside, which the next
// compile puts back first: the set aside, or none.
std::optional<Entries> setAside(const QString& conf)
{
    const QStringList aside =
        QDir(conf).entryList({QStringLiteral(".bin.~kt-old-*")}, QDir::Dirs | QDir::Hidden);
    return aside.size() == 1 ? entries(conf + u'/' + aside.first()) : std::nullopt;
}

std::string described(const std::optional<Entries>& bin, const std::array<Entries, 2>& sets)
{
    if (!bin)
        return "no bin";
    std::string text;
    for (auto entry = bin->cbegin(); entry != bin->cend(); ++entry) {
        const char* whose = entry.value() == sets[0].value(entry.key())   ? "version 1"
                            : entry.value() == sets[1].value(entry.key()) ? "version 2"
                                                                          : "neither";
        text += entry.key().toStdString() + ": " + whose + "; ";
    }
    return text;
}

// A compile killed at any moment leaves bin with the set it held before or the set of the
// compile, never a mix (or, on Windows, the old set whole beside a missing bin, until the next
// compile); the next compile leaves nothing of the killed ones behind.
TEST(CompileKill, BinHoldsTheOldOrTheNewSetWhereverTheCompileIsKilled)
{
    QTemporaryDir dir;
    const QString conf = CompilerTest::copySmallConfiguration(dir);
    const QString bin = conf + QStringLiteral("/bin");
    const QStringList arguments{QStringLiteral("--app-dir"), dir.path(), QStringLiteral("compile"),
                                conf};
    const auto runToEnd = [&arguments] {
        QProcess process;
        process.start(QStringLiteral(KT_CLI_PROGRAM), arguments);
        process.waitForFinished(60000);
        return process.exitCode();
    };
    const std::array<Version, 2> versions = twoVersions(conf);

    std::array<Entries, 2> sets;
    qint64 longestMicroseconds = 0;
    for (const int version : {0, 1, 0, 1}) {
        versions[std::size_t(version)].writeTo(conf);
        QElapsedTimer timer;
        timer.start();
        ASSERT_EQ(runToEnd(), 0);
        longestMicroseconds = std::max(longestMicroseconds, timer.nsecsElapsed() / 1000);
        sets[std::size_t(version)] = entries(bin).value_or(Entries());
    }
    ASSERT_EQ(sets[0].size(), 3);
    for (auto bank = sets[0].cbegin(); bank != sets[0].cend(); ++bank)
        ASSERT_NE(bank.value(), sets[1].value(bank.key())) << bank.key().toStdString();
    ASSERT_TRUE(QDir(bin).removeRecursively());

    std::mt19937 random(40512);
    std::uniform_int_distribution<qint64> delay(0, longestMicroseconds);
    std::optional<Entries> before; // no bin until a compile has saved one
    for (int round = 0; round < 60; ++round) {
        versions[std::size_t(round % 2)].writeTo(conf);
        QProcess process;
        process.start(QStringLiteral(KT_CLI_PROGRAM), arguments);
        std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
        process.kill(); // SIGKILL to this child only
        process.waitForFinished(60000);
        const std::optional<Entries> after = entries(bin);
        const bool betweenRenames = !after && before && setAside(conf) == before;
        EXPECT_TRUE(after == before || after == sets[std::size_t(round % 2)] || betweenRenames)
            << "round " << round << ": " << described(after, sets);
        if (!betweenRenames)
            before = after;
    }

    versions[0].writeTo(conf);
    ASSERT_EQ(runToEnd(), 0);
    EXPECT_EQ(entries(bin), sets[0]) << described(entries(bin), sets);
    EXPECT_EQ(entries(conf).value_or(Entries()).keys(),
              (QStringList{QStringLiteral("IODD"), QStringLiteral("IOLink_SetAccess.xml"),
                           QStringLiteral("MQTT_Set_Topic.xml"), QStringLiteral("ParGen.xml"),
                           QStringLiteral("bin")}));
}

// Two programs compiling one configuration at once (the configurator and a script) take turns
// instead of removing each other's new folder.
TEST(CompileKill, CompilesRunningAtOnceAllSucceed)
{
    QTemporaryDir dir;
    const QString conf = CompilerTest::copySmallConfiguration(dir);
    const QStringList arguments{QStringLiteral("--app-dir"), dir.path(), QStringLiteral("compile"),
                                conf};
    for (int round = 0; round < 5; ++round) {
        std::array<QProcess, 4> processes;
        for (QProcess& process : processes)
            process.start(QStringLiteral(KT_CLI_PROGRAM), arguments);
        for (QProcess& process : processes) {
            process.waitForFinished(60000);
            EXPECT_EQ(process.exitCode(), 0)
                << "round " << round << ": " << process.readAllStandardError().toStdString();
        }
    }
    EXPECT_EQ(entries(conf).value_or(Entries()).keys(),
              (QStringList{QStringLiteral("IODD"), QStringLiteral("IOLink_SetAccess.xml"),
                           QStringLiteral("MQTT_Set_Topic.xml"), QStringLiteral("ParGen.xml"),
                           QStringLiteral("bin")}));
    EXPECT_EQ(entries(conf + QStringLiteral("/bin")).value_or(Entries()).size(), 3);
}

} // namespace
