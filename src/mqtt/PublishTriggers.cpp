/*
 * Builds the warning about publish rows that hold a topic but have neither trigger ticked, and
 * appends it to a topic check that passed. Only the used rows are walked, one text-table line
 * each, and RowListing turns the lines into one message or none.
 */
#include "mqtt/PublishTriggers.h"

#include "common/TextFormat.h"
#include "mqtt/RowListing.h"
#include "mqtt/TopicList.h"
#include "texts/TextTable.h"

namespace PublishTriggers {

namespace {
constexpr int entryHeading = 3540;
constexpr int entryRow = 3541;
namespace Col = TopicColumns;
} // namespace

std::optional<Message> warning(const TopicList& publish, const TextTable& texts)
{
    QStringList lines;
    // The list ends at its first row without a topic: every row before it holds one.
    const int used = publish.usedRows();
    for (int row = 0; row < used; ++row) {
        // Rows are numbered from one in the line, so row 0 is listed as 1, next to its topic.
        if (!Col::isTicked(publish.cell(row, Col::PublishOnChange)) &&
            !Col::isTicked(publish.cell(row, Col::PublishOnTimer)))
            lines.append(
                TextFormat::printf(texts.text(entryRow), row + 1, publish.cell(row, Col::Topic)));
    }
    return RowListing::warning(texts.text(entryHeading), lines, texts);
}

void addWarning(CheckResult& topicCheck, const TopicList& publish, const TextTable& texts)
{
    // A failed check gets nothing appended; only a passed one carries this warning.
    if (!topicCheck.passed)
        return;
    if (const std::optional<Message> found = warning(publish, texts))
        topicCheck.messages.append(*found);
}

} // namespace PublishTriggers
