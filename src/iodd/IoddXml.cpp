#include "iodd/IoddXml.h"

#include <charconv>
#include <cstring>
#include <limits>
#include <string_view>

namespace IoddXml {

namespace {
constexpr std::string_view xsiNamespace = "http://www.w3.org/2001/XMLSchema-instance";
constexpr std::string_view xmlNamespace = "http://www.w3.org/XML/1998/namespace";

bool isBlank(char c)
{
    return static_cast<unsigned char>(c) <= 0x20;
}

char asciiLower(char c)
{
    return (c >= 'A' && c <= 'Z') ? char(c + 32) : c;
}

// Inline comparisons: the reader compares names millions of times on a large catalog, and most
// comparisons fail on the first character.
bool sameText(const char* a, const char* b)
{
    while (*a && *a == *b) {
        ++a;
        ++b;
    }
    return *a == *b;
}

std::string_view trimmed(const char* text)
{
    std::string_view view(text);
    while (!view.empty() && isBlank(view.front()))
        view.remove_prefix(1);
    while (!view.empty() && isBlank(view.back()))
        view.remove_suffix(1);
    return view;
}

bool equalsAnyCase(std::string_view text, const char* lowerName)
{
    const std::string_view lower(lowerName);
    if (text.size() != lower.size())
        return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (asciiLower(text[i]) != lower[i])
            return false;
    }
    return true;
}

// Whether `prefix` is bound to `uri` where `node` stands: the nearest declaration wins.
bool prefixBoundTo(pugi::xml_node node, std::string_view prefix, std::string_view uri)
{
    for (; node && node.type() == pugi::node_element; node = node.parent()) {
        for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute()) {
            const std::string_view name(a.name());
            if (name.size() == prefix.size() + 6 && name.starts_with("xmlns:") &&
                name.substr(6) == prefix)
                return a.value() == uri;
        }
    }
    return false;
}

// The attribute `local` whose prefix is bound to `uri`; `builtinPrefix` is bound to it without
// a declaration (the xml prefix).
pugi::xml_attribute namespacedAttribute(pugi::xml_node node, std::string_view local,
                                        std::string_view uri, std::string_view builtinPrefix)
{
    for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute()) {
        const std::string_view name(a.name());
        if (name.size() <= local.size() + 1 || !name.ends_with(local) ||
            name[name.size() - local.size() - 1] != ':')
            continue;
        const std::string_view prefix = name.substr(0, name.size() - local.size() - 1);
        if (prefix == "xmlns")
            continue;
        if (prefix == builtinPrefix || prefixBoundTo(node, prefix, uri))
            return a;
    }
    return {};
}
} // namespace

const char* localName(pugi::xml_node node)
{
    const char* name = node.name();
    for (const char* c = name; *c; ++c) {
        if (*c == ':')
            return c + 1;
    }
    return name;
}

bool isNamed(pugi::xml_node node, const char* name)
{
    return node.type() == pugi::node_element && sameText(localName(node), name);
}

pugi::xml_attribute attribute(pugi::xml_node node, const char* name)
{
    for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute()) {
        if (sameText(a.name(), name))
            return a;
    }
    return {};
}

void attributeValues(pugi::xml_node node, const char* const* names, const char** values,
                     std::size_t count)
{
    std::size_t missing = count;
    for (pugi::xml_attribute a = node.first_attribute(); a && missing; a = a.next_attribute()) {
        const char* name = a.name();
        for (std::size_t i = 0; i < count; ++i) {
            if (!values[i] && sameText(name, names[i])) {
                values[i] = a.value();
                --missing;
                break;
            }
        }
    }
}

void childElements(pugi::xml_node parent, const char* const* names, pugi::xml_node* found,
                   std::size_t count)
{
    std::size_t missing = count;
    for (pugi::xml_node node = parent.first_child(); node && missing; node = node.next_sibling()) {
        if (node.type() != pugi::node_element)
            continue;
        const char* name = localName(node);
        for (std::size_t i = 0; i < count; ++i) {
            if (!found[i] && sameText(name, names[i])) {
                found[i] = node;
                --missing;
                break;
            }
        }
    }
}

bool isNamedAnyCase(pugi::xml_node node, const char* lowerName)
{
    return node.type() == pugi::node_element && equalsAnyCase(localName(node), lowerName);
}

pugi::xml_node child(pugi::xml_node parent, const char* name)
{
    for (pugi::xml_node node = parent.first_child(); node; node = node.next_sibling()) {
        if (isNamed(node, name))
            return node;
    }
    return {};
}

QString text(pugi::xml_node node, const char* attribute)
{
    const pugi::xml_attribute a = IoddXml::attribute(node, attribute);
    return valueText(a ? a.value() : nullptr);
}

QString textOr(pugi::xml_node node, const char* attribute, const QString& fallback)
{
    const pugi::xml_attribute a = IoddXml::attribute(node, attribute);
    return valueTextOr(a ? a.value() : nullptr, fallback);
}

QString childTextId(pugi::xml_node parent, const char* childName)
{
    return text(child(parent, childName), "textId");
}

bool isTrue(pugi::xml_node node, const char* attribute)
{
    return sameText(IoddXml::attribute(node, attribute).value(), "true");
}

bool valueIsTrue(const char* value)
{
    return value && sameText(value, "true");
}

std::optional<qint64> parseWholeNumber(const char* text)
{
    std::string_view view = trimmed(text);
    bool negative = false;
    if (!view.empty() && (view.front() == '+' || view.front() == '-')) {
        negative = view.front() == '-';
        view.remove_prefix(1);
    }
    if (view.empty())
        return std::nullopt;
    // Magnitude as unsigned so that the most negative value reads too.
    quint64 magnitude = 0;
    for (const char c : view) {
        if (c < '0' || c > '9')
            return std::nullopt;
        if (magnitude > (std::numeric_limits<quint64>::max() - 9) / 10)
            return std::nullopt;
        magnitude = magnitude * 10 + quint64(c - '0');
    }
    constexpr quint64 maxPositive = quint64(std::numeric_limits<qint64>::max());
    if (negative) {
        if (magnitude > maxPositive + 1)
            return std::nullopt;
        return magnitude == maxPositive + 1 ? std::numeric_limits<qint64>::min()
                                            : -qint64(magnitude);
    }
    if (magnitude > maxPositive)
        return std::nullopt;
    return qint64(magnitude);
}

std::optional<qint64> valueWholeNumber64(const char* value)
{
    if (!value)
        return std::nullopt;
    return parseWholeNumber(value);
}

std::optional<int> valueWholeNumber(const char* raw)
{
    const std::optional<qint64> value = valueWholeNumber64(raw);
    if (!value || *value < std::numeric_limits<int>::min() ||
        *value > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(*value);
}

int valueWholeNumberOr(const char* value, int fallback)
{
    return valueWholeNumber(value).value_or(fallback);
}

namespace {
const char* valueOf(pugi::xml_node node, const char* attribute)
{
    const pugi::xml_attribute a = IoddXml::attribute(node, attribute);
    return a ? a.value() : nullptr;
}
} // namespace

std::optional<qint64> wholeNumber64(pugi::xml_node node, const char* attribute)
{
    return valueWholeNumber64(valueOf(node, attribute));
}

std::optional<int> wholeNumber(pugi::xml_node node, const char* attribute)
{
    return valueWholeNumber(valueOf(node, attribute));
}

int wholeNumberOr(pugi::xml_node node, const char* attribute, int fallback)
{
    return valueWholeNumberOr(valueOf(node, attribute), fallback);
}

float floatOr(pugi::xml_node node, const char* attribute, float fallback)
{
    return valueFloatOr(valueOf(node, attribute), fallback);
}

float valueFloatOr(const char* raw, float fallback)
{
    if (!raw)
        return fallback;
    std::string_view view = trimmed(raw);
    // from_chars reads the C notation under every locale but takes no plus sign.
    if (!view.empty() && view.front() == '+')
        view.remove_prefix(1);
    float value = 0;
    const auto [end, error] = std::from_chars(view.data(), view.data() + view.size(), value);
    if (error != std::errc() || end != view.data() + view.size())
        return fallback;
    return value;
}

pugi::xml_attribute xsiType(pugi::xml_node node)
{
    return namespacedAttribute(node, "type", xsiNamespace, {});
}

pugi::xml_attribute xmlLang(pugi::xml_node node)
{
    return namespacedAttribute(node, "lang", xmlNamespace, "xml");
}

bool trimmedEqualsAnyCase(const char* text, const char* lowerName)
{
    return equalsAnyCase(trimmed(text), lowerName);
}

} // namespace IoddXml
