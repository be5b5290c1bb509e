#pragma once

#include <QMargins>

class QWidget;
class WindowPlaces;

// Where a top-level window opens and how large. The size it was made with is its preferred size;
// on a screen whose free area is smaller the window opens shrunk to that area (a window of fixed
// size stays fixed at the smaller size), its layouts taking in the content. A window opens where
// it was last closed, with the size the user gave it, never beyond the free area of the screen it
// is on now (a monitor may have been unplugged since); the first time it opens centred.
namespace WindowPlacement {

// The least frame a window is given room for when it is fitted to a screen: a title bar and
// borders as Windows draws them, also where the platform knows a thinner frame or none yet.
inline const QMargins FrameAllowance{8, 31, 8, 8};

// The memory of places, kept by the application; none (the default): every opening is centred
// and nothing is remembered.
void setMemory(WindowPlaces* places);

// At every opening of window (not when the platform shows it again after a minimising). A window
// is remembered by its objectName when it closes.
void open(QWidget* window);

} // namespace WindowPlacement
