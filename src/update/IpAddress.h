#pragma once

#include <QString>
#include <QtGlobal>

#include <array>
#include <optional>

namespace IpAddress {

// The four parts (blanks around each removed) of a dotted IPv4 text, or nothing when the text is
// not one: the text splits at its first three dots, and each part must read as a decimal whole
// number in 0..255 (a part that reads as none counts as 1000, out of range).
std::optional<std::array<QString, 4>> Split_IP_Address(const QString& text);

// The address of a text Split_IP_Address takes, each part written as the decimal number it is
// ("192.168.002.205" gives "192.168.2.205"): the system's parsers refuse leading zeros.
std::optional<QString> dottedQuad(const QString& text);

// The bytes of a strict dotted quad, the only host text an echo request goes to: four decimal
// numbers of 0..255 joined by single dots, without a leading zero ("127.0.0.01" could be meant
// as octal), blanks, or any other form ("127.1", "0x7f.0.0.1"). Nothing is looked up: a name is
// no address.
std::optional<std::array<quint8, 4>> strictDottedQuad(const QString& host);

} // namespace IpAddress
