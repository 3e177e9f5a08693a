// The game's frame drawn with Qt's own raster painter: the peer our pixel code is measured against.
#pragma once

#include <QImage>
#include <QPainter>
#include <vector>

#include "Graphics.h"

namespace bench {

class QtFrame {
 public:
  // Cuts the sprites from the embedded sheet and mask into premultiplied images, Qt's fastest to blend.
  QtFrame();

  // Draws the frame for the current game state (Pos, Course, ItemPos) into Image().
  void Draw();
  const QImage& Image() const { return image_; }

 private:
  QImage image_;
  QPainter painter_;
  std::vector<QImage> sprites_;
};

// Index of the first pixel where the two frames differ, or -1 when they are identical.
int FirstDifference(const QImage& qt, const TBitmap& ours);

}  // namespace bench
