/*
 * Turns the parts of a configuration diff into the words of the text table: section titles, change
 * kinds and the banks' verdict, plus formatted lines for certificates and bank sizes. The HTML and
 * text reports both take their words from here, so a changed entry shows in both. Each switch ends
 * with a `break` on the last enumerator and a return after the switch, so every path returns a
 * text.
 */
#include "configuration/DiffTexts.h"

#include "common/TextFormat.h"
#include "configuration/BankComparison.h"
#include "parameters/CertificateInfo.h"
#include "texts/TextTable.h"

namespace DiffTexts {

QString sectionTitle(ConfigurationChange::Section section, const TextTable& texts)
{
    using Section = ConfigurationChange::Section;
    switch (section) {
    case Section::Parameters:
        return texts.text(ParametersSection);
    case Section::Channels:
        return texts.text(ChannelsSection);
    case Section::Publish:
        return texts.text(PublishSection);
    case Section::Subscribe:
        break;
    }
    return texts.text(SubscribeSection);
}

QString kindText(const ConfigurationChange& change, const TextTable& texts)
{
    using Kind = ConfigurationChange::Kind;
    switch (change.kind) {
    case Kind::Changed:
        return texts.text(Changed);
    case Kind::Inserted:
        // Of the inserted items, only a secret's insert reads as "set"; other kinds of change to a
        // secret keep their usual words.
        return texts.text(change.secret ? SecretSet : Inserted);
    case Kind::Removed:
        return texts.text(Removed);
    case Kind::Replaced:
        break;
    }
    return texts.text(Replaced);
}

QString certificatesText(const QString& certificateText, const QString& caption,
                         const TextTable& texts)
{
    // The reading is made against the current UTC time, so the same certificate text can read
    // differently on a later day.
    const CertificateReader::Reading reading =
        CertificateReader::read(certificateText, QDateTime::currentDateTimeUtc());
    QStringList parts;
    for (const CertificateInfo& certificate : reading.certificates) {
        parts.append(TextFormat::printf(
            texts.text(CertificateSummary), certificate.subject, certificate.issuer,
            CertificateReader::dateText(certificate.notBefore),
            CertificateReader::dateText(certificate.notAfter), certificate.sha256));
    }
    // The unreadable note comes after all readable certificates and names the field by its
    // caption.
    if (reading.unreadable)
        parts.append(TextFormat::printf(texts.text(UnreadableCertificate), caption));
    // Each certificate takes one line; with no certificate and nothing unreadable, the result is
    // empty.
    return parts.join(u'\n');
}

QString bankVerdict(const BankComparison& banks, const TextTable& texts)
{
    using Outcome = BankComparison::Outcome;
    switch (banks.outcome) {
    case Outcome::Same:
        return texts.text(BanksSame);
    case Outcome::Differ:
        return texts.text(BanksDiffer);
    case Outcome::NotCompared:
        break;
    }
    return texts.text(BanksNotCompared);
}

QStringList bankDetails(const BankComparison& banks, const TextTable& texts)
{
    QStringList lines;
    for (const BankComparison::Sizes& sizes : banks.differing) {
        // For example, bank 2 grown from 1024 to 1040 bytes formats entry 3620 with the arguments
        // 2, 1024 and 1040.
        lines.append(TextFormat::format(texts.text(BankSizes),
                                        {qint64(sizes.bank), sizes.before, sizes.after}));
    }
    // The size lines come first and the refusals after them, in the order in which
    // `banks.refusals` holds them.
    return lines + banks.refusals;
}

} // namespace DiffTexts
