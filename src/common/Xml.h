#pragma once

#include <QString>

#include <pugixml.hpp>

#include <array>
#include <cstddef>

// The tool's way with XML: readers take the first element as the root whatever its name, find
// children by exact name and read each value on its own; writers save through SafeFile.
namespace Xml {

// Parses the file; throws KtError when it cannot be read or is not well-formed XML.
// Blank-only element texts are kept: a value of " " is a value.
void load(pugi::xml_document& document, const QString& path);
void loadBuffer(pugi::xml_document& document, const QByteArray& bytes, const QString& origin);

// The document's first element; a declaration, comment or processing instruction before it is
// skipped. Null when the document holds no element.
pugi::xml_node firstElement(const pugi::xml_document& document);

// The text of the child element `name`, or `fallback` when the child is missing.
QString childText(pugi::xml_node parent, const char* name, const QString& fallback = {});

// Calls visit(element) for each child element, in document order.
template <typename Visit> void forEachElement(pugi::xml_node parent, Visit visit)
{
    for (pugi::xml_node node = parent.first_child(); node; node = node.next_sibling()) {
        if (node.type() == pugi::node_element)
            visit(node);
    }
}

// The number of child elements: lists are sized once instead of growing step by step, each
// step moving what was read so far.
inline std::size_t elementCount(pugi::xml_node parent)
{
    std::size_t count = 0;
    for (pugi::xml_node node = parent.first_child(); node; node = node.next_sibling())
        count += node.type() == pugi::node_element;
    return count;
}

// Adds <name>text</name> to parent.
pugi::xml_node appendTextElement(pugi::xml_node parent, const char* name, const QString& text);

// Adds, after the root, the comment "SW_VERSION = <version>" that each configuration file carries.
void appendVersionComment(pugi::xml_document& document, const QString& version);

// The values of one element's attributes in the order of `names`, null where one is missing,
// read in one pass over the attributes. The search starts after the previous match: a file the
// tool wrote lists them in that order, so each name is usually found at the first try.
template <std::size_t N> class RecordAttributes final {
public:
    explicit constexpr RecordAttributes(const std::array<const char*, N>& names)
        : m_names(names)
    {}

    std::array<const char*, N> read(pugi::xml_node node) const
    {
        std::array<const char*, N> values{};
        std::size_t cursor = 0;
        for (pugi::xml_attribute found = node.first_attribute(); found;
             found = found.next_attribute()) {
            const char* name = found.name();
            for (std::size_t tried = 0, i = cursor; tried < N;
                 ++tried, i = i + 1 == N ? 0 : i + 1) {
                if (sameName(m_names[i], name)) {
                    // The first of two equal names counts, as a lookup by name finds it.
                    if (!values[i])
                        values[i] = found.value();
                    cursor = i + 1 == N ? 0 : i + 1;
                    break;
                }
            }
        }
        return values;
    }

private:
    // Inline: called for every attribute of every record, where a library call costs more than
    // the comparison of these short names.
    static constexpr bool sameName(const char* a, const char* b)
    {
        while (*a && *a == *b) {
            ++a;
            ++b;
        }
        return *a == *b;
    }

    std::array<const char*, N> m_names;
};

enum class Declaration { Write, Omit };
// TwoBlanks: one element a line, indented by two blanks. None: the whole document as it stands,
// without line breaks or indentation, for files whose layout says so.
enum class Indentation { TwoBlanks, None };

// Writes the document in UTF-8 to path through SafeFile; throws KtError on failure, the old file
// staying whole.
void save(const pugi::xml_document& document, const QString& path, Declaration declaration,
          Indentation indentation = Indentation::TwoBlanks);

// The bytes save() writes, for a caller that compares them with a file before replacing it.
QByteArray bytes(const pugi::xml_document& document, Declaration declaration,
                 Indentation indentation = Indentation::TwoBlanks);

} // namespace Xml
