#pragma once

#include "compiler/BankCompiler.h"
#include "compiler/CompileSources.h"
#include "iolink/IoLinkFolder.h"
#include "mqtt/TopicFile.h"
#include "parameters/ParameterSet.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>
#include <memory>
#include <optional>

class TextTable;

// What the tool reads of one configuration folder, each file on its own, so that a file that
// cannot be read leaves the others readable; and the banks compiled from it in memory, without
// the checks (nothing is written into the folder). A missing file is read as the tool reads it:
// defaults, fresh channels, empty topic lists.
class ConfigurationSnapshot final {
public:
    using Banks = std::array<QByteArray, BankCompiler::Bank_Count>;
    enum class File { ParGen, SetAccess, Topics };

    ConfigurationSnapshot(const QString& confFolder, const QString& appFolder,
                          const TextTable& texts);
    ~ConfigurationSnapshot();
    Q_DISABLE_COPY_MOVE(ConfigurationSnapshot)

    const QString& folder() const { return m_folder; }
    static QString fileName(File file);
    bool exists(File file) const { return m_exists[size_t(file)]; }
    bool holdsAnyFile() const;

    // None when the file exists but cannot be read.
    const std::optional<ParameterSet>& parameters() const { return m_parameters; }
    const IoLinkConfiguration* channels() const;
    // The grids' row sources read through an editable configuration; nothing here saves it.
    IoLinkConfiguration* channels();
    // None also when reading stopped at a faulty row: the rows after it are unknown.
    const std::optional<TopicFile::Content>& topics() const { return m_topics; }

    // The banks; none when a file could not be read or the compiler refused the configuration.
    const std::optional<Banks>& banks() const { return m_banks; }
    // Why the compiler refused it; empty when it compiled or a file could not be read.
    const QString& refusal() const { return m_refusal; }

    // The bytes of the files as they were read, once; all else here was parsed from them.
    const CompileSources& sources() const { return m_sources; }

    // Why files could not be read, IODD copies among them, each naming its file.
    const QStringList& problems() const { return m_problems; }

private:
    void compile();

    QString m_folder;
    CompileSources m_sources;
    std::array<bool, 3> m_exists{};
    std::optional<ParameterSet> m_parameters;
    std::unique_ptr<IoLinkFolder> m_channels;
    std::optional<TopicFile::Content> m_topics;
    std::optional<Banks> m_banks;
    QString m_refusal;
    QStringList m_problems;
};
