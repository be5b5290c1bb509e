#pragma once

#include "parameters/ParameterSet.h"

#include <QString>

// The parameters of a new configuration: every key's default as the parameter window shows it,
// the MQTT client id made from the configuration's name and the chosen variant. Every value
// passes Controllo_Dati, so a new configuration checks and compiles before any edit.
namespace NewParameters {

// MQTT obliges every broker to take a client id of 1 to 23 letters and digits; a longer one, or
// one with other characters, only some brokers take.
inline constexpr int PortableClientIdLength = 23;

// The letters a-z, A-Z and digits of the configuration's name, the first 23 of them; the
// product code when the name has none.
QString clientId(const QString& configurationName);

// variantPosition: a position in ParameterKeys::variantCodes().
ParameterSet of(const QString& configurationName, int variantPosition);

} // namespace NewParameters
