#pragma once

#include <QString>

// One difference between two configurations in the user's terms: where it lies (the section,
// then the item as the windows name it: a panel, a channel or one of its items, a topic row),
// the field that differs and its values before and after, as the windows show them.
struct ConfigurationChange {
    enum class Section { Parameters, Channels, Publish, Subscribe };
    // Changed: a value of an item both hold. Inserted, Removed: an item (a device, a topic row)
    // only the later or only the earlier configuration holds, one field at a time. Replaced: a
    // channel's device swapped for another.
    enum class Kind { Changed, Inserted, Removed, Replaced };

    Section section = Section::Parameters;
    QString item;
    QString field;
    Kind kind = Kind::Changed;
    QString before; // empty for Inserted
    QString after;  // empty for Removed
    // A password or a private key, or a certificate text whose certificates stayed the same
    // while the rest of it changed: both values are left empty, whatever they were.
    bool secret = false;

    friend bool operator==(const ConfigurationChange&, const ConfigurationChange&) = default;
};
