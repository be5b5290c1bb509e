#pragma once

#include "parameters/ParameterKey.h"

#include <QString>
#include <QStringView>
#include <QtGlobal>

#include <optional>

class ParameterSet;

// How a stored text of ParGen.xml is taken, by its key's kind and limits. The parameter check,
// the windows, the reports and the compiler all read the values through here, so a value the
// check lets through reaches the converter as the user typed it.
namespace ParameterValue {

// Why a stored text cannot be taken as it stands.
enum class Fault {
    NotAFlag,       // a switch that is neither on nor off
    NotInRange,     // not a whole number, or one outside the key's limits
    TooLong,        // more characters than the converter's field holds
    NotOneByte,     // a character the converter cannot store in one byte
    UnknownVariant, // not a code of the variant list
};

// The one rule for a switch: "1" on; "0" or an empty text off; any other whole number that
// reads as 1 or 0 ("01") the same. Nothing for any other text.
std::optional<bool> flag(QStringView text);
// A switch as shown: a text that is not a switch value reads as off (the check refuses it).
bool isOn(QStringView text);

// Nothing when the key's text can be taken; an empty text always can (it takes the default).
std::optional<Fault> fault(ParameterKey key, QStringView text);

// The number of a Number, Octet or Index key whose text has no fault: for an empty text, a
// Number's empty value and an Octet's default.
qint64 number(ParameterKey key, QStringView text);

// The position an Index key's text chooses in its list as the window shows it: the key's
// fallback when the text is not a whole number, -1 when it is outside the list.
int choice(ParameterKey key, QStringView text);

// The first character of a one-byte text that one byte cannot hold.
QString firstWideCharacter(QStringView text);

// Whether a compile takes the key's value into a bank with the parameters as they stand
// (the DNS bytes only with DNS on, the gateway with its switch on, the Will's QoS with the
// Will on). The variant is read by every compile but goes into no field.
bool compiled(const ParameterSet& parameters, ParameterKey key);

} // namespace ParameterValue
