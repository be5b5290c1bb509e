#include "configuration/ConfigurationSnapshot.h"

#include "common/KtError.h"
#include "configuration/ConfigurationFolder.h"
#include "iolink/IoLinkCheck.h"
#include "parameters/ParGenFile.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

ConfigurationSnapshot::ConfigurationSnapshot(const QString& confFolder, const QString& appFolder,
                                             const TextTable& texts)
    : m_folder(QDir::cleanPath(confFolder))
{
    for (const File file : {File::ParGen, File::SetAccess, File::Topics})
        m_exists[size_t(file)] = QFileInfo::exists(m_folder + u'/' + fileName(file));
    const auto problem = [this](const KtError& error) { m_problems.append(error.text()); };
    try {
        m_parameters = ParGenFile::read(m_folder + u'/' + fileName(File::ParGen));
    } catch (const KtError& error) {
        problem(error);
    }
    try {
        m_channels = std::make_unique<IoLinkFolder>(m_folder, appFolder);
        for (const IoLinkConfiguration::UnreadableCopy& copy :
             m_channels->configuration().unreadableCopies())
            m_problems.append(IoLinkCheck::unreadableCopyMessage(copy, texts).text);
    } catch (const KtError& error) {
        problem(error);
    }
    try {
        TopicFile::Content topics = TopicFile::read(m_folder + u'/' + fileName(File::Topics));
        if (topics.error.isEmpty())
            m_topics = std::move(topics);
        else
            m_problems.append(topics.error);
    } catch (const KtError& error) {
        problem(error);
    }
    compile(appFolder);
}

ConfigurationSnapshot::~ConfigurationSnapshot() = default;

QString ConfigurationSnapshot::fileName(File file)
{
    switch (file) {
    case File::ParGen:
        return QStringLiteral("ParGen.xml");
    case File::SetAccess:
        return QStringLiteral("IOLink_SetAccess.xml");
    case File::Topics:
        break;
    }
    return QStringLiteral("MQTT_Set_Topic.xml");
}

bool ConfigurationSnapshot::holdsAnyFile() const
{
    return std::ranges::any_of(m_exists, [](bool exists) { return exists; });
}

const IoLinkConfiguration* ConfigurationSnapshot::channels() const
{
    return m_channels ? &m_channels->configuration() : nullptr;
}

IoLinkConfiguration* ConfigurationSnapshot::channels()
{
    return m_channels ? &m_channels->configuration() : nullptr;
}

void ConfigurationSnapshot::compile(const QString& appFolder)
{
    // The files the parts could not read fail the compile's reading again: said once, above.
    if (!m_parameters || !m_channels || !m_topics)
        return;
    BankCompiler compiler;
    try {
        compiler.Compile_Banks(ConfigurationFolder(m_folder, appFolder).sources());
    } catch (const KtError& error) {
        m_refusal = error.text();
        return;
    }
    Banks banks;
    for (int number = 1; number <= BankCompiler::Bank_Count; ++number)
        banks[size_t(number - 1)] = compiler.bank(number);
    m_banks = std::move(banks);
}
