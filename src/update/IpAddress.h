#pragma once

#include <QString>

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

} // namespace IpAddress
