#pragma once

#include <QList>
#include <QStringList>

// The columns of the publish and subscribe lists: column 0 holds the row number, the others the
// cells of a topic record, some of them hidden in this product but kept and stored all the same.
enum class TopicListKind { Publish, Subscribe };

struct TopicColumn {
    enum class Editor { RowNumber, Text, CheckBox, List, TemplateList };
    // How the reader treats a missing attribute.
    enum class Attribute { NotStored, Required, Optional, OptionalNo };

    const char* attribute; // XML attribute name; nullptr when not stored
    Attribute rule;
    int headerEntry;
    int hintEntry; // -1: none
    Editor editor;
    bool shown;
    QStringList items; // choices of List and TemplateList editors
};

namespace TopicColumns {

const QList<TopicColumn>& columns(TopicListKind kind);

// Per column, whether it is a check box (the form the row operations take).
const QList<bool>& checkBoxColumns(TopicListKind kind);

// A check box cell is ticked when it holds "Y", blanks and case aside.
bool isTicked(const QString& cell);

constexpr int Topic = 1;
constexpr int QoS = 3;
constexpr int DataType = 4;
constexpr int Dimension = 5;
constexpr int Position = 6;
constexpr int PublishTemplate = 9;
constexpr int PublishOnChange = 10;
constexpr int PublishOnTimer = 12;
constexpr int PublishTime = 13;
constexpr int PublishMnemonic = 17;
constexpr int SubscribeTemplate = 11;
constexpr int SubscribeMnemonic = 14;

inline int templateColumn(TopicListKind kind)
{
    return kind == TopicListKind::Publish ? PublishTemplate : SubscribeTemplate;
}

inline int mnemonicColumn(TopicListKind kind)
{
    return kind == TopicListKind::Publish ? PublishMnemonic : SubscribeMnemonic;
}

} // namespace TopicColumns
