#pragma once

#include "parameters/ParameterKey.h"

#include <QStringList>
#include <QStringView>

#include <optional>

// What ParGen.xml holds for each key: its element name, its default, the kind and limits of its
// value and how the parameter window treats it.
namespace ParameterKeys {

enum class Kind {
    Text,    // characters as typed; `longest` and `oneByte` limit what bank 1 can store
    Flag,    // a switch: "1" on, "0" off
    Octet,   // one byte of a dotted address
    Number,  // a decimal whole number within [low, high]
    Index,   // a position in a fixed list of `high` + 1 entries; "-1" for none chosen
    Variant, // a code of the variant list
};

enum class InWindow {
    Field,   // the user edits it
    Hidden,  // never shown; the value read is written back unchanged
    Fixed,   // not offered: always written with its default; read by the compiler alone
    NotRead, // not offered: read by no one, always written with its default
};

struct Info {
    const char* name;
    Kind kind;
    const char* defaultText;
    InWindow window = InWindow::Field;
    // Number, Index: the range; Octet: 0..255.
    qint64 low = 0;
    qint64 high = 0;
    // Number: what a compile takes for an empty text (the window's default may be empty).
    qint64 emptyValue = 0;
    // Index: the position the window takes when the text is not a whole number.
    int indexFallback = 0;
    // Text: the most characters the converter stores (0: no limit), and whether it stores one
    // byte per character (U+0001 to U+00FF only).
    int longest = 0;
    bool oneByte = false;

    // The user cannot reach the value in the parameter window, so a message names the file's
    // element instead of leading to a field.
    bool fileOnly() const { return window != InWindow::Field; }
    // Whether a reader of the file takes the key's value: the window or the compiler.
    bool isRead() const { return window != InWindow::NotRead; }
    // Whether the window writes the key's default whatever the set holds.
    bool writesDefault() const { return window == InWindow::Fixed || window == InWindow::NotRead; }

    constexpr Info in(InWindow where) const
    {
        Info info = *this;
        info.window = where;
        return info;
    }
};

const Info& info(ParameterKey key);

// The keys whose values are secrets (passwords, the TLS client's private key): reports name
// them, never their values.
bool holdsSecret(ParameterKey key);

// The converter variants, in the order the IO-Link window decodes them: the order is part of
// the file format.
const QStringList& variantCodes();

// The position in variantCodes() of the code a ParGen.xml holds, ignoring letter case; an empty
// text stands for the first code, as a missing element does. Nothing for a code not in the list.
std::optional<int> variantPosition(QStringView text);

} // namespace ParameterKeys
