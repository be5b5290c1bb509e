#pragma once

#include "common/Message.h"

#include <QString>
#include <QStringList>

#include <optional>

class TextTable;

// A warning about rows of the topic lists: its heading, then the lines of the first ten rows and
// how many more there are, so that a message box stays readable whatever the lists hold.
namespace RowListing {

// None without lines.
std::optional<Message> warning(const QString& heading, const QStringList& lines,
                               const TextTable& texts);

} // namespace RowListing
