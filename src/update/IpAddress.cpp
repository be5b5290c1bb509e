/*
 * Reads dotted IPv4 text in two ways. The lenient way trims blanks, splits at the first three dots
 * and accepts any part that TextRules reads as a whole number in 0..255. dottedQuad then rewrites
 * those parts as plain decimal numbers. The strict way checks each character itself and turns only
 * four canonical decimal parts into bytes.
 */
#include "update/IpAddress.h"

#include "common/TextRules.h"

#include <QStringList>

namespace IpAddress {

namespace {
// Any value above 255 would serve here: it lies outside 0..255, so the range check in
// Split_IP_Address rejects an unreadable part without a test of its own.
constexpr int NotANumber = 1000;

int partValue(QStringView part)
{
    return TextRules::readWholeNumber(part).value_or(NotANumber);
}
} // namespace

std::optional<std::array<QString, 4>> Split_IP_Address(const QString& text)
{
    std::array<QString, 4> parts;
    QStringView rest = TextRules::trimmed(text);
    // A text with fewer than three dots fails at the first dot it lacks: "10.0.1" returns nothing
    // on the third pass.
    for (int i = 0; i < 3; ++i) {
        const qsizetype dot = rest.indexOf(u'.');
        if (dot < 0)
            return std::nullopt;
        parts[i] = TextRules::trimmed(rest.left(dot)).toString();
        rest = TextRules::trimmed(rest.mid(dot + 1));
    }
    // The fourth part is all that follows the third dot, further dots included.
    parts[3] = rest.toString();
    for (const QString& part : parts) {
        const int value = partValue(part);
        if (value < 0 || value > 255)
            return std::nullopt;
    }
    return parts;
}

std::optional<QString> dottedQuad(const QString& text)
{
    const std::optional<std::array<QString, 4>> parts = Split_IP_Address(text);
    if (!parts)
        return std::nullopt;
    QStringList numbers;
    for (const QString& part : *parts)
        numbers.append(QString::number(partValue(part)));
    return numbers.join(u'.');
}

std::optional<std::array<quint8, 4>> strictDottedQuad(const QString& host)
{
    const QStringList parts = host.split(u'.');
    if (parts.size() != 4)
        return std::nullopt;
    std::array<quint8, 4> bytes{};
    for (int i = 0; i < 4; ++i) {
        const QString& part = parts[i];
        // An empty part, as in "1..2.3", is refused, and so is a part of four or more characters.
        // A lone "0" passes because the leading-zero test needs a size above one.
        if (part.isEmpty() || part.size() > 3 || (part.size() > 1 && part[0] == u'0'))
            return std::nullopt;
        int value = 0;
        for (const QChar c : part) {
            if (c < u'0' || c > u'9')
                return std::nullopt;
            // With at most three digits the value stays at or below 999, so it cannot overflow.
            // "256" gives 256, which the next check refuses.
            value = value * 10 + (c.unicode() - u'0');
        }
        if (value > 255)
            return std::nullopt;
        bytes[std::size_t(i)] = quint8(value);
    }
    return bytes;
}

} // namespace IpAddress
