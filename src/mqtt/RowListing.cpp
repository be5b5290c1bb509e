/*
 * Joins a heading and at most ten row lines into one warning, adding a count of the lines left
 * out.
 */
#include "mqtt/RowListing.h"

#include "common/TextFormat.h"
#include "texts/TextTable.h"

namespace RowListing {

namespace {
constexpr int entryMore = 3529;
constexpr qsizetype shownLines = 10;
} // namespace

std::optional<Message> warning(const QString& heading, const QStringList& lines,
                               const TextTable& texts)
{
    if (lines.isEmpty())
        return std::nullopt;
    QStringList text{heading};
    text.append(lines.first(qMin(lines.size(), shownLines)));
    // With 13 lines, ten are shown and a last line is formatted with 3; ten or fewer add no such
    // line.
    if (const qsizetype more = lines.size() - shownLines; more > 0)
        text.append(TextFormat::printf(texts.text(entryMore), more));
    return Message::warning(text.join(u'\n'));
}

} // namespace RowListing
