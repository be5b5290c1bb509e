#pragma once

#include "mqtt/TopicList.h"

#include <QString>

#include <pugixml.hpp>

// MQTT_Set_Topic.xml: the root MQTT_Set_Topic holding MQTT_Publish and MQTT_Subscribe, one
// attribute-only `row` element per topic record.
namespace TopicFile {

struct Content {
    TopicList publish{TopicListKind::Publish};
    TopicList subscribe{TopicListKind::Subscribe};
    // Set when reading stopped at a faulty row, a missing list or a list longer than a list
    // has: the rows read until then are kept, the rest of the file is not.
    QString error;
    // The row elements of each list in the file, empty topics and rows past the list included:
    // the compiler sends every one.
    int publishFileRows = 0;
    int subscribeFileRows = 0;
    int fileRows(const TopicList& list) const
    {
        return list.kind() == TopicListKind::Publish ? publishFileRows : subscribeFileRows;
    }
};

// The lists stored at path; a missing file gives empty lists. Throws KtError when the file cannot
// be read or is not well-formed.
Content read(const QString& path);
Content fromDocument(const pugi::xml_document& document, const QString& origin);

// The bytes of a cell as the file stores them: UTF-8, up to a first U+0000, which an attribute
// cannot hold.
QByteArray storedText(const QString& cell);

// The file's bytes for both lists, as write() stores them.
QByteArray bytes(const TopicList& publish, const TopicList& subscribe);

// Replaces the file with the rows of both lists up to their first blank topic, atomically.
void write(const TopicList& publish, const TopicList& subscribe, const QString& path);

} // namespace TopicFile
