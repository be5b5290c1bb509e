/*
 * Fills every key with its table default as Latin-1 text; the accessors then read that stored text
 * through TextRules and ParameterValue.
 */
#include "parameters/ParameterSet.h"

#include "common/TextRules.h"
#include "parameters/ParameterKeys.h"
#include "parameters/ParameterValue.h"

ParameterSet::ParameterSet()
{
    for (int key = 0; key < ParameterKeyCount; ++key)
        m_values[size_t(key)] =
            QString::fromLatin1(ParameterKeys::info(ParameterKey(key)).defaultText);
    // The variant's table default is empty, so a new set stores the first variant code instead.
    setValue(ParameterKey::IOLink_SelectDevice, ParameterKeys::variantCodes().constFirst());
}

void ParameterSet::setOn(ParameterKey key, bool on)
{
    setValue(key, on ? QStringLiteral("1") : QStringLiteral("0"));
}

int ParameterSet::number(ParameterKey key) const
{
    return TextRules::readWholeNumber(value(key)).value_or(-1);
}

bool ParameterSet::isOn(ParameterKey key) const
{
    return ParameterValue::isOn(value(key));
}
