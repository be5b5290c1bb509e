#pragma once

#include "common/Message.h"
#include "iolink/DataMap.h"
#include "iolink/IoLinkConfiguration.h"

#include <QChar>
#include <QString>

#include <memory>
#include <optional>

class TextTable;

// A configuration folder opened for the IO-Link step without a window: the port layout from
// its ParGen.xml, the channels from its IOLink_SetAccess.xml, and the application folder's
// IODD catalog and standard definitions. Edits are saved like the window's OK: only when the
// check passes.
class IoLinkFolder final {
public:
    // Throws KtError when IOLink_SetAccess.xml exists but is not readable XML: editing would
    // overwrite it with fresh channels.
    IoLinkFolder(const QString& confFolder, const QString& appFolder);
    ~IoLinkFolder();
    Q_DISABLE_COPY_MOVE(IoLinkFolder)

    IoLinkConfiguration& configuration() { return *m_configuration; }
    const IoLinkConfiguration& configuration() const { return *m_configuration; }
    const QString& setAccessFile() const { return m_setAccessFile; }
    // IODD copies named by the file that could not be read.
    const QList<IoLinkConfiguration::UnreadableCopy>& unreadableCopies() const
    {
        return m_unreadableCopies;
    }

    // The check; when it passes, the names are filled and the file is written (KtError when the
    // write fails). A refused check writes nothing.
    CheckResult checkAndSave(const TextTable& texts, QChar decimalSeparator);

    struct FolderCheck {
        CheckResult parameters;
        CheckResult ioLink;
        CheckResult topics;
        // What bank 3 would take for the topics; none when the topic file could not be read.
        std::optional<qint64> bank3Bytes;
        CheckResult bank3; // refuses a bank 3 larger than its region
        bool passed() const
        {
            return parameters.passed && ioLink.passed && topics.passed && bank3.passed;
        }
    };
    // The parameter, IO-Link and topic checks of the folder, each as its window runs it before
    // saving; a passed topic check also warns about topics that meet no IO-Link datum. Then the
    // room in bank 3. Throws KtError when a file exists but cannot be read.
    static FolderCheck checkFolder(const QString& confFolder, const QString& appFolder,
                                   const TextTable& texts, QChar decimalSeparator);

    // The placed items of the folder's IOLink_SetAccess.xml; none when the file does not exist.
    // Throws KtError when it is not readable XML.
    static std::optional<DataMap> placements(const QString& confFolder, const QString& appFolder);

private:
    QString m_setAccessFile;
    std::unique_ptr<IoLinkConfiguration> m_configuration;
    QList<IoLinkConfiguration::UnreadableCopy> m_unreadableCopies;
};
