/*
 * Supplies both topic windows' undo support: step names built from text table entries with rows
 * shown 1-based, merge keys that decide which consecutive steps combine into one, and two
 * comparisons that find where a change lies. firstDifference finds the cell to show after a list
 * step, and changeEnd finds the cursor place after a template step.
 */
#include "mqtt/TFTopicSteps.h"

#include "common/TextFormat.h"
#include "texts/TextTable.h"

#include <QPoint>

#include <algorithm>

namespace TopicSteps {

namespace {
// Consecutive entries from 2350, so TemplateEdited reads entry 2356.
enum Entry {
    CellEdited = 2350,
    RowInserted,
    RowDeleted,
    RowPasted,
    RowsPicked,
    TemplateSet,
    TemplateEdited,
};

// Merge ids: a cell of each list, the template box.
enum MergeId { PublishCell = 1, SubscribeCell, TemplateBox };
} // namespace

QString cellEdited(const TextTable& texts, TopicListKind kind, int row, int column)
{
    // The column names the step through its header entry, so column must be a valid index into
    // columns(kind).
    return TextFormat::printf(texts.text(CellEdited),
                              texts.text(TopicColumns::columns(kind)[column].headerEntry), row + 1);
}

QString rowInserted(const TextTable& texts, int row)
{
    return TextFormat::printf(texts.text(RowInserted), row + 1);
}

QString rowDeleted(const TextTable& texts, int row)
{
    return TextFormat::printf(texts.text(RowDeleted), row + 1);
}

QString rowPasted(const TextTable& texts, int row)
{
    return TextFormat::printf(texts.text(RowPasted), row + 1);
}

QString rowsPicked(const TextTable& texts, int first, int last)
{
    // Both ends are shown 1-based, e.g. rows 2 to 4 as "3" and "5".
    return TextFormat::printf(texts.text(RowsPicked), first + 1, last + 1);
}

QString templateSet(const TextTable& texts, int row)
{
    return TextFormat::printf(texts.text(TemplateSet), row + 1);
}

QString templateEdited(const TextTable& texts)
{
    return texts.text(TemplateEdited);
}

StateStep<TopicLists>::Merge cellMerge(TopicListKind kind, int row, int column)
{
    using Editor = TopicColumn::Editor;
    const Editor editor = TopicColumns::columns(kind)[column].editor;
    // Check boxes and plain lists return an empty Merge, so each click is a step of its own.
    if (editor != Editor::Text && editor != Editor::TemplateList)
        return {};
    // The list id and the cell's point together make the key, so typing moves on to a new step
    // when the cell or the list changes.
    return {kind == TopicListKind::Publish ? PublishCell : SubscribeCell, QPoint(column, row)};
}

StateStep<QString>::Merge templateMerge(int run)
{
    // Two edits with the same run value merge, so a new undo command in the box starts a new
    // window step.
    return {TemplateBox, run};
}

std::optional<Cell> firstDifference(const TextRows& from, const TextRows& to)
{
    // value() yields an empty list past the end, so a row present in only one list counts as
    // different wherever it has text beyond column 0.
    const qsizetype rows = std::max(from.size(), to.size());
    for (qsizetype row = 0; row < rows; ++row) {
        const QStringList a = from.value(row);
        const QStringList b = to.value(row);
        if (a == b)
            continue;
        const qsizetype columns = std::max(a.size(), b.size());
        // Starts at 1: a row differing only in its row number is passed over and the search goes
        // on.
        for (qsizetype column = 1; column < columns; ++column) {
            if (a.value(column) != b.value(column))
                return Cell{int(row), int(column)};
        }
    }
    return std::nullopt;
}

int changeEnd(const QString& from, const QString& to)
{
    // Common prefix and suffix are measured. E.g. "abc" to "abXc": prefix 2, suffix 1, result 4 -
    // 1 = 3, just after the X.
    const qsizetype shorter = std::min(from.size(), to.size());
    qsizetype prefix = 0;
    while (prefix < shorter && from[prefix] == to[prefix])
        ++prefix;
    qsizetype suffix = 0;
    // The suffix is capped at shorter - prefix so it never overlaps the prefix. E.g. "abXc" to
    // "abc" gives 3 - 1 = 2, where the X was.
    while (suffix < shorter - prefix &&
           from[from.size() - 1 - suffix] == to[to.size() - 1 - suffix])
        ++suffix;
    return int(to.size() - suffix);
}

} // namespace TopicSteps
