/*
 * Gives the kind of a complex data type as a name; a value outside the three listed cases yields
 * an empty string.
 */
#include "iodd/TComplexDataType.h"

QString TComplexDataType::Get_ActualComplexDataType() const
{
    switch (ActualComplexDataType) {
    case acdtNONE:
        return QStringLiteral("None");
    case acdtArrayT:
        return QStringLiteral("ArrayT");
    case acdtRecordT:
        return QStringLiteral("RecordT");
    }
    return QString();
}
