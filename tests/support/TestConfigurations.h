/*
 * Builds a temporary application folder for comparison tests. It holds the standard definitions, a
 * "Before" configuration, and a copy of it named "After". "Before" takes the SimDemo example's
 * parameter and topic files and an IO-Link access file that is generated with three devices. The
 * edit helpers load one file of "after", pass it to the test's function, and save it back, so
 * "before" keeps the original.
 */
#pragma once

// Two configurations to compare: "before", made as the tool makes one, and "after", its copy,
// which a test changes in one place.

#include "iodd/TIODD.h"
#include "iolink/IoLinkConfiguration.h"
#include "iolink/PortLayout.h"
#include "mqtt/TopicFile.h"
#include "parameters/ParGenFile.h"
#include "parameters/ParameterSet.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <functional>

namespace TestConfigurations {

// File names shared by both configurations and used with before(), after() and afterFile().
inline const QString ParGenName = QStringLiteral("ParGen.xml");
inline const QString SetAccessName = QStringLiteral("IOLink_SetAccess.xml");
inline const QString TopicName = QStringLiteral("MQTT_Set_Topic.xml");

// Copies every file below `from`, keeping its relative subfolders. QFile::copy leaves any file
// already at a target unchanged.
inline void copyFolder(const QString& from, const QString& to)
{
    QDir().mkpath(to);
    QDirIterator files(from, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString file = files.next();
        const QString target = to + u'/' + QDir(from).relativeFilePath(file);
        // QFile::copy does not create folders, so each file's parent folder is made first.
        QDir().mkpath(QFileInfo(target).path());
        QFile::copy(file, target);
    }
}

// The example's parameters and topics, and three channels in IO-Link mode: channel 1 with a
// 16-bit datum in and three events, channel 2 with variables of every kind, channel 3 with a
// device of three process-data conditions; channel 4 has none.
class Configurations final {
public:
    Configurations()
    {
        // folders() names this folder as the standard-definitions folder of every configuration.
        const QString staDef = m_app.filePath(QStringLiteral("IOLink_StaDef"));
        QDir().mkpath(staDef);
        for (const QString& name : {TIODD::StandardDefinitions11, TIODD::StandardDefinitions101})
            QFile::copy(TestSupport::dataPath(QStringLiteral("iodd/stddef/") + name),
                        staDef + u'/' + name);
        const QString before = this->before();
        QDir().mkpath(before);
        // Only these two files come from the example; the IO-Link access file is generated below.
        for (const QString& name : {ParGenName, TopicName}) {
            TestSupport::writeFile(
                before + u'/' + name,
                TestSupport::readFile(QStringLiteral(KT_EXAMPLES_DIR "/SimDemo/") + name));
        }
        // The port layout is read from the ParGen file written just above, so this must follow the
        // copy.
        IoLinkConfiguration configuration(PortLayout::fromParGen(before + u'/' + ParGenName),
                                          folders(before));
        // Channels are numbered 1 to 3 in list order, and channel 4 is left empty.
        int channel = 0;
        for (const char* device :
             {"Word16InThreeEvents.xml", "CheckedVariables.xml", "ThreeConditions.xml"}) {
            ++channel;
            // A failed insert is recorded as a test failure, but construction goes on.
            EXPECT_EQ(configuration.Insert_IODD_File(channel, QString::fromLatin1(device)),
                      IoLinkConfiguration::InsertResult::Inserted);
            configuration.setPin4Mode(channel, QStringLiteral("IO-Link"));
        }
        // This uses the same naming-then-saving sequence as editChannels, so an unedited save
        // writes the file the same way.
        configuration.Add_Name_to_Configuration();
        configuration.Save_Configuration(before + u'/' + SetAccessName);
        // The copy is made last, so "after" starts identical to "before".
        copyFolder(before, after());
    }

    QString app() const { return m_app.path(); }
    QString before() const { return m_app.filePath(QStringLiteral("Before")); }
    QString after() const { return m_app.filePath(QStringLiteral("After")); }
    QString afterFile(const QString& name) const { return after() + u'/' + name; }

    // The IO-Link channels of "after" edited as the IO-Link window edits them, saved unchecked.
    void editChannels(const std::function<void(IoLinkConfiguration&)>& edit) const
    {
        // All paths come from after(), so the files of "before" stay unchanged.
        IoLinkConfiguration configuration(PortLayout::fromParGen(afterFile(ParGenName)),
                                          folders(after()));
        configuration.Load_Configuration(afterFile(SetAccessName));
        edit(configuration);
        configuration.Add_Name_to_Configuration();
        configuration.Save_Configuration(afterFile(SetAccessName));
    }

    void editParameters(const std::function<void(ParameterSet&)>& edit) const
    {
        ParameterSet parameters = ParGenFile::read(afterFile(ParGenName));
        edit(parameters);
        ParGenFile::write(parameters, afterFile(ParGenName));
    }

    void editTopics(const std::function<void(TopicFile::Content&)>& edit) const
    {
        TopicFile::Content topics = TopicFile::read(afterFile(TopicName));
        edit(topics);
        // Only the publish and subscribe lists are written back.
        TopicFile::write(topics.publish, topics.subscribe, afterFile(TopicName));
    }

    // The file of "after" becomes that of "before" too.
    void copyToBefore(const QString& name) const
    {
        const QString target = before() + u'/' + name;
        // QFile::copy will not overwrite, so the old file is removed first. On failure, ASSERT
        // returns from this method.
        ASSERT_TRUE(QFile::remove(target) && QFile::copy(afterFile(name), target));
    }

    void replaceIn(const QString& name, const QByteArray& from, const QByteArray& to) const
    {
        QByteArray bytes = TestSupport::readFile(afterFile(name));
        // A missing `from` fails the test instead of leaving the file silently unchanged. Every
        // occurrence is replaced.
        ASSERT_TRUE(bytes.contains(from)) << from.constData();
        TestSupport::writeFile(afterFile(name), bytes.replace(from, to));
    }

private:
    IoLinkConfiguration::Folders folders(const QString& confFolder) const
    {
        // Configuration folder, device catalog from the test data, then the standard definitions
        // made by the constructor, with a trailing slash.
        return {confFolder, TestSupport::dataPath(QStringLiteral("iolink")),
                m_app.filePath(QStringLiteral("IOLink_StaDef/"))};
    }

    QTemporaryDir m_app;
};

} // namespace TestConfigurations
