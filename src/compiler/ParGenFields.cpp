/*
 * Gives the compiler typed values read from a ParameterSet, checking each before any conversion.
 * Every getter except compiled passes its key through accepted, which asks ParameterValue for a
 * fault in the raw text. On a fault it calls FieldValue::refuse with the origin, the element's
 * name, the value as UTF-8 and a limit sentence from limitText. The getters only convert the text
 * after that check; oneByteText returns it unchanged.
 */
#include "compiler/ParGenFields.h"

#include "compiler/FieldValue.h"
#include "parameters/ParameterKeys.h"
#include "parameters/ParameterSet.h"
#include "parameters/ParameterValue.h"

namespace {
using ParameterValue::Fault;

// One limit sentence per fault. UnknownVariant breaks out of the switch, so it ends at the final
// return, which lists the variant codes joined by ", ".
QString limitText(const ParameterKeys::Info& info, Fault fault)
{
    switch (fault) {
    case Fault::NotAFlag:
        return QStringLiteral("it must be 1 (on), or 0 or empty (off)");
    case Fault::NotInRange:
        // With info.low 0 and info.high 255 this reads "it must be a whole number from 0 to 255".
        return QStringLiteral("it must be a whole number from %1 to %2")
            .arg(info.low)
            .arg(info.high);
    case Fault::TooLong:
        return QStringLiteral("the converter's field holds at most %1 characters")
            .arg(info.longest);
    case Fault::NotOneByte:
        return QStringLiteral("the converter stores one byte per character, so only the "
                              "characters U+0001 to U+00FF fit");
    case Fault::UnknownVariant:
        break;
    }
    return QStringLiteral("it must be one of the variant codes %1")
        .arg(ParameterKeys::variantCodes().join(QStringLiteral(", ")));
}
} // namespace

// Both members are references, so the parameter set and the origin string must outlive this
// object.
ParGenFields::ParGenFields(const ParameterSet& parameters, const QString& origin)
    : m_parameters(parameters)
    , m_origin(origin)
{}

bool ParGenFields::compiled(ParameterKey key) const
{
    return ParameterValue::compiled(m_parameters, key);
}

const QString& ParGenFields::accepted(ParameterKey key) const
{
    // The result refers into m_parameters, not to a copy.
    const QString& text = m_parameters.value(key);
    if (const std::optional<Fault> fault = ParameterValue::fault(key, text)) {
        const ParameterKeys::Info& info = ParameterKeys::info(key);
        FieldValue::refuse(FieldName{m_origin, info.name}, text.toUtf8().toStdString(),
                           limitText(info, *fault));
    }
    return text;
}

bool ParGenFields::flag(ParameterKey key) const
{
    return ParameterValue::isOn(accepted(key));
}

qint64 ParGenFields::number(ParameterKey key) const
{
    return ParameterValue::number(key, accepted(key));
}

QString ParGenFields::oneByteText(ParameterKey key) const
{
    return accepted(key);
}

QByteArray ParGenFields::utf8(ParameterKey key) const
{
    return accepted(key).toUtf8();
}

int ParGenFields::variantPosition() const
{
    return *ParameterKeys::variantPosition(accepted(ParameterKey::IOLink_SelectDevice));
}
