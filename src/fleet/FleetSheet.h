#pragma once

#include "common/Message.h"
#include "parameters/ParameterKey.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

class TextTable;

// One row of a fleet's sheet: a converter of the plant and what it has of its own.
struct FleetRow {
    QString name; // the unit's folder name
    int line = 0; // where the row starts in the sheet, from 1
    // The parameters the row sets, in the sheet's column order; an empty cell keeps the
    // template's value, so a column can serve the units that differ and leave the others be.
    QList<std::pair<ParameterKey, QString>> parameters;
    std::optional<QString> topicPrefix; // none for an empty cell: the template's topics as they are
};

// units.csv, read as people write it (SheetText, CsvRecords): the first column the unit's name,
// the other header cells parameter keys of ParGen.xml or TopicPrefix. A fault is refused with
// its row and column, and then no row is given, so nothing is written from a sheet in part.
namespace FleetSheet {

inline constexpr char16_t TopicPrefixColumn[] = u"TopicPrefix";

struct Result {
    QList<FleetRow> rows;
    bool windows1252 = false; // the sheet was not UTF-8; the user is told
    std::optional<Message> refusal;
};

// `shownName` names the sheet in messages.
Result parse(const QByteArray& bytes, const QString& shownName, const TextTable& texts);
// Throws KtError when the file cannot be read.
Result read(const QString& path, const TextTable& texts);

} // namespace FleetSheet
