/*
 * Compares the publish and subscribe topic lists of two topic files and records the differences in
 * one ChangeList per section. matchRows pairs before rows with after rows, first by equal topic
 * and then by equal row number among the rows still free. compareLists then reports the differing
 * stored cells of each pair, and every non-empty stored cell of a row left unpaired. Check box
 * cells are compared as the flag text they show, not as stored. The publish changes come before
 * the subscribe changes.
 */
#include "configuration/TopicChanges.h"

#include "common/TextFormat.h"
#include "configuration/ChangeList.h"
#include "configuration/DiffTexts.h"
#include "mqtt/TopicColumns.h"
#include "texts/TextTable.h"

#include <QHash>

#include <algorithm>
#include <optional>
#include <vector>

namespace TopicChanges {

namespace {
using Kind = ConfigurationChange::Kind;

int rowsOf(const TopicFile::Content& content, const TopicList& list)
{
    // Only rows present in the file count, and never more than RowCount of them, so rows beyond
    // that limit are not compared.
    return std::min(content.fileRows(list), int(TopicList::RowCount));
}

// A cell as the topic window shows it.
QString shown(const TopicList& list, int row, int column, const ChangeList& changes)
{
    const QString& cell = list.cell(row, column);
    // A check box cell is reduced to its ticked state shown as the flag text, so the comparison is
    // of what the window shows rather than the stored spelling.
    return list.columns()[column].editor == TopicColumn::Editor::CheckBox
               ? changes.flag(TopicColumns::isTicked(cell))
               : cell;
}

QString rowLabel(const TopicList& list, int row, const TextTable& texts)
{
    // The label numbers rows from 1, so row index 4 reads as row 5 followed by its topic cell.
    return TextFormat::format(texts.text(DiffTexts::TopicRow),
                              {qint64(row + 1), list.cell(row, TopicColumns::Topic)});
}

// For each row before, the row after it is matched with.
std::vector<std::optional<int>> matchRows(const TopicList& before, int rowsBefore,
                                          const TopicList& after, int rowsAfter)
{
    // Example: before topics [a, b, c], after [b, x, a]. The first pass pairs a with 2 and b with
    // 0, and takes after rows 0 and 2. In the second pass, before row 2 (c) may not take after row
    // 2 because it is taken, so c is removed and x is inserted. With before [a, b] and after [a,
    // z], b pairs with z by row number and reads as a changed topic.
    std::vector<std::optional<int>> matches(static_cast<std::size_t>(rowsBefore));
    std::vector<bool> taken(static_cast<std::size_t>(rowsAfter));
    // Each topic maps to its after rows in ascending order, and takeFirst uses them up in turn:
    // the second before row with a topic pairs with the second after row with it. Empty topics
    // pair with each other the same way.
    QHash<QString, QList<int>> byTopic;
    for (int row = 0; row < rowsAfter; ++row)
        byTopic[after.cell(row, TopicColumns::Topic)].append(row);
    for (int row = 0; row < rowsBefore; ++row) {
        QList<int>& candidates = byTopic[before.cell(row, TopicColumns::Topic)];
        if (!candidates.isEmpty()) {
            matches[std::size_t(row)] = candidates.takeFirst();
            taken[std::size_t(*matches[std::size_t(row)])] = true;
        }
    }
    // A before row still unpaired takes the after row with its own number only if no topic match
    // has claimed that row.
    for (int row = 0; row < std::min(rowsBefore, rowsAfter); ++row) {
        if (!matches[std::size_t(row)] && !taken[std::size_t(row)]) {
            matches[std::size_t(row)] = row;
            taken[std::size_t(row)] = true;
        }
    }
    return matches;
}

void addRow(ChangeList& changes, const TopicList& list, int row, Kind kind)
{
    const QString item = rowLabel(list, row, changes.texts());
    for (int column = 0; column < list.columns().size(); ++column) {
        const TopicColumn& stored = list.columns()[column];
        const QString value = shown(list, row, column, changes);
        // Unstored columns and empty cells are skipped, so an inserted or removed row lists only
        // the stored cells that hold something.
        if (!stored.attribute || value.isEmpty())
            continue;
        changes.addOneSided(item, changes.texts().text(stored.headerEntry), kind, value);
    }
}

void compareLists(ChangeList& changes, const TopicFile::Content& contentBefore,
                  const TopicList& before, const TopicFile::Content& contentAfter,
                  const TopicList& after)
{
    const int rowsBefore = rowsOf(contentBefore, before);
    const int rowsAfter = rowsOf(contentAfter, after);
    const std::vector<std::optional<int>> matches = matchRows(before, rowsBefore, after, rowsAfter);
    // Marks the after rows claimed by some before row; the rows left unmarked are reported as
    // inserted at the end.
    std::vector<bool> matched(static_cast<std::size_t>(rowsAfter));
    for (int row = 0; row < rowsBefore; ++row) {
        const std::optional<int> match = matches[std::size_t(row)];
        if (!match) {
            addRow(changes, before, row, Kind::Removed);
            continue;
        }
        matched[std::size_t(*match)] = true;
        // The pair is labelled from the after row, so a renamed or moved topic appears under its
        // new number and name.
        const QString item = rowLabel(after, *match, changes.texts());
        for (int column = 0; column < before.columns().size(); ++column) {
            const TopicColumn& stored = before.columns()[column];
            if (stored.attribute) {
                changes.compare(item, changes.texts().text(stored.headerEntry),
                                shown(before, row, column, changes),
                                shown(after, *match, column, changes));
            }
        }
    }
    for (int row = 0; row < rowsAfter; ++row) {
        if (!matched[std::size_t(row)])
            addRow(changes, after, row, Kind::Inserted);
    }
}
} // namespace

QList<ConfigurationChange> between(const TopicFile::Content& before,
                                   const TopicFile::Content& after, const TextTable& texts)
{
    ChangeList publish(ConfigurationChange::Section::Publish, texts);
    compareLists(publish, before, before.publish, after, after.publish);
    ChangeList subscribe(ConfigurationChange::Section::Subscribe, texts);
    compareLists(subscribe, before, before.subscribe, after, after.subscribe);
    // The publish list's changes always come before the subscribe list's.
    return publish.changes() + subscribe.changes();
}

} // namespace TopicChanges
