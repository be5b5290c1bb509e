#pragma once

#include "common/Message.h"
#include "compiler/BankCompiler.h"
#include "compiler/CompileSources.h"
#include "iolink/DataMap.h"
#include "mqtt/TopicFile.h"

#include <QChar>
#include <QString>

#include <functional>
#include <optional>

struct AppState;
class IoLinkConfiguration;
class ParameterSet;
class TextTable;

// A configuration folder as a whole, with the application folder whose IODD catalog and
// standard definitions it uses: the checks of all its files and the banks they let through.
// What reaches a converter is compiled from the sources the checks saw and only when they pass,
// so a passed check and a compile never disagree.
class ConfigurationFolder final {
public:
    ConfigurationFolder(const QString& confFolder, const QString& appFolder);

    const QString& path() const { return m_confFolder; }
    const QString& appFolder() const { return m_appFolder; }

    struct Check {
        CheckResult parameters;
        CheckResult ioLink;
        CheckResult topics;
        // What bank 3 would take for the topics; none when the topic file could not be read.
        std::optional<qint64> bank3Bytes;
        CheckResult bank3; // refuses a bank 3 larger than its region
        // Run when the checks above pass: the compile in memory refuses what the converter has
        // no room for, and IOLink_SetAccess.xml must compile to what the IO-Link check saw.
        CheckResult compile;
        // The banks compiled from the folder's files; compiled only when every check passed.
        BankCompiler banks;

        bool passed() const
        {
            return parameters.passed && ioLink.passed && topics.passed && bank3.passed &&
                   compile.passed;
        }
        // The error that ended the first refused check, in the order above.
        std::optional<Message> refusal() const;
    };
    // The parameter, IO-Link and topic checks, each as its window runs it before saving (a
    // passed topic check also warns about topics that meet no IO-Link datum; a folder without
    // ParGen.xml is refused), the room in bank 3, then the compile. The folder's files are read
    // once: the checks parse those bytes and the compile works on them. Throws KtError when a
    // file exists but cannot be read.
    Check check(const TextTable& texts, QChar decimalSeparator) const;

    // The folder's files as a caller already read and parsed them (the IO-Link configuration
    // as IoLinkFolder reads it), so that they are not read again: the parsed files must come
    // from `sources`, whose bytes the compile works on.
    struct Contents {
        const ParameterSet& parameters;
        const IoLinkConfiguration& ioLink;
        const TopicFile::Content& topics;
        const CompileSources& sources;
    };
    Check check(const Contents& contents, const TextTable& texts, QChar decimalSeparator) const;

    // The files as the compiler reads them. Throws KtError when one cannot be read.
    CompileSources sources() const;

    // The placed items of the folder's IOLink_SetAccess.xml; none when the file does not exist.
    // Throws KtError when it is not readable XML.
    std::optional<DataMap> placements() const;
    // The placements of the configuration open in `state` when it is called, for a window that
    // must not know the configuration as a whole (the topic window's warning on OK).
    static std::function<std::optional<DataMap>()> openPlacements(const AppState& state);

private:
    QString m_confFolder;
    QString m_appFolder;
};
