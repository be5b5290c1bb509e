#pragma once

// The platform the map and report commands draw on: never a display, always the fonts the
// system has. Chosen before the graphical application is made; QT_QPA_PLATFORM, when given, wins.
namespace DrawingPlatform {

void choose();

} // namespace DrawingPlatform
