#pragma once

#include "common/Message.h"

class ParameterSet;
class TextTable;

// The check before ParGen.xml is saved: the numeric fields, in a fixed order, then every switch,
// the variant and every value the converter receives, each as ParameterValue takes it; it stops
// at the first failure with its message, which names the key of the field
// (Message::Where::field).
CheckResult Controllo_Dati(const ParameterSet& parameters, const TextTable& texts);
