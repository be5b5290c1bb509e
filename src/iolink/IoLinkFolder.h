#pragma once

#include "common/Message.h"
#include "iolink/IoLinkConfiguration.h"

#include <QChar>
#include <QString>

#include <memory>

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

    // The check; when it passes, the names are filled and the file is written (KtError when the
    // write fails). A refused check writes nothing.
    CheckResult checkAndSave(const TextTable& texts, QChar decimalSeparator);

private:
    QString m_setAccessFile;
    std::unique_ptr<IoLinkConfiguration> m_configuration;
};
