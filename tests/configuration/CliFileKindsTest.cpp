#include "compiler/BankLayout.h"

#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#ifndef Q_OS_WIN
#include <sys/stat.h>
#endif

using namespace Qt::StringLiterals;

namespace {

struct GuardedRun {
    bool ended = false;
    int status = -1;
    QByteArray err;
};

// kt40512-cli in the C locale, ended by its process id should it still run after a minute: a
// reader that waits for ever fails the test instead of hanging it.
GuardedRun runGuarded(QStringList arguments, const QString& appFolder)
{
    arguments << u"--app-dir"_s << appFolder;
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"LC_ALL"_s, u"C"_s);
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(KT_CLI_PROGRAM), arguments);
    GuardedRun run;
    run.ended = process.waitForFinished(60000);
    if (!run.ended) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    run.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.err = TestSupport::printedText(process.readAllStandardError());
    return run;
}

QString examplePath(const QString& name)
{
    return QStringLiteral(KT_EXAMPLES_DIR "/SimDemo/") + name;
}

class CliFileKinds : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        QDir().mkpath(app() + u"/IOLink_StaDef"_s);
        QDir().mkpath(app() + u"/IODD_Catalog"_s);
        for (const QString& folder : {conf(), other()}) {
            QDir().mkpath(folder + u"/IODD"_s);
            for (const QString& name :
                 {u"ParGen.xml"_s, u"IOLink_SetAccess.xml"_s, u"MQTT_Set_Topic.xml"_s}) {
                TestSupport::writeFile(folder + u'/' + name,
                                       TestSupport::readFile(examplePath(name)));
            }
            for (const QString& name : QDir(examplePath(u"IODD"_s)).entryList(QDir::Files))
                TestSupport::writeFile(folder + u"/IODD/"_s + name,
                                       TestSupport::readFile(examplePath(u"IODD/"_s + name)));
        }
    }
    QString app() const { return m_dir.filePath(u"app"_s); }
    QString conf() const { return m_dir.filePath(u"Conf"_s); }
    QString other() const { return m_dir.filePath(u"Other"_s); }
    QString path(const QString& name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
};

#ifndef Q_OS_WIN
// A named pipe in place of a configuration file is refused by name by every command that reads
// it, never waited on: on standard error, or among the unreadable files of the report.
TEST_F(CliFileKinds, ANamedPipeInPlaceOfAFileIsRefusedByName)
{
    struct Command {
        QStringList arguments;
        bool readsTopics = true; // map and pack read only the parameters and the IO-Link file
    };
    const QString html = path(u"report.html"_s);
    const QList<Command> commands{
        {{u"check"_s, conf()}},         {{u"compile"_s, conf()}},
        {{u"diff"_s, conf(), other()}}, {{u"map"_s, conf()}, false},
        {{u"pack"_s, conf()}, false},   {{u"report"_s, conf(), u"--html"_s, html}}};
    for (const QString& name :
         {u"ParGen.xml"_s, u"IOLink_SetAccess.xml"_s, u"MQTT_Set_Topic.xml"_s}) {
        const QString file = conf() + u'/' + name;
        QFile::remove(file);
        ASSERT_EQ(::mkfifo(QFile::encodeName(file).constData(), 0600), 0);
        const QByteArray refusal = name.toUtf8() + "\" could not be read: it is not a regular file";
        for (const Command& command : commands) {
            const GuardedRun run = runGuarded(command.arguments, app());
            const std::string what = (command.arguments.first() + u' ' + name).toStdString();
            ASSERT_TRUE(run.ended) << what << ": still waiting after a minute";
            if (command.arguments.first() == u"report") {
                EXPECT_TRUE(TestSupport::readFile(html).contains(
                    QByteArray(refusal).replace("\"", "&quot;")))
                    << what;
            } else if (name == u"MQTT_Set_Topic.xml" && !command.readsTopics) {
                EXPECT_EQ(run.status, 0) << what << ": " << run.err.constData();
            } else {
                EXPECT_NE(run.status, 0) << what;
                EXPECT_TRUE(run.err.contains(refusal)) << what << ": " << run.err.constData();
            }
        }
        QFile::remove(file);
        TestSupport::writeFile(file, TestSupport::readFile(examplePath(name)));
    }
}
#endif

// A bank file larger than any bank is named as no bank file of this configurator, without being
// read (the sparse file takes no disk).
TEST_F(CliFileKinds, ABankFileLargerThanABankIsNotRead)
{
    QDir().mkpath(conf() + u"/bin"_s);
    struct Case {
        QString name;
        qint64 size;
    };
    for (const Case& c : {Case{u"bank1.bin"_s, BankLayout::largestBank(1) + 1},
                          Case{u"bank2.bin"_s, qint64(3) << 30}}) {
        const QString bank = conf() + u"/bin/"_s + c.name;
        {
            QFile file(bank);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            ASSERT_TRUE(file.resize(c.size));
        }
        const GuardedRun dump = runGuarded({u"dump-bank"_s, bank}, app());
        EXPECT_EQ(dump.status, 2) << c.name.toStdString();
        EXPECT_TRUE(dump.err.contains("is not a bank file of this configurator"))
            << dump.err.constData();
        const QString html = path(u"report.html"_s);
        const GuardedRun report = runGuarded({u"report"_s, conf(), u"--html"_s, html}, app());
        ASSERT_TRUE(report.ended);
        EXPECT_TRUE(TestSupport::readFile(html).contains(
            (c.name + u" is not a bank file of this configurator"_s).toUtf8()))
            << c.name.toStdString();
        QFile::remove(bank);
    }
}

// An IODD folder that is a link to a folder elsewhere is refused as a linked bin is: the file
// outside stays as it was, and the refused insertion leaves no copy.
TEST_F(CliFileKinds, InsertRefusesALinkedIoddFolder)
{
    const QString device = u"Word16InThreeEvents.xml"_s;
    TestSupport::writeFile(app() + u"/IODD_Catalog/"_s + device,
                           TestSupport::readFile(TestSupport::dataPath(u"iolink/"_s + device)));
    const QString outside = path(u"outside"_s);
    QDir().mkpath(outside);
    TestSupport::writeFile(outside + u'/' + device, "precious");
    QDir(conf() + u"/IODD"_s).removeRecursively();
    if (!TestSupport::makeSymbolicLink(u"../outside"_s, conf() + u"/IODD"_s))
        GTEST_SKIP() << "this system does not let the test make a symbolic link";
    QFile::remove(conf() + u"/IOLink_SetAccess.xml"_s); // fresh channels
    const GuardedRun run = runGuarded({u"insert"_s, conf(), u"1"_s, device}, app());
    EXPECT_NE(run.status, 0);
    EXPECT_TRUE(run.err.contains("IODD\" could not be replaced: it is a symbolic link, and "
                                 "nothing is written through a link"))
        << run.err.constData();
    EXPECT_EQ(TestSupport::readFile(outside + u'/' + device), "precious");
    EXPECT_EQ(QDir(outside).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{device});
    EXPECT_FALSE(QFileInfo::exists(conf() + u"/IOLink_SetAccess.xml"_s));
}

} // namespace
