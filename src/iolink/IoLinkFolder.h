#pragma once

#include "common/Message.h"
#include "iolink/IoLinkConfiguration.h"

#include <QChar>
#include <QString>

#include <QByteArray>

#include <memory>
#include <optional>

class AppState;
class TextTable;

// A configuration folder opened for the IO-Link step without a window: the port layout from
// its ParGen.xml, the channels from its IOLink_SetAccess.xml, and the application folder's
// IODD catalog and standard definitions. Edits are saved like the window's OK: only when the
// check passes.
class IoLinkFolder final {
public:
    // Throws KtError when IOLink_SetAccess.xml exists but is not readable XML: editing would
    // overwrite it with fresh channels; and when either file exists but cannot be read (a
    // ParGen.xml that is not well-formed gives the default port layout, as in the window).
    IoLinkFolder(const QString& confFolder, const QString& appFolder);
    // The same from the bytes of its ParGen.xml and IOLink_SetAccess.xml as a caller read them
    // (none where a file does not exist), so that the folder's files are read once.
    IoLinkFolder(const QString& confFolder, const QString& appFolder,
                 const std::optional<QByteArray>& parGen,
                 const std::optional<QByteArray>& setAccess);
    ~IoLinkFolder();
    Q_DISABLE_COPY_MOVE(IoLinkFolder)

    IoLinkConfiguration& configuration() { return *m_configuration; }
    const IoLinkConfiguration& configuration() const { return *m_configuration; }
    const QString& setAccessFile() const { return m_setAccessFile; }

    // The check; when it passes, the names are filled and the file is written (KtError when the
    // write fails). A refused check writes nothing.
    CheckResult checkAndSave(const TextTable& texts, QChar decimalSeparator);

private:
    void load(const AppState& state, const std::optional<QByteArray>& parGen,
              const std::optional<QByteArray>& setAccess);

    QString m_setAccessFile;
    std::unique_ptr<IoLinkConfiguration> m_configuration;
};
