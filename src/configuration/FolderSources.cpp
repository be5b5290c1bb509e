/*
 * Builds the `CompileSources` of a configuration folder. `empty` sets each file's origin path and
 * the devices; `readFile` stores one file's bytes through a `Slot` that refers into the sources;
 * `read` does both for all files. `parameters` and `topics` parse the stored bytes rather than
 * reading the disk again, and give defaults or empty content when the file's bytes are absent.
 */
#include "configuration/FolderSources.h"

#include "common/FileBytes.h"
#include "common/Xml.h"
#include "parameters/ParGenFile.h"

namespace FolderSources {

namespace {
// Both fields are references into one `CompileSources`, so a `Slot` is valid only while that
// object lives; assigning to `bytes` fills the sources in place.
struct Slot {
    std::optional<QByteArray>& bytes;
    const QString& origin;
};

Slot slotOf(CompileSources& sources, File file)
{
    switch (file) {
    case File::ParGen:
        return {sources.parGen, sources.parGenOrigin};
    case File::SetAccess:
        return {sources.ioLinkSetAccess, sources.ioLinkSetAccessOrigin};
    case File::Topics:
        break;
    }
    // Topics, and any value not listed above, map to the MQTT file.
    return {sources.mqttSetTopic, sources.mqttSetTopicOrigin};
}
} // namespace

CompileSources empty(const QString& confFolder, const QString& standardDefinitionsFolder)
{
    CompileSources sources;
    sources.parGenOrigin = confFolder + QStringLiteral("/ParGen.xml");
    sources.ioLinkSetAccessOrigin = confFolder + QStringLiteral("/IOLink_SetAccess.xml");
    sources.mqttSetTopicOrigin = confFolder + QStringLiteral("/MQTT_Set_Topic.xml");
    sources.devices = DevicePhysicalLayer::fromConfiguration(confFolder, standardDefinitionsFolder);
    return sources;
}

void readFile(CompileSources& sources, File file)
{
    const Slot slot = slotOf(sources, file);
    // Whatever stands under the name is read, or refused when it is no file (a folder, a pipe).
    slot.bytes = FileBytes::readIfPresent(slot.origin);
}

CompileSources read(const QString& confFolder, const QString& standardDefinitionsFolder)
{
    CompileSources sources = empty(confFolder, standardDefinitionsFolder);
    for (const File file : {File::ParGen, File::SetAccess, File::Topics})
        readFile(sources, file);
    return sources;
}

ParameterSet parameters(const CompileSources& sources)
{
    // A file without bytes parses as the default set, the way a missing file is read.
    if (!sources.parGen)
        return {};
    pugi::xml_document document;
    Xml::loadBuffer(document, *sources.parGen, sources.parGenOrigin);
    return ParGenFile::fromDocument(document);
}

TopicFile::Content topics(const CompileSources& sources)
{
    if (!sources.mqttSetTopic)
        return {};
    // The document is parsed from the stored bytes, with the file's origin path passed along with
    // them.
    pugi::xml_document document;
    Xml::loadBuffer(document, *sources.mqttSetTopic, sources.mqttSetTopicOrigin);
    return TopicFile::fromDocument(document, sources.mqttSetTopicOrigin);
}

} // namespace FolderSources
