/*
 * Derives the converter's port layout from the chosen variant: a ParGen.xml path is checked and
 * read, its variant code is turned into a position in the variant list, and that position is
 * looked up in a table of class A and class B counts. Any failure along the way gives the
 * default-constructed layout.
 */
#include "iolink/PortLayout.h"

#include "common/KtError.h"
#include "parameters/ParGenFile.h"
#include "parameters/ParameterKeys.h"

#include <QFileInfo>

#include <array>

PortLayout PortLayout::fromVariantPosition(int position)
{
    // {class A, class B} by position in the variant list.
    static constexpr std::array<std::array<int, 2>, 10> counts = {
        {{4, 0}, {2, 0}, {2, 2}, {0, 2}, {0, 4}, {4, 4}, {8, 0}, {6, 0}, {2, 4}, {4, 2}}};
    // An unknown code arrives here as -1, so it also gets the default.
    if (position < 0 || position >= int(counts.size()))
        return {};
    const auto& [a, b] = counts[std::size_t(position)];
    // The total is the sum, e.g. position 2 gives 2 class A, 2 class B and 4 channels.
    return {a, b, a + b};
}

PortLayout PortLayout::fromVariantCode(const QString& IOLink_SelectDevice)
{
    return fromVariantPosition(ParameterKeys::variantPosition(IOLink_SelectDevice).value_or(-1));
}

PortLayout PortLayout::fromParGen(const QString& parGenPath)
{
    if (!QFileInfo(parGenPath).isFile())
        return {};
    try {
        return fromVariantCode(
            ParGenFile::read(parGenPath).value(ParameterKey::IOLink_SelectDevice));
    } catch (const KtError&) {
        return {};
    }
}
