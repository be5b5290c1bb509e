#pragma once

#include "parameters/ParameterKey.h"

#include <QStringList>

// What ParGen.xml holds for each key: its element name, its default and how a stored text is
// taken back when the file is read.
namespace ParameterKeys {

enum class ReadRule {
    AsText,      // text, number and octet keys: unchanged and unchecked
    FlagExact,   // on exactly for "1"
    FlagInteger, // on when the text reads as the integer 1 ("01" too)
    Index,       // position in a fixed list; "-1" outside it
    Variant,     // a code of the variant list, found regardless of case
    NotRead,     // not offered: never read back, always written with its default
    HiddenField, // not offered: never read back, written with what the window holds
};

struct Info {
    const char* name;
    ReadRule rule;
    const char* defaultText;
    int choices = 0;       // Index: number of entries in the list
    int indexFallback = 0; // Index: taken when the text is not an integer
};

const Info& info(ParameterKey key);

// The keys whose values are secrets (passwords, the TLS client's private key): reports name
// them, never their values.
bool holdsSecret(ParameterKey key);

// The converter variants, in the order the IO-Link window decodes them: the order is part of
// the file format.
const QStringList& variantCodes();

} // namespace ParameterKeys
