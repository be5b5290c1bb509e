/*
 * Implements the pugixml helpers the IODD reader uses: element and attribute names are matched on
 * the tree's raw UTF-8 with inline byte comparisons, and namespaced attributes (xsi:type,
 * xml:lang) are found by the namespace their prefix is bound to, searched from the element up
 * through its ancestors. Whole numbers and floats are parsed from attribute text with trimming and
 * range checks, whatever the locale. InstanceScopes remembers per element whether the xsi prefix
 * is bound. TextPool interns texts in an open-addressing table keyed by pointers into the tree.
 * Both must therefore serve one parsed document, and a TextPool must be cleared before the next
 * one.
 */
#include "iodd/IoddXml.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string_view>

namespace IoddXml {

namespace {
constexpr std::string_view xsiNamespace = "http://www.w3.org/2001/XMLSchema-instance";
constexpr std::string_view xmlNamespace = "http://www.w3.org/XML/1998/namespace";

bool isBlank(char c)
{
    // Every byte up to the space counts as blank, control characters included; UTF-8 lead and
    // continuation bytes are 0x80 or above after the cast, so they are never trimmed.
    return static_cast<unsigned char>(c) <= 0x20;
}

char asciiLower(char c)
{
    // Only ASCII A-Z is folded; any other byte is compared as it stands.
    return (c >= 'A' && c <= 'Z') ? char(c + 32) : c;
}

// Inline comparisons: the reader compares names millions of times on a large catalog, and most
// comparisons fail on the first character.
bool sameText(const char* a, const char* b)
{
    // Stops at the first differing byte or at the end of `a`; the final test is true only when
    // both strings ended together, so "type" does not match "types".
    while (*a && *a == *b) {
        ++a;
        ++b;
    }
    return *a == *b;
}

// What follows `prefix` in `text`, or null when `text` does not start with it.
const char* startsWith(const char* text, const char* prefix)
{
    // A `text` shorter than `prefix` ends with its zero byte, which differs from the prefix byte
    // there, so the loop never reads past its end.
    for (; *prefix; ++text, ++prefix) {
        if (*text != *prefix)
            return nullptr;
    }
    // For "xmlns:xsi" and the prefix "xmlns:" this points at "xsi".
    return text;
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

// Whether `prefix` is bound to `uri` where `node` stands: the nearest declaration wins. Names are
// compared without measuring each first: most attributes are rejected on their first bytes.
bool prefixBoundTo(pugi::xml_node node, std::string_view prefix, std::string_view uri)
{
    // Only element ancestors are walked, so the search ends at the document node. The first
    // element that declares the prefix decides even when it binds another uri, so an inner
    // redeclaration hides an outer one.
    for (; node && node.type() == pugi::node_element; node = node.parent()) {
        for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute()) {
            const char* declared = startsWith(a.name(), "xmlns:");
            if (declared && std::string_view(declared) == prefix)
                return a.value() == uri;
        }
    }
    // A prefix declared nowhere up the tree is unbound.
    return false;
}

// The attribute `local` whose prefix is bound to `uri`; `builtinPrefix` is bound to it without
// a declaration (the xml prefix).
pugi::xml_attribute namespacedAttribute(pugi::xml_node node, const char* local,
                                        std::string_view uri, std::string_view builtinPrefix)
{
    for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute()) {
        const char* name = a.name();
        // With the last colon taken, `local` is what follows it; a name with no colon, or one
        // starting with a colon, has no prefix and is skipped.
        const char* colon = std::strrchr(name, ':');
        if (!colon || colon == name || !sameText(colon + 1, local))
            continue;
        const std::string_view prefix(name, std::size_t(colon - name));
        // Declarations such as xmlns:type are namespace bindings, not attributes in a namespace.
        if (prefix == "xmlns")
            continue;
        // For xsi the builtin prefix is empty and `prefix` never is here, because the colon is not
        // the first byte; only a declared binding can match then.
        if (prefix == builtinPrefix || prefixBoundTo(node, prefix, uri))
            return a;
    }
    return {};
}
} // namespace

const char* localName(pugi::xml_node node)
{
    const char* name = node.name();
    // The first colon splits the name; a name without a colon is returned whole.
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
    // The whole name is compared, prefix included, so "xsi:type" is not found under "type".
    for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute()) {
        if (sameText(a.name(), name))
            return a;
    }
    return {};
}

void attributeValues(pugi::xml_node node, const char* const* names, const char** values,
                     std::size_t count)
{
    // `missing` counts the names not yet found, so the walk ends as soon as each has a value.
    // Entries of `values` must start null, as the template makes them; when an attribute name
    // repeats, the first occurrence wins.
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
    // The same scheme as attributeValues, applied to the local names of child elements and
    // skipping text, comment and other nodes.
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
    // A missing attribute gives a null QString.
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
    // The comparison is exact: " true" and "True" read as false.
    return sameText(IoddXml::attribute(node, attribute).value(), "true");
}

bool valueIsTrue(const char* value)
{
    return value && sameText(value, "true");
}

std::optional<qint64> parseWholeNumber(const char* text)
{
    // Example: " -42\t" trims to "-42"; the sign is taken off, the magnitude becomes 42, and -42
    // is returned.
    std::string_view view = trimmed(text);
    bool negative = false;
    if (!view.empty() && (view.front() == '+' || view.front() == '-')) {
        negative = view.front() == '-';
        view.remove_prefix(1);
    }
    // A lone sign, or text that is all blanks, gives nothing.
    if (view.empty())
        return std::nullopt;
    // Magnitude as unsigned so that the most negative value reads too.
    quint64 magnitude = 0;
    for (const char c : view) {
        if (c < '0' || c > '9')
            return std::nullopt;
        // The bound keeps magnitude * 10 + 9 within quint64. It rejects only values far beyond the
        // qint64 range, which are refused later in any case.
        if (magnitude > (std::numeric_limits<quint64>::max() - 9) / 10)
            return std::nullopt;
        magnitude = magnitude * 10 + quint64(c - '0');
    }
    constexpr quint64 maxPositive = quint64(std::numeric_limits<qint64>::max());
    if (negative) {
        // "-9223372036854775808" has the magnitude maxPositive + 1. It is returned as the minimum
        // directly, because negating it as a qint64 would overflow.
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
    // A number that reads as qint64 but does not fit an int gives nothing, like unreadable text.
    if (!value || *value < std::numeric_limits<int>::min() ||
        *value > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(*value);
}

int valueWholeNumberOr(const char* value, int fallback)
{
    // A present but unreadable or out-of-range value also yields the fallback.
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
    // There is no builtin prefix here: xsi counts only when declared on the element or an
    // ancestor.
    return namespacedAttribute(node, "type", xsiNamespace, {});
}

bool InstanceScopes::bound(pugi::xml_node node, std::string_view prefix)
{
    // Only the usual prefix is remembered; any other is looked up as it stands.
    if (prefix != m_prefix)
        return prefixBoundTo(node, prefix, xsiNamespace);
    return boundOwn(node);
}

bool InstanceScopes::boundOwn(pugi::xml_node node)
{
    if (!node || node.type() != pugi::node_element)
        return false;
    pugi::xml_node_struct* const key = node.internal_object();
    // A direct-mapped cache of 256 entries keyed by the node's address. A colliding node simply
    // overwrites the entry, and an address reused by another document could match a stale entry,
    // which is why one instance serves one document.
    Known& known = m_known[(reinterpret_cast<std::uintptr_t>(key) >> 4) % m_known.size()];
    if (known.node == key)
        return known.bound;
    bool bound = false;
    bool declared = false;
    for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute()) {
        const char* name = startsWith(a.name(), "xmlns:");
        if (name && std::string_view(name) == m_prefix) {
            declared = true;
            // A declaration that binds xsi to another namespace makes it unbound here and ends the
            // search, as in prefixBoundTo.
            bound = a.value() == xsiNamespace;
            break;
        }
    }
    if (!declared)
        bound = boundOwn(node.parent());
    // Looked up again: the parent's entry may have taken this one's place.
    m_known[(reinterpret_cast<std::uintptr_t>(key) >> 4) % m_known.size()] = Known{key, bound};
    return bound;
}

pugi::xml_attribute xsiType(pugi::xml_node node, InstanceScopes& scopes)
{
    // The same walk as namespacedAttribute, with the binding answered through `scopes`.
    for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute()) {
        const char* name = a.name();
        const char* colon = std::strrchr(name, ':');
        if (!colon || colon == name || !sameText(colon + 1, "type"))
            continue;
        const std::string_view prefix(name, std::size_t(colon - name));
        if (prefix == "xmlns")
            continue;
        if (scopes.bound(node, prefix))
            return a;
    }
    return {};
}

pugi::xml_attribute xmlLang(pugi::xml_node node)
{
    // The xml prefix counts without any declaration; another prefix declared for the XML namespace
    // matches too.
    return namespacedAttribute(node, "lang", xmlNamespace, "xml");
}

namespace {
std::uint64_t load8(const char* bytes)
{
    std::uint64_t word = 0;
    // memcpy reads an unaligned word without breaking aliasing rules. The value depends on the
    // machine's byte order, which is harmless because hashes only live within one pool.
    std::memcpy(&word, bytes, sizeof word);
    return word;
}

std::uint32_t load4(const char* bytes)
{
    std::uint32_t word = 0;
    std::memcpy(&word, bytes, sizeof word);
    return word;
}

// Ids of one file share long prefixes ("TI_", "V_") and differ anywhere after: every byte takes
// part, and the result is mixed so that its low bits, which pick the slot, depend on all.
std::uint32_t poolHash(const char* text, std::size_t size)
{
    // Mixing in the size separates texts that differ only in length.
    std::uint64_t h = 0x9E3779B97F4A7C15ull ^ size;
    std::size_t i = 0;
    for (; i + 8 <= size; i += 8)
        h = (h ^ load8(text + i)) * 0xFF51AFD7ED558CCDull;
    if (i < size) {
        // The tail is read with whole loads, some overlapping what was hashed: copying its few
        // bytes into a word stalls on the store of each byte.
        std::uint64_t tail = 0;
        if (size >= 8) {
            tail = load8(text + size - 8);
        } else if (size >= 4) {
            // From 4 to 7 bytes, the first four and the last four are read, overlapping when fewer
            // than eight; with size 5 that is bytes 0-3 and 1-4.
            tail = std::uint64_t(load4(text)) << 32 | load4(text + size - 4);
        } else {
            // From 1 to 3 bytes, the first, middle and last bytes are used, one byte three times
            // for size 1. An empty text has no tail and is hashed from the seed alone.
            tail = std::uint64_t(static_cast<unsigned char>(text[0])) << 16 |
                   std::uint64_t(static_cast<unsigned char>(text[size / 2])) << 8 |
                   static_cast<unsigned char>(text[size - 1]);
        }
        h = (h ^ tail) * 0xC4CEB9FE1A85EC53ull;
    }
    // The final mixing brings the high bits down into the low 32 that are returned and masked into
    // a slot.
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDull;
    h ^= h >> 29;
    return std::uint32_t(h);
}
} // namespace

QString TextPool::text(const char* value)
{
    // Null stays a null QString and is not pooled.
    if (!value)
        return QString();
    const std::size_t size = std::strlen(value);
    // Below a third of the slots free, probes get long.
    if ((m_entries.size() + 1) * 3 > m_slots.size() * 2)
        grow();
    const std::uint32_t hash = poolHash(value, size);
    const std::size_t mask = m_slots.size() - 1;
    // Linear probing. It always reaches a free slot because the load check above keeps a third of
    // the slots empty.
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        Slot& slot = m_slots[i];
        if (!slot.entry) {
            slot = Slot{hash, std::uint32_t(m_entries.size() + 1)};
            // The key points into the document's text and is not copied, so it is valid only while
            // that document lives. The QString returned shares its data with the stored one.
            return m_entries
                .emplace_back(Entry{value, size, hash, QString::fromUtf8(value, qsizetype(size))})
                .value;
        }
        // Different hashes skip the memcmp; most mismatches end here.
        if (slot.hash != hash)
            continue;
        const Entry& entry = m_entries[slot.entry - 1];
        if (entry.size == size && std::memcmp(entry.key, value, size) == 0)
            return entry.value;
    }
}

QString TextPool::text(pugi::xml_node node, const char* attribute)
{
    const pugi::xml_attribute a = IoddXml::attribute(node, attribute);
    return text(a ? a.value() : nullptr);
}

QString TextPool::childTextId(pugi::xml_node parent, const char* childName)
{
    return text(child(parent, childName), "textId");
}

void TextPool::clear()
{
    // With no slots left, the next text() call grows the table back to 1024.
    m_slots.clear();
    m_entries.clear();
}

void TextPool::grow()
{
    // Always a power of two, at least 1024, so `size - 1` works as the probe mask.
    const std::size_t size = std::max<std::size_t>(1024, m_slots.size() * 2);
    m_slots.assign(size, Slot{});
    // size / 3 * 2 equals the entry count at which the next grow happens (682 for 1024), so
    // emplace_back does not reallocate m_entries between grows.
    m_entries.reserve(size / 3 * 2);
    const std::size_t mask = size - 1;
    // Entries are reinserted in index order from their stored hashes; no text is hashed again.
    for (std::size_t index = 0; index < m_entries.size(); ++index) {
        std::size_t i = m_entries[index].hash & mask;
        while (m_slots[i].entry)
            i = (i + 1) & mask;
        m_slots[i] = Slot{m_entries[index].hash, std::uint32_t(index + 1)};
    }
}

bool trimmedEqualsAnyCase(const char* text, const char* lowerName)
{
    // Example: " True\n" trims to "True" and equals "true".
    return equalsAnyCase(trimmed(text), lowerName);
}

} // namespace IoddXml
