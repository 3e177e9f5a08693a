// A title bar of the program's own, for Wayland compositors that leave the title bar to the client.
#pragma once

class QWidget;

namespace qtfront {

// Where the compositor draws no title bars (GNOME's mutter, weston), Qt's own would offer a
// maximise button that a fixed-size window cannot honour. There `form`, a form's top-level
// widget, moves into a frameless window of the same client size under a title bar of ours:
// icon, caption, minimise and close. Elsewhere nothing changes.
void DecorateWhereNeeded(QWidget* form);

// Whether the display is a Wayland compositor that offers to draw title bars itself.
bool CompositorDrawsTitleBars();

}  // namespace qtfront
