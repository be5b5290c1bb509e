/*
 * Writes the report's parameters section. For each panel, in the order ParameterLabels gives, it
 * writes a heading and a two-column table of captions and shown values, taken from every key
 * labelled for that panel. Secrets and certificate fields show only whether they are set. Each
 * certificate is then read against `now` and listed with its subject, issuer, dates, fingerprint
 * and status. Certificate fields that could not be read are listed below that table as warnings.
 */
#include "report/ReportSections.h"

#include "common/TextFormat.h"
#include "configuration/ConfigurationSnapshot.h"
#include "parameters/CertificateInfo.h"
#include "parameters/ParameterKeys.h"
#include "parameters/ParameterLabels.h"
#include "parameters/ParameterSet.h"
#include "report/ReportTexts.h"
#include "texts/TextTable.h"

#include <array>

namespace ReportSections {

namespace {
// A secret's value, and a certificate's text (read in the certificates' table), are only said
// to be there or not.
QString shownValue(const ParameterSet& parameters, ParameterKey key, const TextTable& texts)
{
    // A value of only whitespace counts as not set.
    if (ParameterKeys::holdsSecret(key) || CertificateReader::isCertificateField(key))
        return texts.text(parameters.value(key).trimmed().isEmpty() ? ReportTexts::SecretNotSet
                                                                    : ReportTexts::SecretSet);
    return ParameterLabels::shownValue(parameters, key, texts);
}

QString validityText(const CertificateInfo& certificate, const TextTable& texts)
{
    // Expired leaves the switch and shares the final return, which also covers any value that is
    // not listed.
    switch (certificate.validity) {
    case CertificateInfo::Validity::Valid:
        return texts.text(ReportTexts::Valid);
    case CertificateInfo::Validity::NotYetValid:
        return texts.text(ReportTexts::NotYetValid);
    case CertificateInfo::Validity::ExpiresSoon:
        // The number of warning days is formatted into the text.
        return TextFormat::printf(texts.text(ReportTexts::ExpiresSoon),
                                  CertificateReader::ExpiryWarningDays);
    case CertificateInfo::Validity::Expired:
        break;
    }
    return texts.text(ReportTexts::Expired);
}

void addCertificates(ReportDocument& document, const ParameterSet& parameters,
                     const TextTable& texts, const QDateTime& now)
{
    QList<ReportDocument::Row> rows;
    QStringList unreadable;
    // One field can hold several certificates, be flagged unreadable, or both.
    for (const ParameterKey key : CertificateReader::CertificateFields) {
        const CertificateReader::Reading reading =
            CertificateReader::read(parameters.value(key), now);
        const QString caption = ParameterLabels::caption(key, texts);
        int number = 0;
        for (const CertificateInfo& certificate : reading.certificates) {
            // Numbers are added only when a field holds more than one certificate. Three give
            // "caption (1)" to "caption (3)", while a single one keeps the plain caption.
            const QString name = reading.certificates.size() > 1
                                     ? QStringLiteral("%1 (%2)").arg(caption).arg(++number)
                                     : caption;
            // Every status except Valid flags its row as a warning: not yet valid, expiring soon
            // and expired.
            rows.append({{name, certificate.subject, certificate.issuer,
                          CertificateReader::dateText(certificate.notBefore),
                          CertificateReader::dateText(certificate.notAfter), certificate.sha256,
                          validityText(certificate, texts)},
                         certificate.validity != CertificateInfo::Validity::Valid});
        }
        if (reading.unreadable)
            unreadable.append(
                TextFormat::printf(texts.text(ReportTexts::UnreadableCertificate), caption));
    }
    // When no field held a certificate or an unreadable one, the certificates heading is left out.
    if (rows.isEmpty() && unreadable.isEmpty())
        return;
    document.addHeading(3, texts.text(ReportTexts::Certificates));
    if (!rows.isEmpty()) {
        document
            .addTable(ReportTexts::captions(
                texts,
                std::array{ReportTexts::Certificate, ReportTexts::Subject, ReportTexts::Issuer,
                           ReportTexts::ValidFrom, ReportTexts::ValidUntil,
                           ReportTexts::Fingerprint, ReportTexts::Status}))
            .rows = rows;
    }
    for (const QString& line : unreadable)
        document.addParagraph(line, true);
}
} // namespace

void parameters(ReportDocument& document, const ConfigurationSnapshot& snapshot,
                const TextTable& texts, const QDateTime& now)
{
    document.addHeading(2, texts.text(ReportTexts::Parameters));
    // Without parameters there is no certificates part either.
    if (!snapshot.parameters()) {
        document.addParagraph(texts.text(ReportTexts::None));
        return;
    }
    const ParameterSet& parameters = *snapshot.parameters();
    // Every key is scanned once for each panel, so each row lands in the panel that its label
    // names.
    for (const int panel : ParameterLabels::panelEntries()) {
        QList<ReportDocument::Row> rows;
        for (int k = 0; k < ParameterKeyCount; ++k) {
            const auto key = ParameterKey(k);
            const ParameterLabels::Label& label = ParameterLabels::of(key);
            // Hidden fields have no row; an address's later bytes are shown with its first.
            if (label.panelEntry != panel || label.captionEntry < 0 || label.octet > 0)
                continue;
            rows.append({{texts.text(label.captionEntry), shownValue(parameters, key, texts)}});
        }
        // A panel whose keys all go unshown still gets its heading and a table without rows.
        document.addHeading(3, texts.text(panel));
        document.addTable().rows = rows;
    }
    // The certificates follow all the panels.
    addCertificates(document, parameters, texts, now);
}

} // namespace ReportSections
