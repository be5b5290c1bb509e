#pragma once

#include "configuration/ConfigurationChange.h"
#include "parameters/ParameterLabels.h"

#include <QString>
#include <QStringList>

struct BankComparison;

class TextTable;

// The text entries of the change report between two configurations.
namespace DiffTexts {

inline constexpr int ParametersSection = 3600;
inline constexpr int ChannelsSection = 3601;
inline constexpr int PublishSection = 3333; // the topic window's tab titles
inline constexpr int SubscribeSection = 3334;
inline constexpr int BanksSection = 3602;
inline constexpr int Inserted = 3603;
inline constexpr int Removed = 3604;
inline constexpr int Replaced = 3605;
inline constexpr int Changed = 3606;
inline constexpr int BanksDiffer = 3607;
inline constexpr int BanksSame = 3608;
inline constexpr int NoDifferences = 3609;
inline constexpr int Condition = 3610;
inline constexpr int IoddVersion = 3611;
inline constexpr int On = ParameterLabels::OnEntry;
inline constexpr int Off = ParameterLabels::OffEntry;
inline constexpr int TopicRow = 3614; // row number, topic
inline constexpr int ItemHeader = 3615;
inline constexpr int FieldHeader = 3616;
inline constexpr int ChangeHeader = 3617;
inline constexpr int BeforeHeader = 3618;
inline constexpr int AfterHeader = 3619;
inline constexpr int BankSizes = 3620; // bank number, bytes before, bytes after
inline constexpr int BanksNotCompared = 3621;
inline constexpr int Notes = 3622;
inline constexpr int FileMissing = 3623; // the file name
inline constexpr int Title = 3624;       // the folders before and after
inline constexpr int NoConfigurationFiles = 3625;
inline constexpr int SecretSet = 3647;             // the report's "set"
inline constexpr int UnreadableCertificate = 3661; // the report's, with the field's caption
inline constexpr int CertificateSummary = 3780;    // subject, issuer, from, until, fingerprint
inline constexpr int UnitCode = 3787;

QString sectionTitle(ConfigurationChange::Section section, const TextTable& texts);
// What happened to the item; a secret is "set" where another value would be inserted.
QString kindText(const ConfigurationChange& change, const TextTable& texts);
// A certificate text as the change report shows it: each certificate by its subject, issuer,
// dates and fingerprint, and whether the text holds anything else (a private key, say).
QString certificatesText(const QString& certificateText, const QString& caption,
                         const TextTable& texts);
// Whether the banks are the same, differ or could not be compared.
QString bankVerdict(const BankComparison& banks, const TextTable& texts);
// The sizes of each bank that differs, then why the compiler refused a side.
QStringList bankDetails(const BankComparison& banks, const TextTable& texts);

} // namespace DiffTexts
