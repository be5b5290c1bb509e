/*
 * Reads and writes the topic file: an XML root holding one element per list, each with
 * attribute-only row elements. fromDocument reads the publish list, then the subscribe list, and
 * stops at the first error, so a faulty publish list leaves the subscribe list unread. readList
 * maps attributes to cells by the column table of TopicColumns. bytes walks the same table to
 * write each used row. write refuses links in the target folder before SafeFile stores the bytes.
 */
#include "mqtt/TopicFile.h"

#include "common/ProductIdentity.h"
#include "common/SafeFile.h"
#include "common/ShownText.h"
#include "common/WriteFolder.h"
#include "common/Xml.h"

#include <QFileInfo>

namespace TopicFile {

namespace {
using Attribute = TopicColumn::Attribute;

// The element name serves reading, writing and the error messages alike.
const char* listElement(TopicListKind kind)
{
    return kind == TopicListKind::Publish ? "MQTT_Publish" : "MQTT_Subscribe";
}

// Fills the list from the element's children, whatever their names, and counts them into
// fileRows. Returns the reason when a row lacks a required attribute or the list holds more rows
// than a list has; the cells read before stay.
QString readList(pugi::xml_node element, TopicList& list, const QString& origin, int& fileRows)
{
    // The count takes every element child, those beyond RowCount too, so the caller can compare it
    // with the list's size.
    fileRows = 0;
    for (pugi::xml_node record = element.first_child(); record; record = record.next_sibling())
        fileRows += record.type() == pugi::node_element ? 1 : 0;
    const QList<TopicColumn>& columns = list.columns();
    int row = 0;
    // Comments and text between rows take no row; only element children advance row, and at most
    // RowCount are read.
    for (pugi::xml_node record = element.first_child(); record && row < TopicList::RowCount;
         record = record.next_sibling()) {
        if (record.type() != pugi::node_element)
            continue;
        // Column 0 holds the row number and is never read from the file.
        for (int column = 1; column < columns.size(); ++column) {
            const TopicColumn& c = columns[column];
            if (c.rule == Attribute::NotStored)
                continue;
            // A missing Optional attribute leaves the cell as the empty grid holds it.
            const pugi::xml_attribute attribute = record.attribute(c.attribute);
            if (attribute) {
                list.setCell(row, column, QString::fromUtf8(attribute.value()));
            } else if (c.rule == Attribute::Required) {
                // The row number in the message is 1-based among element rows; the cells of this
                // row read so far stay set.
                return QStringLiteral("Row %1 of %2 in the file \"%3\" has no attribute \"%4\": "
                                      "reading stopped there.")
                    .arg(row + 1)
                    .arg(QString::fromLatin1(listElement(list.kind())), ShownText::path(origin),
                         QString::fromLatin1(c.attribute));
            } else if (c.rule == Attribute::OptionalNo) {
                // An absent OptionalNo attribute reads as an unticked check box.
                list.setCell(row, column, QStringLiteral("N"));
            }
        }
        ++row;
    }
    // The compiler would send every row, so rows past the list are never left unseen.
    if (fileRows > TopicList::RowCount) {
        // With 1030 rows in the file, rows 1 to 1024 are read and the message names 1030 and 1024.
        return QStringLiteral("The list %1 of the file \"%2\" holds %3 rows, but a list has at "
                              "most %4: reading stopped at row %4.")
            .arg(QString::fromLatin1(listElement(list.kind())), ShownText::path(origin))
            .arg(fileRows)
            .arg(TopicList::RowCount);
    }
    return {};
}
} // namespace

Content read(const QString& path)
{
    // A missing file gives empty lists, no error and zero file-row counts.
    if (!QFileInfo::exists(path))
        return {};
    pugi::xml_document document;
    Xml::load(document, path);
    return fromDocument(document, path);
}

Content fromDocument(const pugi::xml_document& document, const QString& origin)
{
    Content content;
    // The root's name is not checked: the first element is taken, whatever it is called.
    const pugi::xml_node root = Xml::firstElement(document);
    for (TopicList* list : {&content.publish, &content.subscribe}) {
        const pugi::xml_node element = root.child(listElement(list->kind()));
        if (!element) {
            content.error =
                QStringLiteral("The file \"%1\" has no element \"%2\": reading "
                               "stopped there.")
                    .arg(ShownText::path(origin), QString::fromLatin1(listElement(list->kind())));
            // Leaves the subscribe list unread when the publish element is missing.
            break;
        }
        content.error = readList(element, *list, origin,
                                 list == &content.publish ? content.publishFileRows
                                                          : content.subscribeFileRows);
        if (!content.error.isEmpty())
            break;
    }
    return content;
}

QByteArray storedText(const QString& cell)
{
    QByteArray bytes = cell.toUtf8();
    // "ab", NUL, "cd" is stored as "ab".
    if (const qsizetype end = bytes.indexOf('\0'); end >= 0)
        bytes.truncate(end);
    return bytes;
}

QByteArray bytes(const TopicList& publish, const TopicList& subscribe)
{
    pugi::xml_document document;
    pugi::xml_node root = document.append_child("MQTT_Set_Topic");
    Xml::appendVersionComment(document, ProductIdentity::SW_Version);
    for (const TopicList* list : {&publish, &subscribe}) {
        pugi::xml_node element = root.append_child(listElement(list->kind()));
        const QList<TopicColumn>& columns = list->columns();
        // Only the rows before the first blank topic are written.
        const int used = list->usedRows();
        for (int row = 0; row < used; ++row) {
            pugi::xml_node record = element.append_child("row");
            for (int column = 1; column < columns.size(); ++column) {
                // Columns without an attribute name are not stored; the rest are written in column
                // order.
                if (columns[column].attribute) {
                    record.append_attribute(columns[column].attribute)
                        .set_value(storedText(list->cell(row, column)).constData());
                }
            }
        }
    }
    return Xml::bytes(document, Xml::Declaration::Omit);
}

void write(const TopicList& publish, const TopicList& subscribe, const QString& path)
{
    const QString folder = QFileInfo(path).path();
    // The link check runs before any byte is written.
    WriteFolder::refuseLinks(folder, folder);
    SafeFile::writeAll(path, bytes(publish, subscribe));
}

} // namespace TopicFile
