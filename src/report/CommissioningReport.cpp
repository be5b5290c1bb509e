/*
 * Builds the commissioning report for a configuration folder. It takes one snapshot, names the
 * title and footer after the folder, and runs the checks once. It then calls the sections in
 * report order, each filling the same document. The broker record section is added only when
 * `seen` is given.
 */
#include "report/CommissioningReport.h"

#include "common/TextFormat.h"
#include "configuration/ConfigurationSnapshot.h"
#include "report/ReportTexts.h"
#include "texts/TextTable.h"

#include <QFileInfo>

namespace CommissioningReport {

ReportDocument document(const QString& confFolder, const QString& appFolder, const TextTable& texts,
                        const QDateTime& now, const ReportSections::MapPicture& mapPicture,
                        const WatchRecord* seen)
{
    ConfigurationSnapshot snapshot(confFolder, appFolder, texts);
    ReportDocument document;
    const QString name = QFileInfo(snapshot.folder()).fileName();
    document.title = TextFormat::printf(texts.text(ReportTexts::Title), name);
    document.footer = name;
    // Passes the literal %1 and %2 through, so the page-number text keeps both placeholders after
    // the language's wording is applied.
    document.pageNumbers = TextFormat::printf(texts.text(ReportTexts::PageNumbers),
                                              QStringLiteral("%1"), QStringLiteral("%2"));
    // The checks run once; head and banks both use this result, so they cannot disagree.
    const ReportSections::Checks checks = ReportSections::runChecks(snapshot, appFolder, texts);
    ReportSections::head(document, snapshot, checks, texts, now);
    ReportSections::parameters(document, snapshot, texts, now);
    ReportSections::channels(document, snapshot, texts, mapPicture);
    ReportSections::topics(document, snapshot, texts);
    if (seen)
        ReportSections::seenOnBroker(document, *seen, texts);
    ReportSections::banks(document, snapshot, checks, texts);
    return document;
}

} // namespace CommissioningReport
