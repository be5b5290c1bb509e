#include "compiler/DevicePhysicalLayer.h"

#include "common/FileBytes.h"
#include "common/KtError.h"
#include "common/ShownText.h"
#include "common/Xml.h"
#include "iodd/IoddXml.h"
#include "iodd/TPhysicalLayer.h"

#include <QFileInfo>
#include <QHash>

#include <memory>

namespace {

// Bank 2 needs two attributes of the physical layer, and only a device description may give
// them: the file is parsed whole (so one that is not well-formed stops the compile as in a full
// read), its root must be IODevice, and the values go through the model's own getters. The rest
// of the device is not built: a full read of eight large IODDs would cost several times their
// parse on every device update.
DevicePhysicalLayer readDevice(QByteArray bytes, const QString& path)
{
    pugi::xml_document document;
    const pugi::xml_parse_result result =
        document.load_buffer_inplace(bytes.data(), std::size_t(bytes.size()), pugi::parse_default);
    if (!result) {
        throw KtError(QStringLiteral("The file \"%1\" is not well-formed XML: %2 at byte %3")
                          .arg(ShownText::path(path), QString::fromUtf8(result.description()))
                          .arg(result.offset));
    }
    const pugi::xml_node root = Xml::firstElement(document);
    if (!IoddXml::isNamed(root, "IODevice")) {
        throw KtError(QStringLiteral("The file \"%1\" is not an IODD device description: its root "
                                     "element is <%2>, not <IODevice>.")
                          .arg(ShownText::path(path), QString::fromUtf8(root.name())));
    }
    const pugi::xml_node layer = IoddXml::child(
        IoddXml::child(IoddXml::child(root, "CommNetworkProfile"), "TransportLayers"),
        "PhysicalLayer");
    TPhysicalLayer physical;
    physical.fBitRate = IoddXml::textOr(layer, "bitrate", physical.fBitRate);
    // IODD 1.0.1 names it baudrate; when a file has both, baudrate wins.
    physical.fBitRate = IoddXml::textOr(layer, "baudrate", physical.fBitRate);
    physical.fMinCycleTime = IoddXml::textOr(layer, "minCycleTime", physical.fMinCycleTime);
    return {physical.Get_BitRate(), physical.Get_MinCycleTime()};
}

} // namespace

DevicePhysicalLayer::Source
DevicePhysicalLayer::fromConfiguration(const QString& confFolder,
                                       const QString& standardDefinitionsFolder)
{
    return fromIoddFolder(confFolder + QStringLiteral("/IODD"), standardDefinitionsFolder);
}

DevicePhysicalLayer::Source DevicePhysicalLayer::fromIoddFolder(const QString& ioddFolder,
                                                                const QString&)
{
    auto known = std::make_shared<QHash<QString, DevicePhysicalLayer>>();
    return [ioddFolder, known](const QString& fileName) -> std::optional<DevicePhysicalLayer> {
        const QString path = ioddFolder + u'/' + fileName;
        if (const auto found = known->constFind(path); found != known->cend())
            return *found;
        if (!QFileInfo(path).isFile())
            return std::nullopt;
        const DevicePhysicalLayer layer = readDevice(FileBytes::read(path), path);
        known->insert(path, layer);
        return layer;
    };
}

DevicePhysicalLayer::Source DevicePhysicalLayer::fromBytes(QHash<QString, QByteArray> copies,
                                                           const QString& ioddFolder, Source others)
{
    auto known = std::make_shared<QHash<QString, DevicePhysicalLayer>>();
    return [copies = std::move(copies), ioddFolder, others = std::move(others),
            known](const QString& fileName) -> std::optional<DevicePhysicalLayer> {
        if (const auto found = known->constFind(fileName); found != known->cend())
            return *found;
        const auto copy = copies.constFind(fileName);
        if (copy == copies.cend())
            return others(fileName);
        const DevicePhysicalLayer layer = readDevice(*copy, ioddFolder + u'/' + fileName);
        known->insert(fileName, layer);
        return layer;
    };
}

DevicePhysicalLayer::Source DevicePhysicalLayer::none()
{
    return [](const QString&) -> std::optional<DevicePhysicalLayer> { return std::nullopt; };
}
