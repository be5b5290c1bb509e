#pragma once

#include "parameters/ParameterKey.h"

#include <QStringList>

#include <array>

class ParameterSet;
class TextTable;

// What the parameter window calls each key: the panel and the row that show it, and the texts
// of its lists. The window and every report that names a parameter read them here, so a key is
// named the same wherever the user meets it.
namespace ParameterLabels {

inline constexpr int PanelCount = 8;

// The captions of the panels, in the window's order.
const std::array<int, PanelCount>& panelEntries();

struct Label {
    int panelEntry;   // the panel's caption
    int captionEntry; // the row's caption; -1 for the hidden port fields, which have none
    // The byte 0 to 3 of an address row's four fields; -1 for a key shown alone. A row's check
    // box is a key of its own beside the address.
    int octet = -1;
};

const Label& of(ParameterKey key);
// The row's caption; the key's element name for the hidden fields, which have none.
QString caption(ParameterKey key, const TextTable& texts);

// The texts a list key offers, in the order of its stored positions; empty for other keys.
QStringList choices(ParameterKey key, const TextTable& texts);

// How a check box reads in a report.
inline constexpr int OnEntry = 3612;
inline constexpr int OffEntry = 3613;

// The value of the row that starts at key as the window shows it: an address as its dotted
// bytes, a check box on or off, a list by the text of its choice. Secrets too: callers decide
// whether to show them.
QString shownValue(const ParameterSet& parameters, ParameterKey key, const TextTable& texts);

} // namespace ParameterLabels
