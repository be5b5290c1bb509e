/*
 * Renders a live check's result as console text: a header row and one row per configured topic
 * padded into columns, then, when any exist, a separate table of strangers with a note of how many
 * were left out, and last a note on retained messages and a verdict line. Each table goes through
 * aligned(), which measures its columns over every row, header included, before it builds any
 * line.
 */
#include "WatchTable.h"

#include "broker/WatchRecord.h"
#include "broker/WatchTexts.h"
#include "common/TextFormat.h"
#include "texts/TextTable.h"

#include <QList>
#include <QStringList>

#include <algorithm>

namespace WatchTable {

namespace {

// Every cell but the last of a row is padded to its column's widest cell plus two spaces; the last
// is left as it is, so no line ends in spaces. Example: cells "Row" and "12" in one column give
// width 3, so "12" becomes "12" followed by three spaces.
QString aligned(const QList<QStringList>& rows)
{
    QList<qsizetype> widths;
    for (const QStringList& row : rows) {
        for (qsizetype column = 0; column < row.size(); ++column) {
            // Rows may differ in length, so a column's width is added when the first row reaching
            // that column appears.
            if (widths.size() <= column)
                widths.append(0);
            widths[column] = std::max(widths[column], row[column].size());
        }
    }
    QString shown;
    for (const QStringList& row : rows) {
        QString line;
        for (qsizetype column = 0; column < row.size(); ++column)
            line += column + 1 < row.size() ? row[column].leftJustified(widths[column] + 2)
                                            : row[column];
        shown += line + u'\n';
    }
    return shown;
}

} // namespace

QString text(const WatchRecord& record, const TextTable& texts)
{
    // The header is the first row, so its texts count toward the column widths too.
    QList<QStringList> rows{{texts.text(WatchTexts::Row), texts.text(WatchTexts::Topic),
                             texts.text(WatchTexts::Count), texts.text(WatchTexts::Last_Value),
                             texts.text(WatchTexts::Scaled_Value),
                             texts.text(WatchTexts::Last_Seen), texts.text(WatchTexts::Flags)}};
    for (const WatchRecord::Line& line : record.lines) {
        QStringList remarks;
        // All flags of a topic share one cell, joined by "; ".
        for (const WatchLedger::Flag flag : line.flags)
            remarks.append(WatchRecord::flagText(line, flag, texts));
        rows.append({WatchRecord::rowText(line, texts), line.topic, QString::number(line.count),
                     line.lastValue, line.scaledValue, record.lastSeenText(line, texts),
                     remarks.join(QStringLiteral("; "))});
    }
    QString shown = aligned(rows);
    if (!record.strangers.empty()) {
        shown += u'\n' + texts.text(WatchTexts::Strangers) + u'\n';
        // Strangers are aligned on their own, so their widths never stretch the topic table.
        QList<QStringList> strangers{
            {texts.text(WatchTexts::Topic), texts.text(WatchTexts::Count)}};
        for (const WatchLedger::Stranger& stranger : record.strangers)
            strangers.append({QString::fromUtf8(stranger.topic), QString::number(stranger.count)});
        shown += aligned(strangers);
        if (record.strangersLeftOut > 0)
            shown += TextFormat::printf(texts.text(WatchTexts::More_Strangers),
                                        record.strangersLeftOut) +
                     u'\n';
    }
    shown += u'\n' + texts.text(WatchTexts::Retained_Judged) + u'\n';
    // The verdict reports the flagged lines next to the number of configured lines and of
    // strangers.
    shown +=
        (record.flagged()
             ? TextFormat::printf(texts.text(WatchTexts::Something_Flagged), record.flaggedLines(),
                                  qint64(record.lines.size()), qint64(record.strangers.size()))
             : texts.text(WatchTexts::Nothing_Flagged)) +
        u'\n';
    return shown;
}

} // namespace WatchTable
