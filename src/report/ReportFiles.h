#pragma once

#include "report/ReportDocument.h"

#include <QDateTime>
#include <QString>

class TextTable;
struct WatchRecord;

// The commissioning report of a configuration in both forms, as the CLI and the main window
// make it.
namespace ReportFiles {

// The files the main window writes beside the configuration's bin folder. No reader of a
// configuration takes them for one of its own files.
inline const QString HtmlName = QStringLiteral("Commissioning_Report.html");
inline const QString PdfName = QStringLiteral("Commissioning_Report.pdf");
// The change report against an earlier copy, which the main window offers after them.
inline const QString ChangeReportName = QStringLiteral("Change_Report.html");

// The report with the data map drawn; needs a QGuiApplication (fonts). With `seen`, also what a
// live check saw on the broker.
ReportDocument commissioning(const QString& confFolder, const QString& appFolder,
                             const TextTable& texts, const QDateTime& now,
                             const WatchRecord* seen = nullptr);

// Each form is written whole or not at all (SafeFile); an empty path skips it. Throws KtError
// naming a file that could not be written.
void write(const ReportDocument& report, const QString& htmlPath, const QString& pdfPath);

// The report made and written in both forms beside the configuration's bin folder, as the main
// window and the live check window write it; the paths written.
struct Written {
    QString html;
    QString pdf;
};
Written writeBeside(const QString& confFolder, const QString& appFolder, const TextTable& texts,
                    const QDateTime& now, const WatchRecord* seen = nullptr);

} // namespace ReportFiles
