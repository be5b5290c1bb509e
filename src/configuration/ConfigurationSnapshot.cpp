/*
 * Reads one configuration folder's three files into `m_sources`, then builds the parameters,
 * IO-Link channels and topics from those bytes, and compiles banks in memory from them. Each
 * file's read and each part's parse sits in its own try block, so a `KtError` from one leaves the
 * others filled and becomes a text in `m_problems`. `read` records which files were read, so a
 * part whose file failed is not parsed again. `compile` runs last because it needs `m_parameters`,
 * `m_channels` and `m_topics` all set; otherwise it leaves `m_banks` empty.
 */
#include "configuration/ConfigurationSnapshot.h"

#include "common/KtError.h"
#include "configuration/FolderSources.h"
#include "iolink/IoLinkCheck.h"
#include "state/AppState.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

// `m_sources` is built from `m_folder`, which only works because `m_folder` is declared before
// `m_sources` in the class; reordering those fields would hand `FolderSources::empty` an unset
// path.
ConfigurationSnapshot::ConfigurationSnapshot(const QString& confFolder, const QString& appFolder,
                                             const TextTable& texts)
    : m_folder(QDir::cleanPath(confFolder))
    , m_sources(FolderSources::empty(m_folder,
                                     AppState::forFolder(m_folder, appFolder).IOLink_StaDef_Folder))
{
    const auto problem = [this](const KtError& error) { m_problems.append(error.text()); };
    // Each file is read once, on its own: the parts below and the compile take these bytes.
    std::array<bool, 3> read{};
    // Each `File` value serves both as an index into `m_exists` and `read` and, cast, as the
    // matching `FolderSources::File`, so both enums must list the files in the same order.
    for (const File file : {File::ParGen, File::SetAccess, File::Topics}) {
        // Existence is taken before the read, so `exists()` stays true for a file that stands but
        // could not be read.
        m_exists[size_t(file)] = QFileInfo::exists(m_folder + u'/' + fileName(file));
        try {
            FolderSources::readFile(m_sources, FolderSources::File(file));
            read[size_t(file)] = true;
        } catch (const KtError& error) {
            problem(error);
        }
    }
    try {
        if (read[size_t(File::ParGen)])
            m_parameters = FolderSources::parameters(m_sources);
    } catch (const KtError& error) {
        problem(error);
    }
    try {
        if (read[size_t(File::SetAccess)]) {
            // The channels are built from the ParGen bytes as well as the IO-Link bytes; both come
            // from the single read above, not from the disk again.
            m_channels = std::make_unique<IoLinkFolder>(m_folder, appFolder, m_sources.parGen,
                                                        m_sources.ioLinkSetAccess);
            const IoLinkConfiguration& channels = m_channels->configuration();
            // The devices built in `FolderSources::empty` are replaced by those parsed from the
            // IODD copies the channels read, looked up under the configuration's IODD folder.
            m_sources.devices = DevicePhysicalLayer::fromBytes(
                channels.copiesRead(), channels.folders().Conf_Folder + QStringLiteral("/IODD"),
                m_sources.devices);
            // Unreadable IODD copies are reported but leave `m_channels` set, so the compile below
            // can still run.
            for (const IoLinkConfiguration::UnreadableCopy& copy :
                 m_channels->configuration().unreadableCopies())
                m_problems.append(IoLinkCheck::unreadableCopyMessage(copy, texts).text);
        }
    } catch (const KtError& error) {
        problem(error);
    }
    try {
        if (read[size_t(File::Topics)]) {
            TopicFile::Content topics = FolderSources::topics(m_sources);
            // A topic file whose reading stopped at a faulty row yields an error text rather than
            // a throw; `m_topics` then stays empty, which also keeps `compile` from running.
            if (topics.error.isEmpty())
                m_topics = std::move(topics);
            else
                m_problems.append(topics.error);
        }
    } catch (const KtError& error) {
        problem(error);
    }
    compile();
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

void ConfigurationSnapshot::compile()
{
    // The files the parts could not read fail the compile's reading again: said once, above.
    if (!m_parameters || !m_channels || !m_topics)
        return;
    BankCompiler compiler;
    try {
        compiler.Compile_Banks(m_sources);
    } catch (const KtError& error) {
        // A refusal leaves `m_banks` empty, and `m_refusal` is only set here.
        m_refusal = error.text();
        return;
    }
    Banks banks;
    // Banks are numbered from 1 and stored from index 0: bank 1 goes to `banks[0]`, bank
    // `Bank_Count` to the last slot.
    for (int number = 1; number <= BankCompiler::Bank_Count; ++number)
        banks[size_t(number - 1)] = compiler.bank(number);
    m_banks = std::move(banks);
}
