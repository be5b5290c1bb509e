/*
 * Appends what a live check recorded on the broker: a label and value table with the broker and
 * client id, the watched span, a verdict paragraph, one row per recorded line with its flags, then
 * the topics no row names. Captions come from WatchTexts entries, and a row or paragraph is marked
 * as a warning where the record flags it.
 */
#include "report/ReportSections.h"

#include "broker/WatchRecord.h"
#include "broker/WatchTexts.h"
#include "common/TextFormat.h"
#include "report/ReportTexts.h"
#include "texts/TextTable.h"

namespace ReportSections {

namespace {
QString shownTime(qint64 ms)
{
    // Local time, to the second, of the milliseconds since the epoch.
    return QDateTime::fromMSecsSinceEpoch(ms).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

void addStrangers(ReportDocument& document, const WatchRecord& seen, const TextTable& texts)
{
    // An empty strangers list adds neither heading nor table.
    if (seen.strangers.empty())
        return;
    document.addHeading(3, texts.text(WatchTexts::Strangers));
    ReportDocument::Table& table =
        document.addTable({texts.text(WatchTexts::Topic), texts.text(WatchTexts::Count)});
    for (const WatchLedger::Stranger& stranger : seen.strangers)
        table.rows.append(
            {{QString::fromUtf8(stranger.topic), QString::number(stranger.count)}, true});
    // Only the strangers kept in the record get rows, each a warning row; how many were left out
    // goes into a warning paragraph instead.
    if (seen.strangersLeftOut > 0)
        document.addParagraph(
            TextFormat::printf(texts.text(WatchTexts::More_Strangers), seen.strangersLeftOut),
            true);
}
} // namespace

void seenOnBroker(ReportDocument& document, const WatchRecord& seen, const TextTable& texts)
{
    document.addHeading(2, texts.text(WatchTexts::Seen_On_Broker));
    ReportDocument::Table& facts = document.addTable();
    facts.rows = {{{texts.text(WatchTexts::Broker), seen.broker}},
                  {{texts.text(WatchTexts::Client_Id), seen.clientId}}};
    // The span's length is in whole seconds: the millisecond difference divided by 1000 truncates,
    // so 2500 ms shows as 2.
    document.addParagraph(TextFormat::printf(texts.text(WatchTexts::Watched),
                                             shownTime(seen.startMs), shownTime(seen.endMs),
                                             (seen.endMs - seen.startMs) / 1000));
    // A warning only when something was flagged; that text is formatted with the flagged lines,
    // all lines and the stranger count.
    document.addParagraph(seen.flagged()
                              ? TextFormat::printf(texts.text(WatchTexts::Something_Flagged),
                                                   seen.flaggedLines(), qint64(seen.lines.size()),
                                                   qint64(seen.strangers.size()))
                              : texts.text(WatchTexts::Nothing_Flagged),
                          seen.flagged());
    const int columns[] = {WatchTexts::Row,        WatchTexts::Topic,        WatchTexts::Count,
                           WatchTexts::Last_Value, WatchTexts::Scaled_Value, WatchTexts::Last_Seen,
                           WatchTexts::Flags};
    ReportDocument::Table& table = document.addTable(ReportTexts::captions(texts, columns));
    for (const WatchRecord::Line& line : seen.lines) {
        QStringList remarks;
        for (const WatchLedger::Flag flag : line.flags)
            remarks.append(WatchRecord::flagText(line, flag, texts));
        table.rows.append({{WatchRecord::rowText(line, texts), line.topic,
                            QString::number(line.count), line.lastValue, line.scaledValue,
                            seen.lastSeenText(line, texts), remarks.join(QStringLiteral("; "))},
                           line.flagged()});
    }
    addStrangers(document, seen, texts);
    document.addParagraph(texts.text(WatchTexts::Retained_Judged));
}

} // namespace ReportSections
