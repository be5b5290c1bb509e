/*
 * Lists the configuration folder's bank files and judges whether they are current. For each bank
 * number it reads the file, adds its name, size and SHA-256 digest to a table, and keeps the bytes
 * by bank number. Files that are absent or fail to read go into `missing` instead. addVerdict then
 * picks one outcome, in this order: none readable, some missing, no compiled banks to compare
 * with, files differing from the snapshot's banks, checks refused, or current.
 */
#include "report/ReportSections.h"

#include "common/KtError.h"
#include "common/TextFormat.h"
#include "compiler/BankCompiler.h"
#include "compiler/BankFile.h"
#include "configuration/ConfigurationSnapshot.h"
#include "report/ReportTexts.h"
#include "texts/TextTable.h"

#include <QCryptographicHash>
#include <QFileInfo>

#include <array>

namespace ReportSections {

namespace {
QString sha256(const QByteArray& bytes)
{
    // The digest as lowercase hex, 64 characters; it is plain ASCII, so Latin-1 decoding is
    // enough.
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

// Whether the files are those the configuration compiles to now, said plainly.
void addVerdict(ReportDocument& document, const ConfigurationSnapshot& snapshot,
                const Checks& checks, const ConfigurationSnapshot::Banks& files,
                const QStringList& missing, const TextTable& texts)
{
    // When every bank is absent or unreadable, one "not compiled" line replaces a list of every
    // name.
    if (missing.size() == BankCompiler::Bank_Count) {
        document.addParagraph(texts.text(ReportTexts::NotCompiled), true);
        return;
    }
    if (!missing.isEmpty()) {
        document.addParagraph(TextFormat::printf(texts.text(ReportTexts::BankMissing),
                                                 missing.join(QStringLiteral(", "))),
                              true);
        return;
    }
    // The snapshot has no banks: give the refusal if there is one, else its first problem, else an
    // empty reason.
    if (!snapshot.banks()) {
        const QString why = !snapshot.refusal().isEmpty()    ? snapshot.refusal()
                            : !snapshot.problems().isEmpty() ? snapshot.problems().first()
                                                             : QString();
        document.addParagraph(TextFormat::printf(texts.text(ReportTexts::BanksNotCompared), why),
                              true);
        return;
    }
    // The snapshot compiles without the checks: files equal to its banks that the checks
    // refuse were compiled past them.
    if (*snapshot.banks() != files)
        document.addParagraph(texts.text(ReportTexts::BanksStale), true);
    else if (!checks.passed())
        document.addParagraph(texts.text(ReportTexts::BanksUnchecked), true);
    else
        document.addParagraph(texts.text(ReportTexts::BanksCurrent));
}
} // namespace

void banks(ReportDocument& document, const ConfigurationSnapshot& snapshot, const Checks& checks,
           const TextTable& texts)
{
    document.addHeading(2, texts.text(ReportTexts::BankFiles));
    ConfigurationSnapshot::Banks files;
    QStringList missing;
    QList<ReportDocument::Row> rows;
    // Banks are numbered from 1, and their bytes are stored at number - 1.
    for (int number = 1; number <= BankCompiler::Bank_Count; ++number) {
        const QString path = BankCompiler::bankPath(snapshot.folder(), number);
        const QString name = BankCompiler::bankFileName(number);
        // A file that is not there gets no table row; it is only named in the verdict.
        if (!QFileInfo(path).isFile()) {
            missing.append(name);
            continue;
        }
        // A read failure is written into the report and counted as missing, so the verdict never
        // compares a partial set.
        try {
            files[std::size_t(number - 1)] = BankFile::read(path, number, texts);
        } catch (const KtError& error) {
            document.addParagraph(error.text(), true);
            missing.append(name);
            continue;
        }
        const QByteArray& bytes = files[std::size_t(number - 1)];
        rows.append({{name, QString::number(bytes.size()), sha256(bytes)}});
    }
    // No table when nothing could be read; the verdict alone then says why.
    if (!rows.isEmpty()) {
        document
            .addTable(ReportTexts::captions(
                texts, std::array{ReportTexts::File, ReportTexts::Size, ReportTexts::Sha256}))
            .rows = rows;
    }
    addVerdict(document, snapshot, checks, files, missing, texts);
}

} // namespace ReportSections
