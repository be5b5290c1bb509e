#pragma once

#include "parameters/ParameterKey.h"

#include <QString>

#include <array>

// The converter's communication parameters of one configuration, each kept as the text stored
// in ParGen.xml, as read from the file or as the window writes it: flags "1"/"0", list positions
// as decimal text ("-1" for none chosen), addresses byte by byte as typed. A new set holds the
// defaults.
class ParameterSet final {
public:
    ParameterSet();

    const QString& value(ParameterKey key) const { return m_values[size_t(key)]; }
    void setValue(ParameterKey key, const QString& text) { m_values[size_t(key)] = text; }

    // The switch by the one flag rule of ParameterValue.
    bool isOn(ParameterKey key) const;
    void setOn(ParameterKey key, bool on);

    // The text read as a whole number, or -1 when it is not one: an empty or mistyped field
    // then fails every range check.
    int number(ParameterKey key) const;

    friend bool operator==(const ParameterSet&, const ParameterSet&) = default;

private:
    std::array<QString, ParameterKeyCount> m_values;
};
