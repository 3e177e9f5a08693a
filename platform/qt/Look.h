// How the descriptions' colours, fonts and pictures look in Qt, and how a frame reaches the screen.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>

#include "Forms.h"

class QPainter;
class QRect;

namespace qtfront {

// System colours come from the desktop palette.
QColor ResolveColor(TColor color);
// Lets the fonts the descriptions name fall back to an installed Japanese Gothic.
void InstallFontFallbacks();
QFont MakeFont(const TFont& font);
// ARGB32 with the picture's alpha; a null image for an empty picture.
QImage ToImage(const Picture& picture);
// The one place a frame is scaled to the client area.
void DrawFrame(QPainter& painter, const QRect& client, const QImage& frame);

}  // namespace qtfront
