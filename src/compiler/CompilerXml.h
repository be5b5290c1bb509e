#pragma once

#include <pugixml.hpp>

#include <string_view>

// The compiler reads values straight from the parsed UTF-8: a missing attribute or element is
// told apart from an empty one, because some fields default differently for the two.
namespace CompilerXml {

// A value as Xml::RecordAttributes gives it: null, a missing attribute, reads as "".
inline std::string_view view(const char* text)
{
    return text ? std::string_view(text) : std::string_view();
}

inline std::string_view attribute(pugi::xml_node node, const char* name)
{
    return view(node.attribute(name).value());
}

// The element text of the child `name`, "" when the child is missing.
inline std::string_view childText(pugi::xml_node parent, const char* name)
{
    return view(parent.child(name).child_value());
}

inline bool hasChild(pugi::xml_node parent, const char* name)
{
    return bool(parent.child(name));
}

} // namespace CompilerXml
