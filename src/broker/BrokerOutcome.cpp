/*
 * Turns a BrokerOutcome into the user's sentence: each step picks a text entry and fills it with
 * the broker and the fields that step carries. Steps that name only the broker share one lookup
 * table. A success over TLS may add a second line that says what the configured CA would have made
 * of a certificate the handshake let pass.
 */
#include "broker/BrokerOutcome.h"

#include "broker/BrokerTexts.h"
#include "common/TextFormat.h"
#include "texts/TextTable.h"

namespace {
// The entry of each step that names only the broker.
int brokerOnlyEntry(BrokerOutcome::Step step)
{
    using Step = BrokerOutcome::Step;
    // Connected, NotStarted, NameNotResolved, NothingListening, NoAnswer, TlsFailed,
    // ClientCertificateRefused and ConnectionLost carry more than the broker and give -1 here;
    // text handles them before it reaches this table.
    switch (step) {
    case Step::AddressRefused:
        return BrokerTexts::Address_Refused;
    case Step::TlsExpired:
        return BrokerTexts::Tls_Expired;
    case Step::TlsNotYetValid:
        return BrokerTexts::Tls_Not_Yet_Valid;
    case Step::TlsOtherHost:
        return BrokerTexts::Tls_Other_Host;
    case Step::TlsUnknownCa:
        return BrokerTexts::Tls_Unknown_Ca;
    case Step::BadUserNameOrPassword:
        return BrokerTexts::Bad_User_Or_Password;
    case Step::NotAuthorised:
        return BrokerTexts::Not_Authorised;
    case Step::ClientIdRejected:
        return BrokerTexts::Client_Id_Rejected;
    case Step::ProtocolVersion:
        return BrokerTexts::Protocol_Version;
    case Step::BrokerUnavailable:
        return BrokerTexts::Broker_Unavailable;
    case Step::Cancelled:
        return BrokerTexts::Cancelled;
    default:
        return -1;
    }
}

// What the note of a certificate let pass says, empty when it was checked.
QString serverCheckText(const BrokerOutcome& outcome, const TextTable& texts)
{
    using ServerCheck = BrokerOutcome::ServerCheck;
    using Step = BrokerOutcome::Step;
    // Every value but Fails returns here; Fails goes on to the sentence below.
    switch (outcome.serverCheck) {
    case ServerCheck::Verified:
        return {};
    case ServerCheck::NoCa:
        return texts.text(BrokerTexts::Unchecked_No_Ca);
    case ServerCheck::CaUnreadable:
        return texts.text(BrokerTexts::Unchecked_Ca_Unreadable);
    case ServerCheck::Passes:
        return texts.text(BrokerTexts::Unchecked_Passes);
    case ServerCheck::Fails:
        break;
    }
    // Said in the words of the failure it would have been.
    const QString why =
        outcome.serverCheckStep == Step::TlsFailed
            ? TextFormat::printf(texts.text(BrokerTexts::Certificate_Fails_Check), outcome.broker,
                                 outcome.serverCheckDetail)
            : TextFormat::printf(texts.text(brokerOnlyEntry(outcome.serverCheckStep)),
                                 outcome.broker);
    // The failure's own sentence, for example the unknown-CA one naming the broker, is embedded in
    // the Unchecked_Fails entry.
    return TextFormat::printf(texts.text(BrokerTexts::Unchecked_Fails), why);
}
} // namespace

QString BrokerOutcome::text(const TextTable& texts) const
{
    using TextFormat::printf;
    const auto entry = [&](int number) { return texts.text(number); };
    // A set detail entry replaces the raw detail with the entry's words, and every case below uses
    // whichever was chosen.
    const QString detail = detailEntry >= 0 ? texts.text(detailEntry) : this->detail;
    switch (step) {
    case Step::Connected: {
        // An empty tlsVersion means a plain connection: no TLS fields and no certificate note.
        if (tlsVersion.isEmpty())
            return printf(entry(BrokerTexts::Connected), broker, elapsedMs);
        const QString connected =
            printf(entry(BrokerTexts::Connected_Tls), broker, elapsedMs, tlsVersion, tlsCipher);
        const QString unchecked = serverCheckText(*this, texts);
        // The note goes on a second line only when serverCheck is not Verified.
        return unchecked.isEmpty() ? connected : connected + u'\n' + unchecked;
    }
    case Step::NotStarted:
        return printf(entry(BrokerTexts::Not_Started), detail);
    case Step::NameNotResolved:
        return printf(entry(BrokerTexts::Name_Not_Resolved), broker, detail);
    case Step::NothingListening:
        return printf(entry(BrokerTexts::Nothing_Listening), broker, detail);
    case Step::NoAnswer:
        // NoAnswer gives the bound in seconds in place of a detail.
        return printf(entry(BrokerTexts::No_Answer), broker, boundSeconds);
    case Step::TlsFailed:
        return printf(entry(BrokerTexts::Tls_Failed), broker, detail);
    case Step::ClientCertificateRefused:
        // A client certificate that was sent but refused is named with the detail; one never sent
        // is called missing, with only the broker.
        return clientCertificateGiven
                   ? printf(entry(BrokerTexts::Certificate_Refused), broker, detail)
                   : printf(entry(BrokerTexts::Certificate_Missing), broker);
    case Step::ConnectionLost:
        return printf(entry(BrokerTexts::Connection_Lost), broker, detail);
    default:
        // Every remaining step names only the broker.
        return printf(entry(brokerOnlyEntry(step)), broker);
    }
}
