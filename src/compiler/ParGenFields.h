#pragma once

#include "parameters/ParameterKey.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

class ParameterSet;

// The values of ParGen.xml as the compiler takes them, each read by ParameterValue, the one
// reading the parameter check and the windows use too. A missing or empty element gives its
// field's default; a non-empty value its field cannot hold stops the compile, naming the file,
// the element, the value and the limit.
class ParGenFields final {
public:
    ParGenFields(const ParameterSet& parameters, const QString& origin);

    // Whether the compile takes the key into a bank with the parameters as they stand.
    bool compiled(ParameterKey key) const;

    bool flag(ParameterKey key) const;
    // A Number, Octet or Index key.
    qint64 number(ParameterKey key) const;
    // A text of bank 1, one byte per character within its field.
    QString oneByteText(ParameterKey key) const;
    // A text of bank 3, which stores any text as UTF-8.
    QByteArray utf8(ParameterKey key) const;
    // The position of the converter variant in the variant list.
    int variantPosition() const;

private:
    const QString& accepted(ParameterKey key) const;

    const ParameterSet& m_parameters;
    const QString& m_origin;
};
