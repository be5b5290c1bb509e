/*
 * Gathers a compile's inputs from disk. Each of the three configuration files is read only when it
 * exists, its path is kept as its name in messages, and IODDs are looked up on demand in the
 * configuration folder's IODD subfolder.
 */
#include "compiler/CompileSources.h"

#include "common/FileBytes.h"

#include <QFileInfo>

namespace {

std::optional<QByteArray> readIfPresent(const QString& path)
{
    // A missing path or a directory gives nullopt rather than an error, leaving the file absent
    // for the compile.
    if (!QFileInfo(path).isFile())
        return std::nullopt;
    return FileBytes::read(path);
}

} // namespace

CompileSources CompileSources::fromFiles(const QString& parGenPath,
                                         const QString& ioLinkSetAccessPath,
                                         const QString& mqttSetTopicPath, const QString& confFolder,
                                         const QString& standardDefinitionsFolder)
{
    CompileSources sources;
    sources.parGen = readIfPresent(parGenPath);
    sources.ioLinkSetAccess = readIfPresent(ioLinkSetAccessPath);
    sources.mqttSetTopic = readIfPresent(mqttSetTopicPath);
    sources.parGenOrigin = parGenPath;
    sources.ioLinkSetAccessOrigin = ioLinkSetAccessPath;
    sources.mqttSetTopicOrigin = mqttSetTopicPath;
    sources.devices = DevicePhysicalLayer::fromConfiguration(confFolder, standardDefinitionsFolder);
    return sources;
}

CompileSources CompileSources::fromFolder(const QString& confFolder,
                                          const QString& standardDefinitionsFolder)
{
    // The three files have fixed names inside confFolder: "conf" gives conf/ParGen.xml,
    // conf/IOLink_SetAccess.xml and conf/MQTT_Set_Topic.xml.
    return fromFiles(confFolder + QStringLiteral("/ParGen.xml"),
                     confFolder + QStringLiteral("/IOLink_SetAccess.xml"),
                     confFolder + QStringLiteral("/MQTT_Set_Topic.xml"), confFolder,
                     standardDefinitionsFolder);
}
