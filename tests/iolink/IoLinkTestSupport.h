/*
 * Shared helpers for IO-Link configuration tests. The ConfigurationTest fixture gives each test
 * its own temporary folder and builds an IoLinkConfiguration over it, reading devices and standard
 * definitions from the test data. insert asserts that a device file was really inserted, and
 * setAccessFile names IOLink_SetAccess.xml in that folder. The two places overloads turn
 * process-data and event lists into (position, bit) pairs, so tests can compare them with plain
 * vectors.
 */
#pragma once

#include "iolink/IoLinkConfiguration.h"
#include "support/TestSupport.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <utility>

namespace IoLinkTest {

// Our small devices double as the IODD catalog; the reader's cut-down standard definitions.
inline IoLinkConfiguration::Folders fixtureFolders(const QString& confFolder)
{
    return {confFolder, TestSupport::dataPath(QStringLiteral("iolink")),
            TestSupport::dataPath(QStringLiteral("iodd/stddef/"))};
}

// A configuration folder of its own for each test.
class ConfigurationTest : public testing::Test {
protected:
    // If the temporary folder could not be made, the test stops here before any configuration is
    // built over it.
    void SetUp() override { ASSERT_TRUE(m_folder.isValid()); }

    std::unique_ptr<IoLinkConfiguration> makeConfiguration(const PortLayout& layout = {}) const
    {
        return std::make_unique<IoLinkConfiguration>(layout, fixtureFolders(m_folder.path()));
    }

    // ASSERT_EQ ends only this helper on failure. The calling test goes on unless it checks for a
    // fatal failure itself.
    static void insert(IoLinkConfiguration& configuration, int channel, const char* fixture)
    {
        ASSERT_EQ(configuration.Insert_IODD_File(channel, QString::fromLatin1(fixture)),
                  IoLinkConfiguration::InsertResult::Inserted)
            << fixture;
    }

    QString setAccessFile() const
    {
        return m_folder.filePath(QStringLiteral("IOLink_SetAccess.xml"));
    }

    QTemporaryDir m_folder;
};

using Place = std::pair<int, int>; // position, bit

// An absent list gives an empty vector. Position and bit are read with toInt, so text that is not
// a number becomes 0.
inline std::vector<Place> places(const std::optional<std::vector<TProcDataObjValue>>& list)
{
    std::vector<Place> result;
    if (list) {
        for (const TProcDataObjValue& item : *list)
            result.emplace_back(item.position.toInt(), item.bit.toInt());
    }
    return result;
}

inline std::vector<Place> places(const std::vector<TEventObjValue>& events)
{
    std::vector<Place> result;
    for (const TEventObjValue& event : events)
        result.emplace_back(event.Position.toInt(), event.Bit.toInt());
    return result;
}

} // namespace IoLinkTest
