// Qt's drawing of the frame: fillRect for sky and ground, drawImage for each masked sprite.
#include "QtFrame.h"

#include <algorithm>

#include "Picture.h"
#include "Resources.h"
#include "Unit1.h"

namespace bench {

// Cells are cut left to right, then top to bottom, so a sprite's index is row * columns + column,
// the number Draw() looks it up by; a partial cell at the right or bottom edge is dropped.
QtFrame::QtFrame() : image_(300, 55, QImage::Format_RGB32) {
  const Picture sheet = EmbeddedPicture("sprites.bmp", false);
  const Picture mask = EmbeddedPicture("sprites_mask.bmp", false);
  constexpr int side = 50;
  for (int cy = 0; cy + side <= sheet.Height; cy += side) {
    for (int cx = 0; cx + side <= sheet.Width; cx += side) {
      QImage sprite(side, side, QImage::Format_ARGB32_Premultiplied);
      for (int y = 0; y < side; ++y) {
        auto* row = reinterpret_cast<QRgb*>(sprite.scanLine(y));
        for (int x = 0; x < side; ++x) {
          // White in the mask means see-through, whatever its top byte. Premultiplied pixels need
          // colour 0 where alpha is 0; at alpha 255 the colour stays unscaled.
          const bool clear = (mask.At(cx + x, cy + y) & 0x00FFFFFFu) == 0x00FFFFFFu;
          row[x] = clear ? 0u : (sheet.At(cx + x, cy + y) | 0xFF000000u);
        }
      }
      sprites_.push_back(std::move(sprite));
    }
  }
  // One painter for the whole run: the fastest Qt can be, so the comparison favours it.
  painter_.begin(&image_);
  painter_.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

void QtFrame::Draw() {
  for (int i = 0; i < 12; ++i) {
    // Column i shows position Pos + i - 2: at Pos 100, column 0 is 98, coloured (98, 0, 157). At
    // Pos 0 the clamp turns -2 into 0.
    const int a = std::clamp(Pos + i - 2, 0, 255);
    painter_.fillRect(25 * i, 0, 25, 50, QColor(a, 0, 255 - a));
  }
  painter_.fillRect(0, 50, 300, 5, Qt::black);
  // Inset by one pixel, so the black stays as a border.
  painter_.fillRect(1, 51, 298, 3, QColor(255, 200, 200));
  for (int i = 0; i < 12; ++i) {
    const int p = Pos + i - 2;
    // Sprites are 50 wide on a 25 step, so each overlaps the next column and later ones cover
    // earlier; an obstacle covers the item.
    if (ItemPos == p) painter_.drawImage(25 * i, 0, sprites_[ItemImage]);
    if (Course[p] != ckEmpty) painter_.drawImage(25 * i, 0, sprites_[Course[p]]);
  }
  // Last, to lie on top; x = 50 is column 2, where p equals Pos.
  painter_.drawImage(50, 0, sprites_[PlayerImage]);
}

// Differing sizes also give 0, like a mismatch in the first pixel.
int FirstDifference(const QImage& qt, const TBitmap& ours) {
  if (qt.width() != ours.Width() || qt.height() != ours.Height()) return 0;
  for (int y = 0; y < ours.Height(); ++y) {
    const auto* a = reinterpret_cast<const QRgb*>(qt.constScanLine(y));
    const Pixel* b = ours.ScanLine(y);
    // Forcing both top bytes to 255 leaves only colour to compare.
    for (int x = 0; x < ours.Width(); ++x)
      if ((a[x] | 0xFF000000u) != (b[x] | 0xFF000000u)) return y * ours.Width() + x;
  }
  return -1;
}

}  // namespace bench
