// What an X11 window manager is told beyond what Qt tells it.
#pragma once

class QWidget;

namespace qtfront {

// An owned form's window (the About box) shows no taskbar entry of its own, as a dialog's should:
// some window managers (icewm) give every transient window one otherwise.
void HintOwnedWindow(QWidget* form);

// Whether the window manager has told the window its frame (_NET_FRAME_EXTENTS). Where it never
// does (i3) Qt guesses the frame from the window tree, which is not the frame the player sees.
bool FrameReported(QWidget* window);

}  // namespace qtfront
