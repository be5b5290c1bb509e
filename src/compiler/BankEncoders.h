#pragma once

#include "compiler/TMQTTString.h"

#include <QByteArray>
#include <QStringView>
#include <QtGlobal>

#include <optional>
#include <span>
#include <string_view>

class ByteWriter;

// The encoders shared by the three banks. Texts of the XML files arrive here as the UTF-8 bytes
// of the parsed document; every rule is the same under every locale.
namespace BankEncoders {

// The low byte of each UTF-16 code unit, in order, into a field the reset zero-filled; bytes
// beyond the field are never written. The callers hand in texts that fit, one byte per
// character (ParGenFields refuses any other).
void Put_Byte_Text(std::span<quint8> field, QStringView text);

// The text and one 0 byte; an empty text writes nothing at all.
void Put_UTF8_String(ByteWriter& writer, const QByteArray& utf8);

// Pointer, signed length, pointer again; all 12 bytes 0 for an empty text.
void Put_MQTTString(ByteWriter& writer, const TMQTTString& text, quint32 base);

QByteArray Remove_Line_Breaks(QByteArray text);

// "IO-Link" 0, "DIn" 1, "DOut" 2, exactly; nothing for any other text (the channel stays inactive).
std::optional<quint8> Pin4_Mode_Code(std::string_view text);

// After trimming and upper-casing: STRING 0, INT 1, FLOAT 2, BASE64 3; nothing for any other
// text, which the converter would not know how to send.
std::optional<quint32> Data_Type_Code(std::string_view text);

// Blanks and control characters (bytes up to 0x20) cut at both ends.
std::string_view trimmed(std::string_view text);
// Equality ignoring the case of a-z; `upper` is in capitals.
bool equalsUpperCased(std::string_view text, std::string_view upper);

// The text as UTF-8 for the bank: valid UTF-8 as it stands, anything else as QString reads it.
QByteArray bankText(std::string_view utf8);

} // namespace BankEncoders
