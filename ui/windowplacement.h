#pragma once

class QWidget;

// Where a window opens on the screen. Positions count the window's frame,
// as the desktop draws it around the window; before the desktop has told
// the frame's size, a title bar's height is allowed for.

// Moves `window` so that it stands centred over `owner`'s window, kept
// inside the available area of the owner's screen.
void centreOver(QWidget& window, const QWidget& owner);

// Moves `window` beside `owner`'s window, their tops level: to its right
// where the screen has room, else to its left, else as far right as the
// screen's available area allows.
void placeBeside(QWidget& window, const QWidget& owner);

// Makes `window` fit the available area of its screen: shrinks it where it
// is larger (never below its minimum size) and moves it inside that area,
// centred when `centre` is true.
void fitIntoScreen(QWidget& window, bool centre);
