/*
 * Parses IODD bytes in place with pugixml and finds the elements whose name depends on the profile
 * revision. parseDevice adds a root check on top of parse, and revisionOf reads the header's
 * ProfileRevision text. The name and description helpers fall back to the 1.0.1 element only when
 * the 1.1 element is absent and the revision is not prPR11. The document's strings point into the
 * caller's bytes, so those bytes must outlive it.
 */
#include "iodd/IoddDocument.h"

#include "common/KtError.h"
#include "common/ShownText.h"
#include "common/Xml.h"
#include "iodd/IoddXml.h"
#include "iodd/TIODD.h"

#include <cstring>

using namespace IoddXml;

namespace IoddDocument {

void parse(pugi::xml_document& document, QByteArray& bytes, const QString& origin)
{
    // load_buffer_inplace writes into the buffer and keeps pointers into it, which is why bytes is
    // taken by non-const reference.
    const pugi::xml_parse_result result =
        document.load_buffer_inplace(bytes.data(), std::size_t(bytes.size()), pugi::parse_default);
    if (!result) {
        throw KtError(QStringLiteral("The file \"%1\" is not well-formed XML: %2 at byte %3")
                          .arg(ShownText::path(origin), QString::fromUtf8(result.description()))
                          .arg(result.offset));
    }
}

pugi::xml_node parseDevice(pugi::xml_document& document, QByteArray& bytes, const QString& origin)
{
    parse(document, bytes, origin);
    const pugi::xml_node root = Xml::firstElement(document);
    if (!isNamed(root, "IODevice")) {
        throw KtError(QStringLiteral("The file \"%1\" is not an IODD device description: its root "
                                     "element is <%2>, not <IODevice>.")
                          .arg(ShownText::path(origin), QString::fromUtf8(root.name())));
    }
    return root;
}

TProfileRevision revisionOf(pugi::xml_node root)
{
    const pugi::xml_node revision = child(child(root, "ProfileHeader"), "ProfileRevision");
    // Only the exact text "1.1" gives prPR11; "1.00", "1.1 " with a trailing space, or an empty
    // value all give prPR10.
    return std::strcmp(revision.child_value(), "1.1") == 0 ? prPR11 : prPR10;
}

pugi::xml_node variantName(pugi::xml_node variant, TProfileRevision revision)
{
    const pugi::xml_node name = child(variant, "Name");
    // For example, a 1.0.1 variant without Name yields its ProductName node, while a 1.1 variant
    // without Name yields the null node.
    return name || revision == prPR11 ? name : child(variant, "ProductName");
}

pugi::xml_node variantDescription(pugi::xml_node variant, TProfileRevision revision)
{
    const pugi::xml_node description = child(variant, "Description");
    return description || revision == prPR11 ? description : child(variant, "ProductText");
}

pugi::xml_node deviceName(pugi::xml_node identity, TProfileRevision revision)
{
    const pugi::xml_node name = child(identity, "DeviceName");
    if (name || revision == prPR11)
        return name;
    // Only the first DeviceVariant is consulted, so later variants never name the device.
    return variantName(child(child(identity, "DeviceVariantCollection"), "DeviceVariant"),
                       revision);
}

const QString& standardDefinitionsName(TProfileRevision revision)
{
    return revision == prPR11 ? TIODD::StandardDefinitions11 : TIODD::StandardDefinitions101;
}

} // namespace IoddDocument
