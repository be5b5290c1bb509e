#pragma once

#include "common/Message.h"

class ParameterSet;
class TextTable;

// The check before ParGen.xml is saved: the numeric fields, in a fixed order, stopping at the
// first one out of range with its message, which names the key of the field
// (Message::Where::field).
CheckResult Controllo_Dati(const ParameterSet& parameters, const TextTable& texts);
