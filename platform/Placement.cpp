// Centring a window's frame on the screen.
#include "Placement.h"

#include <algorithm>
#include <cmath>

int BoxZoom(double mainPixelsPerPixel, int room, int boxOuterWidth) {
  const int half = static_cast<int>(std::floor(mainPixelsPerPixel / 2));
  const int fits = boxOuterWidth > 0 ? room / boxOuterWidth : 1;
  return std::max(1, std::min(half, fits));
}

TPoint CentredOrigin(const TRect& work, int outerWidth, int outerHeight) {
  return {work.Left + std::max(0, (work.Width() - outerWidth) / 2),
          work.Top + std::max(0, (work.Height() - outerHeight) / 2)};
}
