/*
 * Describes the columns of the publish and subscribe topic lists: for each, its stored attribute
 * name (none when not stored), how it is stored, two text entries, its editor, a flag and the
 * choices of its list. columns gives the shared tables that the grids, the undo names and the
 * check index by column number; checkBoxColumns derives from them which columns are check boxes;
 * isTicked reads a check box cell. Both tables are function-local statics, built once on first use
 * and never changed.
 */
#include "mqtt/TopicColumns.h"

#include "common/TextRules.h"

namespace TopicColumns {

namespace {
using Editor = TopicColumn::Editor;
using Attribute = TopicColumn::Attribute;

// The same three texts are the only QoS values the check accepts.
const QStringList qos{QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2")};
// Offered in mixed case; the check upper-cases before comparing, so each of these passes.
const QStringList dataTypes{QStringLiteral("Int"), QStringLiteral("Float"),
                            QStringLiteral("String"), QStringLiteral("Base64")};
// The offered template holds two "$" signs, so it passes the template check.
const QStringList templates{QStringLiteral("$VALUE$")};

// 65 choices: channels 0 to 63, then "All".
QStringList channels()
{
    QStringList list;
    for (int channel = 0; channel <= 63; ++channel)
        list.append(QString::number(channel));
    list.append(QStringLiteral("All"));
    return list;
}
} // namespace

const QList<TopicColumn>& columns(TopicListKind kind)
{
    // Publish has 18 columns, including the timer columns that subscribe lacks; column 0 of both
    // lists is the row number, which is never stored.
    static const QList<TopicColumn> publish{
        {nullptr, Attribute::NotStored, 3314, -1, Editor::RowNumber, true, {}},
        {"Topic", Attribute::Required, 3315, 3319, Editor::Text, true, {}},
        {"Retained", Attribute::Required, 3316, 3320, Editor::CheckBox, true, {}},
        {"QoS", Attribute::Required, 3317, 3321, Editor::List, true, qos},
        {"DataType", Attribute::Optional, 3337, 3340, Editor::List, true, dataTypes},
        {"Dimension", Attribute::Optional, 3338, 3341, Editor::Text, true, {}},
        {"Position", Attribute::Optional, 3339, 3342, Editor::Text, true, {}},
        {"IPAddress", Attribute::Optional, 3362, 3364, Editor::Text, false, {}},
        {"InputTemplate", Attribute::Optional, 3363, 3365, Editor::Text, false, {}},
        {"Template", Attribute::Optional, 3335, 3336, Editor::TemplateList, true, templates},
        {"OnChange", Attribute::OptionalNo, 3381, 3382, Editor::CheckBox, true, {}},
        {nullptr, Attribute::NotStored, 3383, 3386, Editor::CheckBox, false, {}},
        {"OnTimer", Attribute::OptionalNo, 3384, 3387, Editor::CheckBox, true, {}},
        {"Time", Attribute::Optional, 3385, 3388, Editor::Text, true, {}},
        {nullptr, Attribute::NotStored, 3390, 3391, Editor::List, false, channels()},
        {nullptr, Attribute::NotStored, 3393, 3395, Editor::CheckBox, false, {}},
        {nullptr, Attribute::NotStored, 3394, 3396, Editor::CheckBox, false, {}},
        {"Mnemonic", Attribute::Required, 3318, 3322, Editor::Text, true, {}},
    };
    // Subscribe has 15 columns, with Port and EthType where publish has none.
    static const QList<TopicColumn> subscribe{
        {nullptr, Attribute::NotStored, 3324, -1, Editor::RowNumber, true, {}},
        {"Topic", Attribute::Required, 3325, 3329, Editor::Text, true, {}},
        {"Retained", Attribute::Required, 3326, 3330, Editor::CheckBox, false, {}},
        {"QoS", Attribute::Required, 3327, 3331, Editor::List, true, qos},
        {"DataType", Attribute::Optional, 3343, 3347, Editor::List, true, dataTypes},
        {"Dimension", Attribute::Optional, 3344, 3348, Editor::Text, true, {}},
        {"Position", Attribute::Optional, 3345, 3349, Editor::Text, true, {}},
        {"IPAddress", Attribute::Optional, 3366, 3370, Editor::Text, false, {}},
        {"Port", Attribute::Optional, 3367, 3371, Editor::Text, false, {}},
        {"EthType",
         Attribute::Optional,
         3368,
         3372,
         Editor::List,
         false,
         {QStringLiteral("TCP"), QStringLiteral("UDP")}},
        {"InputTemplate", Attribute::Optional, 3369, 3373, Editor::Text, false, {}},
        {"Template", Attribute::Optional, 3346, 3350, Editor::TemplateList, true, templates},
        {nullptr, Attribute::NotStored, 3393, 3397, Editor::CheckBox, false, {}},
        {nullptr, Attribute::NotStored, 3394, 3398, Editor::CheckBox, false, {}},
        {"Mnemonic", Attribute::Required, 3328, 3332, Editor::Text, true, {}},
    };
    // Any kind other than Publish gets the subscribe columns.
    return kind == TopicListKind::Publish ? publish : subscribe;
}

const QList<bool>& checkBoxColumns(TopicListKind kind)
{
    // Turns one list's columns into flags, true exactly where the editor is a check box.
    static const auto of = [](TopicListKind listKind) {
        QList<bool> checkBoxes;
        for (const TopicColumn& column : columns(listKind))
            checkBoxes.append(column.editor == Editor::CheckBox);
        return checkBoxes;
    };
    // Computed once; since the column tables never change, the cached flags stay right.
    static const QList<bool> publish = of(TopicListKind::Publish);
    static const QList<bool> subscribe = of(TopicListKind::Subscribe);
    return kind == TopicListKind::Publish ? publish : subscribe;
}

bool isTicked(const QString& cell)
{
    // "Y" or "y", with spaces around allowed, counts as ticked; anything else, including an empty
    // cell, does not.
    return TextRules::sameTextIgnoringCase(TextRules::trimmed(cell), u"Y");
}

} // namespace TopicColumns
