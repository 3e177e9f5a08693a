// What the Qt front end lets tests see: the widget behind a form or a control, and the last frame shown.
#pragma once

#include <QImage>

class QWidget;
class TControl;
class TForm;

namespace qtfront {

QWidget* Widget(const TForm& form);
QWidget* Widget(const TControl& control);
// The client area as Present last left it (what the player sees, without asking OnPaint).
QImage LastFrame(const TForm& form);

}  // namespace qtfront
