/*
 * Turns IODD Datatype elements into TDataType objects. Read_DataType sorts an element into a
 * reference, a simple type, or an array or record complex type. Decode_SimpleDataType fills a
 * simple type by its kind and, for booleans, integers and floats, passes each child element to
 * Read_SingleValueRange, which appends single values and ranges. Element and type names are
 * matched ignoring letter case, texts go through the shared text pool, and xsi:type is read with
 * the shared namespace scopes. Missing or unreadable numbers fall back to defaults instead of
 * failing.
 */
#include "iodd/DataTypeReader.h"

#include "iodd/TComplexDataType.h"

#include <limits>
#include <optional>
#include <utility>
#include <variant>

using namespace IoddXml;

namespace {

// Matches a trimmed xsi:type against the lowercase names without regard to case. Anything else,
// including ArrayT and RecordT, gives nullopt.
std::optional<TActualSimpleDataType> simpleTypeOf(const char* xsiType)
{
    struct Name {
        const char* lower;
        TActualSimpleDataType type;
    };
    static constexpr Name names[] = {
        {"booleant", asdtBooleanT}, {"uintegert", asdtUIntegerT},
        {"integert", asdtIntegerT}, {"float32t", asdtFloat32T},
        {"stringt", asdtStringT},   {"octetstringt", asdtOctetStringT},
        {"timet", asdtTimeT},       {"timespant", asdtTimeSpanT},
    };
    for (const Name& name : names) {
        if (trimmedEqualsAnyCase(xsiType, name.lower))
            return name.type;
    }
    return std::nullopt;
}

// The length in octets as bits; a length whose bits do not fit counts as unreadable.
int fixedLengthInBits(const char* fixedLength)
{
    // Multiplying in 64 bits keeps the product exact: a fixedLength of 300000000 gives 2400000000
    // bits, above the int maximum, so 0 is returned instead of a wrapped value. A missing length
    // also gives 0.
    const qint64 bits = qint64(valueWholeNumberOr(fixedLength, 0)) * 8;
    if (bits > std::numeric_limits<int>::max() || bits < std::numeric_limits<int>::min())
        return 0;
    return int(bits);
}

} // namespace

bool DataTypeReader::Read_DataType(pugi::xml_node XmlDT, TDataType& App_DT)
{
    // Any element other than a Datatype returns false. Only a DatatypeRef changes App_DT.
    if (!isNamedAnyCase(XmlDT, "datatype")) {
        if (isNamedAnyCase(XmlDT, "datatyperef")) {
            App_DT.IsDataTypeRef = true;
            App_DT.Ref_DataTypeId = m_texts.text(XmlDT, "datatypeId");
        }
        return false;
    }
    // Clearing the reference fields lets a TDataType that earlier took a DatatypeRef be filled
    // again.
    App_DT.IsDataTypeRef = false;
    App_DT.Ref_DataTypeId.clear();
    const char* type = xsiType(XmlDT, m_scopes).value();
    // A simple type returns at once. Every other xsi:type, known or not, becomes a complex type.
    if (const std::optional<TActualSimpleDataType> simple = simpleTypeOf(type)) {
        App_DT.IsSimpleDataType = true;
        App_DT.SimpleDataType = std::make_unique<TSimpleDataType>();
        Decode_SimpleDataType(XmlDT, *simple, *App_DT.SimpleDataType);
        return true;
    }

    App_DT.IsSimpleDataType = false;
    auto complex = std::make_unique<TComplexDataType>();
    const auto [id, subindexAccessSupported, count, bitLength] =
        attributeValues(XmlDT, {"id", "subindexAccessSupported", "count", "bitLength"});
    complex->Id = m_texts.text(id);
    // Stated either way, the access is known: "false" is what makes a record or array all or
    // none, so it must not read as if nothing had been said.
    if (subindexAccessSupported) {
        complex->SubIndexAccessSupPresent = true;
        complex->SubIndexAccessSup = valueIsTrue(subindexAccessSupported);
    }
    if (trimmedEqualsAnyCase(type, "arrayt")) {
        complex->ActualComplexDataType = acdtArrayT;
        complex->Count = valueWholeNumberOr(count, 0);
        // Only the SimpleDatatype child counts, and an item is added only when its type is simple;
        // otherwise the array has no item.
        if (XmlDT.first_child()) {
            complex->Arr_RecItem.clear();
            const pugi::xml_node element = child(XmlDT, "SimpleDatatype");
            if (const auto simple = simpleTypeOf(xsiType(element, m_scopes).value())) {
                Decode_SimpleDataType(element, *simple,
                                      std::get<TSimpleDataType>(complex->Arr_RecItem.emplace_back(
                                          std::in_place_type<TSimpleDataType>)));
            }
        }
    } else if (trimmedEqualsAnyCase(type, "recordt")) {
        complex->ActualComplexDataType = acdtRecordT;
        complex->BitLength = valueWholeNumberOr(bitLength, 0);
        complex->Arr_RecItem.clear();
        // An upper bound only, since elements without a usable type are dropped.
        complex->Arr_RecItem.reserve(elementCount(XmlDT));
        // A SimpleDatatype is preferred over a DatatypeRef when an element has both. A
        // SimpleDatatype whose type is not simple, or an element with neither, is dropped without
        // an item.
        forEachElement(XmlDT, [&](pugi::xml_node node) {
            const auto [simpleNode, reference, name, description] =
                childElements(node, {"SimpleDatatype", "DatatypeRef", "Name", "Description"});
            std::unique_ptr<TSimpleDataType> itemType;
            if (simpleNode) {
                const auto simple = simpleTypeOf(xsiType(simpleNode, m_scopes).value());
                if (!simple)
                    return;
                itemType = std::make_unique<TSimpleDataType>();
                Decode_SimpleDataType(simpleNode, *simple, *itemType);
            } else if (reference) {
                itemType = std::make_unique<TSimpleDataType>();
                itemType->IsSimpleDataRef = true;
                itemType->DataTypeId = m_texts.text(reference, "datatypeId");
            } else {
                return;
            }
            auto& item = std::get<TRecordItem>(
                complex->Arr_RecItem.emplace_back(std::in_place_type<TRecordItem>));
            const auto [subindex, bitOffset] = attributeValues(node, {"subindex", "bitOffset"});
            // A missing or unreadable subindex becomes 1 and a bitOffset becomes 0.
            item.SubIndex = valueWholeNumberOr(subindex, 1);
            item.BitOffset = valueWholeNumberOr(bitOffset, 0);
            item.SimpleTD = std::move(itemType);
            item.Name = m_texts.text(name, "textId");
            item.Description = m_texts.text(description, "textId");
        });
    }
    App_DT.ComplexDataType = std::move(complex);
    return true;
}

void DataTypeReader::Decode_SimpleDataType(pugi::xml_node main_xml, TActualSimpleDataType DataType,
                                           TSimpleDataType& app_SDT)
{
    const auto [id, bitLength, fixedLength, encoding] =
        attributeValues(main_xml, {"id", "bitLength", "fixedLength", "encoding"});
    app_SDT.Id = m_texts.text(id);
    app_SDT.ActualSimpleDataType = DataType;
    // Only booleans, integers and floats read value children. String types keep their fixed length
    // in bits, and StringT also its encoding.
    bool readValues = false;
    switch (DataType) {
    case asdtBooleanT:
    case asdtFloat32T:
        readValues = true;
        break;
    case asdtUIntegerT:
    case asdtIntegerT:
        app_SDT.BitLength = valueWholeNumberOr(bitLength, 0);
        readValues = true;
        break;
    case asdtStringT:
        app_SDT.FixedLength = fixedLengthInBits(fixedLength);
        app_SDT.Encodig = m_texts.text(encoding);
        break;
    case asdtOctetStringT:
        app_SDT.FixedLength = fixedLengthInBits(fixedLength);
        break;
    case asdtTimeT:
    case asdtTimeSpanT:
    case asdtNONE:
        break;
    }
    // Cleared for every kind, so a reused TSimpleDataType keeps no values from before.
    app_SDT.SingleValueRange.clear();
    if (readValues && main_xml.first_child()) {
        app_SDT.SingleValueRange.reserve(elementCount(main_xml));
        forEachElement(main_xml,
                       [&](pugi::xml_node node) { Read_SingleValueRange(node, app_SDT); });
    }
}

// Appends at most one entry for a SingleValue or ValueRange element, chosen by the simple type.
// Booleans take only single values. Other elements and kinds add nothing. Single values set
// ValueType to true; ranges leave it as it was.
void DataTypeReader::Read_SingleValueRange(pugi::xml_node XmlSVR, TSimpleDataType& app_SDT)
{
    const TActualSimpleDataType type = app_SDT.ActualSimpleDataType;
    const bool isInteger = type == asdtUIntegerT || type == asdtIntegerT;
    auto& values = app_SDT.SingleValueRange;
    if (isNamedAnyCase(XmlSVR, "singlevalue")) {
        if (type == asdtBooleanT) {
            auto& value =
                std::get<TBooleanValueT>(values.emplace_back(std::in_place_type<TBooleanValueT>));
            value.Value = isTrue(XmlSVR, "value");
            value.Name = m_texts.childTextId(XmlSVR, "Name");
        } else if (isInteger) {
            auto& value = std::get<TIntegerValueRangeT>(
                values.emplace_back(std::in_place_type<TIntegerValueRangeT>));
            value.ValueType = true;
            value.Value = wholeNumberOr(XmlSVR, "value", 0);
            value.Name = m_texts.childTextId(XmlSVR, "Name");
        } else if (type == asdtFloat32T) {
            auto& value = std::get<TFloat32ValueRangeT>(
                values.emplace_back(std::in_place_type<TFloat32ValueRangeT>));
            value.ValueType = true;
            value.Value = floatOr(XmlSVR, "value", 0);
            value.Name = m_texts.childTextId(XmlSVR, "Name");
        }
    } else if (isNamedAnyCase(XmlSVR, "valuerange")) {
        if (isInteger) {
            const auto [lower, upper] = attributeValues(XmlSVR, {"lowerValue", "upperValue"});
            auto& value = std::get<TIntegerValueRangeT>(
                values.emplace_back(std::in_place_type<TIntegerValueRangeT>));
            // Bounds are read as 64-bit whole numbers, and a missing or unreadable bound becomes
            // 0.
            value.LowerValue = valueWholeNumber64(lower).value_or(0);
            value.UpperValue = valueWholeNumber64(upper).value_or(0);
            value.Name = m_texts.childTextId(XmlSVR, "Name");
        } else if (type == asdtFloat32T) {
            const auto [lower, upper] = attributeValues(XmlSVR, {"lowerValue", "upperValue"});
            auto& value = std::get<TFloat32ValueRangeT>(
                values.emplace_back(std::in_place_type<TFloat32ValueRangeT>));
            value.LowerValue = valueFloatOr(lower, 0);
            value.UpperValue = valueFloatOr(upper, 0);
            value.Name = m_texts.childTextId(XmlSVR, "Name");
        }
    }
}
