#include "iolink/PortLayout.h"

#include "common/KtError.h"
#include "common/Xml.h"
#include "parameters/ParameterKeys.h"

#include <QFileInfo>

#include <array>

PortLayout PortLayout::fromVariantCode(const QString& IOLink_SelectDevice)
{
    // {class A, class B} by position in the variant list.
    static constexpr std::array<std::array<int, 2>, 10> counts = {
        {{4, 0}, {2, 0}, {2, 2}, {0, 2}, {0, 4}, {4, 4}, {8, 0}, {6, 0}, {2, 4}, {4, 2}}};
    const qsizetype position = ParameterKeys::variantCodes().indexOf(IOLink_SelectDevice);
    if (position < 0 || position >= qsizetype(counts.size()))
        return {};
    const auto& [a, b] = counts[std::size_t(position)];
    return {a, b, a + b};
}

PortLayout PortLayout::fromParGen(const QString& parGenPath)
{
    // The element's own text, not the parameter window's reading of it: that one turns an
    // unknown code into the first variant, which has four ports and would hide channels 5 to 8.
    if (!QFileInfo(parGenPath).isFile())
        return {};
    pugi::xml_document document;
    try {
        Xml::load(document, parGenPath);
    } catch (const KtError&) {
        return {};
    }
    return fromParGenRoot(Xml::firstElement(document));
}

PortLayout PortLayout::fromParGenRoot(pugi::xml_node root)
{
    const char* name = ParameterKeys::info(ParameterKey::IOLink_SelectDevice).name;
    return fromVariantCode(Xml::childText(root, name));
}
