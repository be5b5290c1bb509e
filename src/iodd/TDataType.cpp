/*
 * The id of the simple or complex type selected by IsSimpleDataType; empty when that type is
 * absent.
 */
#include "iodd/TDataType.h"

QString TDataType::id() const
{
    if (IsSimpleDataType)
        return SimpleDataType ? SimpleDataType->Id : QString();
    return ComplexDataType ? ComplexDataType->Id : QString();
}
