// What a Wayland compositor is told of a window beyond what Qt tells it.
#pragma once

#include <QPoint>

class QWidget;

namespace qtfront {

// Tells the compositor that `window`, a top-level just shown, is a modal dialog over its parent, or
// no longer one. GNOME's mutter places only dialogs over their parent (others go where there is
// room) and hands a modal one the keyboard when its parent is clicked; it learns the kind from
// gtk_shell1, which Qt does not speak. Nothing is done elsewhere.
void TellModal(QWidget* window, bool modal);

// From now on, learns the serial of each pointer press, for ShowWindowMenu. Call it before the
// window that asks is shown.
void WatchPresses();

// Asks the compositor for its window menu at `at` (the window's coordinates), for the press being
// handled. False where it cannot be asked (no Wayland, no press seen).
bool ShowWindowMenu(QWidget* window, QPoint at);

}  // namespace qtfront
