#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

// How one column of a TextGrid looks and how the user edits its cells. Meant for designated
// initialisers: {.header = ..., .editor = TextGridColumn::Editor::CheckBox, .width = 40}.
struct TextGridColumn {
    enum class Editor {
        Text,         // free text
        CheckBox,     // "Y" or "N"; an empty cell counts as "N"
        List,         // one of items
        EditableList, // one of items or free text
        ReadOnly,
    };

    // Every member has an initialiser, so designated initialisers may leave any out.
    QString header{};
    // Tooltip over the header section; none when empty.
    QString hint{};
    Editor editor = Editor::Text;
    // The choices of List and EditableList, in the order shown.
    QStringList items{};
    // Logical pixels, so the same at every display scale.
    int width = 64;
    // Background of the column's cells; the style's base colour when invalid.
    QColor colour{};
    // Background in the rows of group g of a row source (GridRowSource::rowGroup), in place of
    // colour; a group without an entry here takes colour.
    QList<QColor> groupColours{};
    // Hidden from the user only: the cells stay and are read and written like any others.
    bool hidden = false;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
};
