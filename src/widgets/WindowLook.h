#pragma once

#include <QColor>

class QLabel;
class QString;
class QWidget;

// The look every window of the tool shares: background, font, the grey header labels.
namespace WindowLook {

inline const QColor Background{248, 247, 237};
inline const QColor Pressed{255, 128, 0};
inline const QColor LabelGrey{128, 128, 128};
inline const QColor FrameSilver{192, 192, 192};
// A figure that stands for a refusal to come.
inline const QColor RefusalRed{192, 0, 0};

// Background colour and Verdana 8 pt (or the nearest font the machine has).
void apply(QWidget* window);

// A grey label; bold when asked.
QLabel* makeLabel(QWidget* parent, const char* objectName, bool bold);

// The header labels: L_SW_Code in large grey letters and L_SW_Desc in grey bold, at their fixed
// places (16, 8) and (16, 42) of parent.
QLabel* makeCodeLabel(QWidget* parent);
QLabel* makeDescLabel(QWidget* parent);

// Moves a top-level window so that its frame stands in the middle of its screen's free area;
// one larger than that area keeps its top left corner (and so its title bar) on the screen.
void centreOnScreen(QWidget* window);

// Sets the text of a label placed by position and fits the label to it.
void setText(QLabel* label, const QString& text);

} // namespace WindowLook
