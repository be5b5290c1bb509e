/*
 * Writes the topics section of a report: a level-2 heading, then the publish list, then the
 * subscribe list, then a paragraph on the room Bank3Room reports for both lists. topics is the
 * only entry point; it calls addList twice and addBank3Room once, in that order, so the section
 * always reads publish, subscribe, room. When the snapshot has no topics, the heading and a "none"
 * paragraph are all that is written. Each list becomes a level-3 heading and either a "none"
 * paragraph or a table holding only the columns marked shown.
 */
#include "report/ReportSections.h"

#include "common/TextFormat.h"
#include "configuration/ConfigurationSnapshot.h"
#include "mqtt/Bank3Room.h"
#include "mqtt/TopicFile.h"
#include "report/ReportTexts.h"
#include "texts/TextTable.h"

namespace ReportSections {

namespace {
// The list's shown columns, for the rows before the first without a topic: those the converter
// is sent.
void addList(ReportDocument& document, const TopicList& list, const TextTable& texts)
{
    // A Publish list gets one heading text; any other kind gets the other.
    document.addHeading(3, texts.text(list.kind() == TopicListKind::Publish ? 3333 : 3334));
    const int used = list.usedRows();
    // An empty list gets a paragraph instead of a table, so a table is never written without rows.
    if (used == 0) {
        document.addParagraph(texts.text(ReportTexts::None));
        return;
    }
    QList<int> columns;
    QStringList header;
    // Keeps the indexes of the shown columns so that the header and every row use the same order.
    // For example, with columns 0 and 2 shown and 1 hidden, columns becomes {0, 2} and each row
    // gets two cells.
    for (int column = 0; column < list.columns().size(); ++column) {
        const TopicColumn& shown = list.columns()[column];
        if (!shown.shown)
            continue;
        columns.append(column);
        header.append(texts.text(shown.headerEntry));
    }
    // The table is filled in place through the returned reference after it has been added to the
    // document.
    ReportDocument::Table& table = document.addTable(header);
    table.rows.reserve(used);
    // Only rows 0 to used-1 are written; any rows after them are left out.
    for (int row = 0; row < used; ++row) {
        QStringList cells;
        cells.reserve(columns.size());
        for (const int column : columns)
            cells.append(list.cell(row, column));
        table.rows.append({cells});
    }
}

void addBank3Room(ReportDocument& document, const ConfigurationSnapshot& snapshot,
                  const TopicFile::Content& topics, const TextTable& texts)
{
    // Without parameters, no room paragraph is written.
    if (!snapshot.parameters())
        return; // named among the files that could not be read
    Bank3Room room;
    // The parameters are passed only when the snapshot's sources mark parGen; otherwise a null
    // pointer is passed, together with the origin in both cases.
    room.readParameters(snapshot.sources().parGen ? &*snapshot.parameters() : nullptr,
                        snapshot.sources().parGenOrigin);
    // Both lists are set before length() is read, so the length printed covers publish and
    // subscribe together.
    room.setList(topics.publish);
    room.setList(topics.subscribe);
    // The length and Bank3Room::Region are printed into the text entry; the second argument is
    // true exactly when room.fits() is false.
    document.addParagraph(TextFormat::printf(texts.text(3530), room.length(), Bank3Room::Region),
                          !room.fits());
}
} // namespace

void topics(ReportDocument& document, const ConfigurationSnapshot& snapshot, const TextTable& texts)
{
    document.addHeading(2, texts.text(ReportTexts::Topics));
    if (!snapshot.topics()) {
        document.addParagraph(texts.text(ReportTexts::None));
        return;
    }
    addList(document, snapshot.topics()->publish, texts);
    addList(document, snapshot.topics()->subscribe, texts);
    addBank3Room(document, snapshot, *snapshot.topics(), texts);
}

} // namespace ReportSections
