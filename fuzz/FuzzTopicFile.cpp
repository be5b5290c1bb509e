// Topic files come from disk, where any editor may have touched them: reading one, and checking
// what was read, must never crash.

#include "common/KtError.h"
#include "common/Xml.h"
#include "mqtt/TopicCheck.h"
#include "mqtt/TopicFile.h"
#include "texts/TextTable.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const TextTable texts = [] {
        TextTable table;
        table.Fill_Default_Texts();
        return table;
    }();
    pugi::xml_document document;
    try {
        Xml::loadBuffer(document, QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)),
                        QStringLiteral("MQTT_Set_Topic.xml"));
    } catch (const KtError&) {
        return 0;
    }
    const TopicFile::Content content =
        TopicFile::fromDocument(document, QStringLiteral("MQTT_Set_Topic.xml"));
    Controllo_dati(content.publish, content.subscribe, 1440, 1440, texts);
    return 0;
}
