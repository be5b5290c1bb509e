/*
 * Finds where a data type sits in the collection by scanning the entries in order and comparing
 * ids exactly.
 */
#include "iodd/TDataTypeCollection.h"

int TDataTypeCollection::GetDTIndex(const QString& id) const
{
    for (std::size_t i = 0; i < ListDataType.size(); ++i) {
        const TDataType& type = *ListDataType[i];
        const TSimpleDataType* simple = type.SimpleDataType.get();
        const TComplexDataType* complex = type.ComplexDataType.get();
        // The entry's flag picks whose id is compared, the simple type's or the complex type's,
        // and an entry lacking that type is skipped.
        if (type.IsSimpleDataType ? (simple && simple->Id == id) : (complex && complex->Id == id))
            return int(i);
    }
    return -1;
}
