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
// Unsets QT_SCALE_FACTOR, and QT_SCREEN_SCALE_FACTORS ("2;1" or "HDMI-1=2;DP-1=1"), when a factor in it
// is no positive number, saying so on stderr; backend::Initialize calls it before Qt reads them.
void IgnoreBadScaleFactors();

}  // namespace qtfront
