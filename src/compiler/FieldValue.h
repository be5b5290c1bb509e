#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>
#include <string_view>

// Where a value stands in a configuration file, for the message that refuses it. It is put into
// words only on a refusal: a compile reads thousands of values.
struct FieldName final {
    const QString& file;
    const char* name;           // the element or attribute
    const char* list = nullptr; // the list or record kind that holds it ("MQTT_Publish")
    int row = 0;                // its record's position in the list, from 1; 0 for none
    int channel = 0;            // the IO-Link channel, from 1; 0 for none

    QString text() const;
};

// The values a field of a bank receives. A value the user typed reaches the converter exactly
// or not at all: a missing or empty text takes the field's default, and a text the field cannot
// hold as it stands stops the compile with a message naming the file, the value and the limit.
namespace FieldValue {

[[noreturn]] void refuse(const FieldName& field, std::string_view text, const QString& limit);

// TextRules::readWholeNumber64 over the UTF-8 bytes of the parsed file.
std::optional<qint64> readWhole(std::string_view text);

// `fallback` for a null or empty text; else the whole number when it lies within [low, high].
qint64 whole(const char* text, qint64 low, qint64 high, qint64 fallback, const FieldName& field);
qint64 whole(std::string_view text, qint64 low, qint64 high, qint64 fallback,
             const FieldName& field);

// `fallback` for a null or empty text; else the decimal number ("," or "." as separator, blanks
// around it allowed) when a single-precision float holds it: rounded to the nearest float, not
// beyond the float range, and not a non-zero number that would become 0.
float single(const char* text, float fallback, const FieldName& field);

} // namespace FieldValue
