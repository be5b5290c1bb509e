#pragma once

#include "common/Message.h"

#include <QList>
#include <QString>

#include <optional>

class TextTable;

// Whether the channels of a configuration fit a converter variant chosen in the parameter step,
// so that the user learns at the choice, not only in the IO-Link step, which channels a smaller
// variant leaves out.
namespace VariantFit {

// The channels of the IOLink_SetAccess.xml file that hold settings but are no ports of the
// variant (by its code as ParGen.xml holds it); none when the file is missing or unreadable.
QList<int> channelsOutside(const QString& File_IOLink_SetAccess, const QString& variantCode);

// The warning for a variant chosen instead of another: which channels it leaves out and what
// the IO-Link step will do about them; nothing when it leaves out no channel the other kept.
std::optional<Message> notice(const QString& File_IOLink_SetAccess, const QString& previousCode,
                              const QString& chosenCode, const TextTable& texts);

} // namespace VariantFit
