/*
 * Turns the text of one configuration value into the number a bank field stores, or stops the
 * compile. The whole and single readers return the caller's fallback for a missing or empty text
 * and check the parsed number against its limits. Any text they cannot take goes to refuse, which
 * throws KtError. The message is built from FieldName::text only at that point.
 */
#include "compiler/FieldValue.h"

#include "common/KtError.h"
#include "common/ShownText.h"
#include "common/TextRules.h"
#include "compiler/BankEncoders.h"

QString FieldName::text() const
{
    QString where = QStringLiteral("the value %1").arg(QString::fromUtf8(name));
    // With name "Index", list "Variables", row 3 and channel 2, this reads "the value Index of row
    // 3 of Variables of channel 2". A row of 0 drops the row part, and a channel of 0 drops the
    // channel part.
    if (list && row > 0)
        where += QStringLiteral(" of row %1 of %2").arg(row).arg(QString::fromUtf8(list));
    else if (list)
        where += QStringLiteral(" of %1").arg(QString::fromUtf8(list));
    if (channel > 0)
        where += QStringLiteral(" of channel %1").arg(channel);
    return where;
}

namespace FieldValue {

void refuse(const FieldName& field, std::string_view text, const QString& limit)
{
    throw KtError(QStringLiteral("The file \"%1\" cannot be compiled: %2 is \"%3\", but %4")
                      .arg(ShownText::path(field.file), field.text(),
                           QString::fromUtf8(text.data(), qsizetype(text.size())), limit));
}

std::optional<qint64> readWhole(std::string_view text)
{
    // Digits are ASCII: any other byte reads as a character that is no digit.
    return TextRules::readWholeNumber64(QString::fromLatin1(text.data(), qsizetype(text.size())));
}

qint64 whole(std::string_view text, qint64 low, qint64 high, qint64 fallback,
             const FieldName& field)
{
    // This overload does not trim. Callers that allow blanks around the number trim first, as
    // RecordValues::trimmedWhole does.
    if (text.empty())
        return fallback;
    const std::optional<qint64> value = readWhole(text);
    // For low 0 and high 255, both "256" and an unreadable text reach refuse with "from 0 to 255".
    // refuse never returns, so the dereference below runs only for a value in range.
    if (!value || *value < low || *value > high) {
        refuse(field, text,
               QStringLiteral("it must be a whole number from %1 to %2").arg(low).arg(high));
    }
    return *value;
}

qint64 whole(const char* text, qint64 low, qint64 high, qint64 fallback, const FieldName& field)
{
    return whole(text ? std::string_view(text) : std::string_view(), low, high, fallback, field);
}

float single(const char* text, float fallback, const FieldName& field)
{
    // Trimming comes first, so a text of blanks only takes the fallback, as an empty one does.
    const std::string_view value = BankEncoders::trimmed(text ? std::string_view(text) : "");
    if (value.empty())
        return fallback;
    const std::optional<float> number =
        TextRules::readSingle(QString::fromUtf8(value.data(), qsizetype(value.size())));
    if (!number) {
        refuse(field, value,
               QStringLiteral("it must be a decimal number that a single-precision float holds, "
                              "from -3.4028235e38 to 3.4028235e38, and not so small that it "
                              "becomes 0"));
    }
    return *number;
}

} // namespace FieldValue
