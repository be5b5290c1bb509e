/*
 * Tests the row helpers for text grids whose column 0 holds the 1-based row number. Insert and
 * delete shift the other columns but leave both the numbers and the row count as they were. Copy
 * takes every column but the number. pasteStep looks at a target row, the clipboard, whether
 * anything was copied in this grid and which columns are check boxes. It then chooses to paste, to
 * ask first, or to refuse; pasteRow writes the copied columns back.
 */
#include "common/GridRows.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Rows 1..count with column 1 holding "t<n>" and column 2 "Y" (a check box).
TextRows filledRows(int count)
{
    // Each of the count rows has 4 columns, the first holding its number, as the check on row 0
    // after an insert shows.
    TextRows rows = GridRows::numberedRows(count, 4);
    for (int r = 0; r < count; ++r) {
        rows[r][1] = u"t%1"_s.arg(r + 1);
        rows[r][2] = u"Y"_s;
    }
    return rows;
}

// Collects one column across all rows, so that a whole column can be compared at once.
QStringList column(const TextRows& rows, int c)
{
    QStringList texts;
    for (const QStringList& row : rows)
        texts.append(row[c]);
    return texts;
}

TEST(GridRows, InsertAndDeleteKeepTheRowNumbersAndTheRowCount)
{
    TextRows rows = filledRows(1024);
    // Inserting at row 0 into 1024 full rows moves every text down one row. The last row's text
    // t1024 falls off, and rows 0..1023 keep the numbers 1..1024.
    GridRows::Grid_Insert_Row(rows, 0, false);
    EXPECT_EQ(rows.size(), 1024);
    EXPECT_EQ(rows[0], (QStringList{u"1"_s, {}, {}, {}}));
    EXPECT_EQ(rows[1][1], u"t1"_s);
    EXPECT_EQ(rows[1023][1], u"t1023"_s) << "the topic of row 1024 is dropped";
    EXPECT_EQ(rows[1023][0], u"1024"_s);

    // When the flag is true, the new row gets Y in column 1 rather than being left blank.
    GridRows::Grid_Insert_Row(rows, 5, true);
    EXPECT_EQ(rows[5], (QStringList{u"6"_s, u"Y"_s, {}, {}}));

    rows = filledRows(1024);
    GridRows::Grid_Delete_Row(rows, 1023);
    EXPECT_EQ(rows[1023], (QStringList{u"1024"_s, {}, {}, {}}));
    EXPECT_EQ(rows[1022][1], u"t1023"_s);

    rows = filledRows(3);
    // Deleting row 0 moves t2 and t3 up and leaves the last row blank, while the numbers stay 1,
    // 2, 3.
    GridRows::Grid_Delete_Row(rows, 0);
    EXPECT_EQ(column(rows, 0), (QStringList{u"1"_s, u"2"_s, u"3"_s}));
    EXPECT_EQ(column(rows, 1), (QStringList{u"t2"_s, u"t3"_s, {}}));
}

TEST(GridRows, CopyTakesEveryColumnButTheNumber)
{
    const TextRows rows = filledRows(3);
    EXPECT_EQ(GridRows::Grid_Copy_Row(rows, 1), (QStringList{u"t2"_s, u"Y"_s, {}}));
}

struct PasteCase {
    const char* name;
    bool copied;
    QStringList clipboard;
    QStringList target; // columns 1..3
    GridRows::PasteStep step;
};

TEST(GridRows, PasteSteps)
{
    using Step = GridRows::PasteStep;
    // Only column 2 is a check box. Its Y or N does not count as content, so the "only check boxes
    // set" case pastes, while m in column 3 makes the step ask first.
    const QList<bool> checkBoxes{false, false, true, false};
    const QStringList fits{u"a"_s, u"Y"_s, u"c"_s};
    const PasteCase cases[] = {
        {"nothing copied in this grid", false, fits, {{}, {}, {}}, Step::NothingCopied},
        {"clipboard of another grid", true, {u"a"_s, u"b"_s}, {{}, {}, {}}, Step::WrongColumns},
        {"empty row", true, fits, {{}, {}, {}}, Step::Paste},
        {"only check boxes set", true, fits, {{}, u"Y"_s, {}}, Step::Paste},
        {"blanks only", true, fits, {u"  "_s, {}, u"\t"_s}, Step::Paste},
        {"a topic", true, fits, {u"t"_s, {}, {}}, Step::AskOverwrite},
        {"a text in the last column", true, fits, {{}, u"N"_s, u"m"_s}, Step::AskOverwrite},
    };
    for (const PasteCase& c : cases) {
        // Row 1, the second row, is the target, and its columns 1..3 take the case's texts.
        TextRows rows = GridRows::numberedRows(2, 4);
        for (int i = 0; i < 3; ++i)
            rows[1][i + 1] = c.target[i];
        EXPECT_EQ(GridRows::pasteStep(rows, 1, c.copied, c.clipboard, checkBoxes), c.step)
            << c.name;
    }
    TextRows rows = GridRows::numberedRows(2, 4);
    GridRows::pasteRow(rows, 1, fits);
    EXPECT_EQ(rows[1], (QStringList{u"2"_s, u"a"_s, u"Y"_s, u"c"_s}));
}

} // namespace
