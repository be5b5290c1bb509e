/*
 * Builds the commissioning report and writes its HTML and PDF forms; writeBeside joins both steps,
 * writing both under fixed file names in the configuration folder and returning the paths.
 */
#include "report/ReportFiles.h"

#include "common/SafeFile.h"
#include "report/CommissioningReport.h"
#include "report/DataMapPicture.h"
#include "report/ReportHtml.h"
#include "report/ReportPdf.h"

namespace ReportFiles {

ReportDocument commissioning(const QString& confFolder, const QString& appFolder,
                             const TextTable& texts, const QDateTime& now, const WatchRecord* seen)
{
    // The data map is drawn by DataMapPicture with the same texts, which the lambda captures by
    // reference, so the caller's TextTable must live until the report is built.
    return CommissioningReport::document(
        confFolder, appFolder, texts, now,
        [&texts](const DataMap& map) { return DataMapPicture::picture(map, texts); }, seen);
}

void write(const ReportDocument& report, const QString& htmlPath, const QString& pdfPath)
{
    if (!htmlPath.isEmpty())
        SafeFile::writeAll(htmlPath, ReportHtml::document(report));
    if (!pdfPath.isEmpty())
        SafeFile::writeAll(pdfPath, ReportPdf::document(report));
}

Written writeBeside(const QString& confFolder, const QString& appFolder, const TextTable& texts,
                    const QDateTime& now, const WatchRecord* seen)
{
    // Both paths are built once, so the files written and the paths returned are the same strings.
    const Written written{confFolder + u'/' + HtmlName, confFolder + u'/' + PdfName};
    write(commissioning(confFolder, appFolder, texts, now, seen), written.html, written.pdf);
    return written;
}

} // namespace ReportFiles
