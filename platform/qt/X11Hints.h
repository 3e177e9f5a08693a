// What an X11 window manager is told beyond what Qt tells it.
#pragma once

#include <functional>

class QWidget;

namespace qtfront {

// An owned form's window (the About box) shows no taskbar entry of its own, as a dialog's should:
// some window managers (icewm) give every transient window one otherwise.
void HintOwnedWindow(QWidget* form);

// Whether the window manager has told the window its frame (_NET_FRAME_EXTENTS). Where it never
// does (i3) Qt guesses the frame from the window tree, which is not the frame the player sees.
bool FrameReported(QWidget* window);

// Calls `reported` each time the window manager sets the frame it reports for `window`, from the
// event loop once Qt has taken the report in itself, for as long as `window` lives: the report is
// an X event (a property change Qt selects on every top-level window), so nothing needs to poll.
// Does nothing where the window system is not X11.
void WatchFrameReports(QWidget* window, std::function<void()> reported);

}  // namespace qtfront
