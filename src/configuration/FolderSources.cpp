#include "configuration/FolderSources.h"

#include "common/FileBytes.h"

#include <QFileInfo>

#include <optional>

namespace FolderSources {

namespace {
std::optional<QByteArray> readIfPresent(const QString& path)
{
    if (!QFileInfo(path).isFile())
        return std::nullopt;
    return FileBytes::read(path);
}
} // namespace

CompileSources read(const QString& confFolder, const QString& standardDefinitionsFolder)
{
    CompileSources sources;
    sources.parGenOrigin = confFolder + QStringLiteral("/ParGen.xml");
    sources.ioLinkSetAccessOrigin = confFolder + QStringLiteral("/IOLink_SetAccess.xml");
    sources.mqttSetTopicOrigin = confFolder + QStringLiteral("/MQTT_Set_Topic.xml");
    sources.parGen = readIfPresent(sources.parGenOrigin);
    sources.ioLinkSetAccess = readIfPresent(sources.ioLinkSetAccessOrigin);
    sources.mqttSetTopic = readIfPresent(sources.mqttSetTopicOrigin);
    sources.devices = DevicePhysicalLayer::fromConfiguration(confFolder, standardDefinitionsFolder);
    return sources;
}

} // namespace FolderSources
