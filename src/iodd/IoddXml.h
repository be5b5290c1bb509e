#pragma once

#include "common/Xml.h"

#include <QString>
#include <QtGlobal>

#include <pugixml.hpp>

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

// The IODD reader's way with pugixml: names are compared on the raw UTF-8 of the tree without
// making a QString of every node, and namespaced attributes are found by the namespace their
// prefix is bound to, whatever the prefix.
namespace IoddXml {

// The element name without its prefix: an IODD may bind its own namespace to a prefix.
const char* localName(pugi::xml_node node);

bool isNamed(pugi::xml_node node, const char* name);
// `lowerName` is all lower case; letter case of the node's name is ignored (a-z only).
bool isNamedAnyCase(pugi::xml_node node, const char* lowerName);

// The first child element of that local name (exact comparison); null when absent.
pugi::xml_node child(pugi::xml_node parent, const char* name);

// The attribute of that name without namespace; null when missing.
pugi::xml_attribute attribute(pugi::xml_node node, const char* name);

// Several attributes of one element found in a single walk over its attributes: an element's
// values are read together, and looking each up on its own walks the list again every time.
// values[i] is the raw UTF-8 text of the first attribute named names[i], null when missing.
void attributeValues(pugi::xml_node node, const char* const* names, const char** values,
                     std::size_t count);
template <std::size_t N>
std::array<const char*, N> attributeValues(pugi::xml_node node, const char* const (&names)[N])
{
    std::array<const char*, N> values{};
    attributeValues(node, names, values.data(), N);
    return values;
}

using Xml::elementCount;
using Xml::forEachElement;

// Likewise the first child element of each local name (exact comparison), null when absent.
void childElements(pugi::xml_node parent, const char* const* names, pugi::xml_node* found,
                   std::size_t count);
template <std::size_t N>
std::array<pugi::xml_node, N> childElements(pugi::xml_node parent, const char* const (&names)[N])
{
    std::array<pugi::xml_node, N> found{};
    childElements(parent, names, found.data(), N);
    return found;
}

// Conversions of a raw value as attributeValues gives it (null: the attribute is missing), with
// the same rules as the functions below that look the attribute up themselves.
inline QString valueText(const char* value)
{
    return value ? QString::fromUtf8(value) : QString();
}
inline QString valueTextOr(const char* value, const QString& fallback)
{
    return value ? QString::fromUtf8(value) : fallback;
}
bool valueIsTrue(const char* value);
std::optional<qint64> valueWholeNumber64(const char* value);
std::optional<int> valueWholeNumber(const char* value);
int valueWholeNumberOr(const char* value, int fallback);
float valueFloatOr(const char* value, float fallback);
// Attribute without namespace as text: "" when missing.
QString text(pugi::xml_node node, const char* attribute);
// The text of attribute `name` when present, else `fallback`.
QString textOr(pugi::xml_node node, const char* attribute, const QString& fallback);
// The textId of the child element `childName`; "" when either is missing.
QString childTextId(pugi::xml_node parent, const char* childName);
// "true" exactly; any other text and a missing attribute mean false.
bool isTrue(pugi::xml_node node, const char* attribute);

// Decimal whole numbers with an optional sign; blanks and control characters around them are
// ignored. Nothing when missing, not a number or out of range.
std::optional<qint64> wholeNumber64(pugi::xml_node node, const char* attribute);
std::optional<int> wholeNumber(pugi::xml_node node, const char* attribute);
int wholeNumberOr(pugi::xml_node node, const char* attribute, int fallback);
float floatOr(pugi::xml_node node, const char* attribute, float fallback);

std::optional<qint64> parseWholeNumber(const char* text);

// Whether the prefix of the XML Schema instance namespace is bound, remembered for the elements
// looked at: every data type asks, and without it each walked all its ancestors again. One
// serves one parsed document.
class InstanceScopes final {
public:
    // Whether `prefix` is bound to the XML Schema instance namespace where `node` stands.
    bool bound(pugi::xml_node node, std::string_view prefix);

private:
    struct Known {
        pugi::xml_node_struct* node = nullptr;
        bool bound = false;
    };
    bool boundOwn(pugi::xml_node node);
    static constexpr std::string_view m_prefix = "xsi";
    std::array<Known, 256> m_known{};
};

// The type attribute in the XML Schema instance namespace, and the lang attribute in the XML
// namespace; null when the element has none.
pugi::xml_attribute xsiType(pugi::xml_node node);
pugi::xml_attribute xsiType(pugi::xml_node node, InstanceScopes& scopes);
pugi::xml_attribute xmlLang(pugi::xml_node node);

// Equal values of one document made into one shared string: ids and text ids recur throughout an
// IODD (every menu entry names a variable, every text's id was read as a name before), and a
// string shared costs a reference count where one of its own costs an allocation, a conversion
// and a release. The values are keyed by the raw text of the tree: a pool serves one parsed
// document and is cleared before the next.
class TextPool final {
public:
    // As valueText, the same string data for the same text.
    QString text(const char* value);
    // As IoddXml::text and IoddXml::childTextId, through the pool.
    QString text(pugi::xml_node node, const char* attribute);
    QString childTextId(pugi::xml_node parent, const char* childName);
    void clear();

private:
    struct Slot {
        std::uint32_t hash = 0;
        std::uint32_t entry = 0; // index + 1 in m_entries; 0: a free slot
    };
    struct Entry {
        const char* key; // into the document
        std::size_t size;
        std::uint32_t hash;
        QString value;
    };
    void grow();

    // Open addressing over small slots, a power of two of them; the strings stay in m_entries.
    std::vector<Slot> m_slots;
    std::vector<Entry> m_entries;
};

// Blanks and control characters (up to U+0020) cut at both ends, compared ignoring the case of
// a-z with `lowerName`.
bool trimmedEqualsAnyCase(const char* text, const char* lowerName);

} // namespace IoddXml
