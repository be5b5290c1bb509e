/*
 * Names the TextTable entries the commissioning report takes its words from, so each section looks
 * a caption or format text up by name rather than by number. The sections pass these to
 * TextTable::text, and `captions` turns a list of them into a table's header row in the same
 * order.
 */
#pragma once

#include "texts/TextTable.h"

#include <QStringList>

#include <span>

// The text entries of the commissioning report.
namespace ReportTexts {

// Each value is the entry's key in the TextTable; two names with the same key would draw the same
// text, so a new entry needs a number no other name here uses.
inline constexpr int Title = 3630; // the configuration's name
inline constexpr int Configuration = 3631;
inline constexpr int Converter = 3632;
inline constexpr int Ports = 3633; // variant, class A ports, class B ports
inline constexpr int ToolVersion = 3634;
inline constexpr int MadeOn = 3635;
// The three flash entries are numbered apart from the rest; as with the others, a trailing comment
// lists the values the text is formatted with, in order.
inline constexpr int LastFlash = 2167;
inline constexpr int LastFlashFacts = 2168; // address, UTC time, the updater's outcome
inline constexpr int NeverFlashed = 2166;
inline constexpr int Checks = 3636;
inline constexpr int ParameterCheck = 3637;
inline constexpr int IoLinkCheck = 3638;
inline constexpr int TopicCheck = 3639;
inline constexpr int Bank3Check = 3640;
inline constexpr int CompileCheck = 3641;
inline constexpr int Passed = 3642;
inline constexpr int Refused = 3643;
inline constexpr int NotRun = 3644;
inline constexpr int UnreadableFiles = 3645;
inline constexpr int Parameters = 3646;
inline constexpr int SecretSet = 3647;
inline constexpr int SecretNotSet = 3648;
inline constexpr int Certificates = 3649;
inline constexpr int Certificate = 3650;
inline constexpr int Subject = 3651;
inline constexpr int Issuer = 3652;
inline constexpr int ValidFrom = 3653;
inline constexpr int ValidUntil = 3654;
inline constexpr int Fingerprint = 3655;
inline constexpr int Status = 3656;
inline constexpr int Valid = 3657;
inline constexpr int Expired = 3658;
inline constexpr int ExpiresSoon = 3659; // days
inline constexpr int NotYetValid = 3660;
inline constexpr int UnreadableCertificate = 3661; // the parameter's caption
inline constexpr int PortClass = 3662;
inline constexpr int Devices = 3663;
inline constexpr int DeviceTitle = 3664; // channel, vendor, device
inline constexpr int None = 3665;
inline constexpr int Overlaps = 3666;
inline constexpr int Area = 3667;
inline constexpr int Place = 3668;
inline constexpr int Bits = 3669;
inline constexpr int FirstItem = 3670;
inline constexpr int SecondItem = 3671;
inline constexpr int Topics = 3672;
inline constexpr int BankFiles = 3673;
inline constexpr int File = 3674;
inline constexpr int Size = 3675;
inline constexpr int Sha256 = 3676;
inline constexpr int BanksCurrent = 3677;
inline constexpr int BanksStale = 3678;
inline constexpr int NotCompiled = 3679;
inline constexpr int BanksNotCompared = 3680; // why
inline constexpr int PageNumbers = 3681;      // page, page count
inline constexpr int BankMissing = 3682;      // the missing files
inline constexpr int PictureMissing = 3781;   // the picture's name
inline constexpr int BanksUnchecked = 3782;
inline constexpr int NoFont = 3708;

// The texts of the entries, in their order: a table's column captions.
inline QStringList captions(const TextTable& texts, std::span<const int> entries)
{
    // Reserved to the span's size, since each entry yields exactly one caption; an empty span
    // gives an empty list, and a repeated entry gives its caption twice.
    QStringList shown;
    shown.reserve(qsizetype(entries.size()));
    for (const int entry : entries)
        shown.append(texts.text(entry));
    return shown;
}

} // namespace ReportTexts
