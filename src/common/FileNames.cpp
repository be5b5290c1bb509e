/*
 * Checks names against the folder rules and the Windows rules, and makes and takes apart the
 * tool's temporary names. windowsProblem scans every character before the trailing and reserved
 * checks, so a control character or forbidden character is the problem reported even when the name
 * also ends in a dot. temporaryName builds the form that temporaryNameParts matches with one
 * pattern. temporarySibling keeps the target and random part and changes only the kind.
 */
#include "common/FileNames.h"

#include <QDir>
#include <QRandomGenerator>
#include <QRegularExpression>

namespace FileNames {

namespace {
constexpr int entryReserved = 112;
constexpr int entryTrailing = 113;
constexpr int entryCharacter = 114;
constexpr int entryControl = 115;

constexpr int Random_Length = 8;
constexpr char Random_Letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

bool isReservedDeviceName(const QString& name)
{
    // The device names stand for themselves also with an extension ("nul.txt").
    const QString stem = name.section(u'.', 0, 0).trimmed().toUpper();
    if (stem == u"CON" || stem == u"PRN" || stem == u"AUX" || stem == u"NUL" || stem == u"CONIN$" ||
        stem == u"CONOUT$")
        return true;
    // Only four-character stems reach the digit check, so "COM10" and a bare "COM" are allowed.
    if (stem.size() != 4 || !(stem.startsWith(u"COM") || stem.startsWith(u"LPT")))
        return false;
    // Windows also takes the superscript digits one to three for port numbers.
    const QChar digit = stem[3];
    // Zero is not taken: "LPT0" is allowed while "LPT1" is reserved.
    return (digit >= u'1' && digit <= u'9') || digit == u'\u00B9' || digit == u'\u00B2' ||
           digit == u'\u00B3';
}
} // namespace

bool isSingleFolderName(const QString& name)
{
    return !name.isEmpty() && name != u"." && name != u".." && !name.contains(u'/') &&
           !name.contains(u'\\') && !name.contains(QChar(0));
}

Problem windowsProblem(const QString& name)
{
    for (const QChar c : name) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            return {entryControl, {}};
        if (QStringView(u"<>:\"/\\|?*").contains(c))
            return {entryCharacter, QString(c)};
    }
    if (name.endsWith(u'.') || name.endsWith(u' '))
        return {entryTrailing, {}};
    if (isReservedDeviceName(name))
        return {entryReserved, name.section(u'.', 0, 0)};
    return {};
}

QString caselessMatch(const QString& folder, const QString& name)
{
    // Hidden and system entries are listed too, so they also count as a clash.
    const QStringList entries = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden |
                                                       QDir::System | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return entry;
    }
    return {};
}

QString temporaryName(const QString& target, QLatin1StringView kind)
{
    QString random(Random_Length, Qt::Uninitialized);
    for (QChar& c : random)
        c = QLatin1Char(
            Random_Letters[QRandomGenerator::global()->bounded(int(sizeof Random_Letters) - 1)]);
    return QStringLiteral(".%1.~kt-%2-%3").arg(target, QString(kind), random);
}

std::optional<TemporaryName> temporaryNameParts(const QString& name)
{
    static const QRegularExpression form(
        QStringLiteral("^\\.(.+)\\.~kt-([a-z]+)-[A-Za-z0-9]{%1}$").arg(Random_Length));
    const QRegularExpressionMatch match = form.match(name);
    if (!match.hasMatch())
        return std::nullopt;
    return TemporaryName{match.captured(1), match.captured(2)};
}

bool isTemporaryName(const QString& name)
{
    return temporaryNameParts(name).has_value();
}

QString temporarySibling(const QString& name, QLatin1StringView kind)
{
    const std::optional<TemporaryName> parts = temporaryNameParts(name);
    if (!parts)
        return {};
    return QStringLiteral(".%1.~kt-%2-%3")
        .arg(parts->target, QString(kind), name.right(Random_Length));
}

} // namespace FileNames
