/*
 * Reads the channel settings file to find channels that hold settings but lie past a variant's
 * port count. It compares two variants so that the user is warned only about channels the new
 * choice newly leaves out.
 */
#include "iolink/VariantFit.h"

#include "common/KtError.h"
#include "common/TextFormat.h"
#include "common/Xml.h"
#include "iolink/ChannelElements.h"
#include "iolink/PortLayout.h"
#include "texts/TextTable.h"

#include <QFileInfo>

#include <algorithm>

namespace VariantFit {

QList<int> channelsOutside(const QString& File_IOLink_SetAccess, const QString& variantCode)
{
    // A missing file has no channels, so it never leads to a warning.
    if (!QFileInfo(File_IOLink_SetAccess).isFile())
        return {};
    pugi::xml_document document;
    try {
        Xml::load(document, File_IOLink_SetAccess);
    } catch (const KtError&) {
        return {}; // the IO-Link step says what is wrong with the file when it opens
    }
    return ChannelElements::extraWithSettings(
        Xml::firstElement(document).child("IO-Link_Channels"),
        PortLayout::fromVariantCode(variantCode).Num_Channels);
}

std::optional<Message> notice(const QString& File_IOLink_SetAccess, const QString& previousCode,
                              const QString& chosenCode, const TextTable& texts)
{
    const QList<int> outside = channelsOutside(File_IOLink_SetAccess, chosenCode);
    const QList<int> before = channelsOutside(File_IOLink_SetAccess, previousCode);
    // Example: the previous variant leaves out {7, 8} and the chosen one {5, 6, 7, 8}; 5 and 6 are
    // new, so the warning names all four. An empty outside list passes all_of, so there is no
    // notice.
    if (std::ranges::all_of(outside, [&](int channel) { return before.contains(channel); }))
        return std::nullopt;
    return Message::warning(
        TextFormat::printf(texts.text(3809), ChannelElements::numbersText(outside), chosenCode));
}

} // namespace VariantFit
