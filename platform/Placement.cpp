// Centring a window's frame on the screen, and the page's own placement on device pixels.
#include "Placement.h"

#include <algorithm>
#include <cmath>

#include "Scaling.h"

namespace {

// A length a hair short of a whole number of device pixels (a division's rounding) still counts as it.
constexpr double Slack = 1e-6;

int Floor(double v) { return static_cast<int>(std::floor(v + Slack)); }
int Ceil(double v) { return static_cast<int>(std::ceil(v - Slack)); }

}  // namespace

int PageGrid(double devicePixelRatio) {
  if (!(devicePixelRatio > 0)) return 1;
  for (int devicePixels = 1; devicePixels <= 8; ++devicePixels) {
    const double css = devicePixels / devicePixelRatio;
    if (std::abs(css - std::round(css)) < 1e-4) return devicePixels;
  }
  return 1;
}

double BoxZoom(double mainPixelsPerPixel, int roomWidth, int roomHeight, int boxOuterWidth, int boxOuterHeight) {
  if (boxOuterWidth <= 0 || boxOuterHeight <= 0) return 1;
  const double fits = std::min(static_cast<double>(std::max(roomWidth, 0)) / boxOuterWidth,
                               static_cast<double>(std::max(roomHeight, 0)) / boxOuterHeight);
  if (fits < 1) {
    // Hundredths, rounded down, so the zoomed box never passes the room by a rounding.
    const double down = std::floor(fits * 100) / 100;
    return std::max(down, 0.01);
  }
  const int half = static_cast<int>(std::floor(mainPixelsPerPixel / 2));
  return std::max(1, std::min(half, static_cast<int>(std::floor(fits))));
}

TPoint CentredOrigin(const TRect& work, int outerWidth, int outerHeight) {
  return {work.Left + std::max(0, (work.Width() - outerWidth) / 2),
          work.Top + std::max(0, (work.Height() - outerHeight) / 2)};
}

PagePlace PlacePageWindow(double viewportWidth, double viewportHeight, double devicePixelRatio, int width, int height,
                          const PageChrome& chrome) {
  const double ratio = devicePixelRatio > 0 ? devicePixelRatio : 1;
  PagePlace place;
  // A border as CSS snaps one (whole device pixels, rounded down, never below one), so the browser's own
  // snapping leaves it as given; everything else to the nearest device pixel.
  place.Border = chrome.Border > 0 ? std::max(1, Floor(chrome.Border * ratio)) : 0;
  place.TitleBar = static_cast<int>(std::lround(chrome.TitleBar * ratio));
  const int side = static_cast<int>(std::lround(chrome.SideMargin * ratio));
  const int end = static_cast<int>(std::lround(chrome.EndMargin * ratio));
  const int belowWidth = Ceil(chrome.BelowWidth * ratio);
  const int belowHeight = Ceil(chrome.BelowHeight * ratio);
  const TRect room{0, 0, Floor(viewportWidth * ratio), Floor(viewportHeight * ratio)};

  const int acrossRoom = room.Width() - 2 * side - 2 * place.Border;
  const int downRoom = room.Height() - 2 * end - place.TitleBar - 2 * place.Border - belowHeight;
  place.Scale = FitPictureScale(acrossRoom / ratio, downRoom / ratio, ratio, width, height);

  const int frameWidth = place.Scale * width;
  const int frameHeight = place.Scale * height;
  const int windowWidth = frameWidth + 2 * place.Border;
  const int windowHeight = place.TitleBar + frameHeight + 2 * place.Border;
  // Centred with what stands under it; the window in the middle of that.
  const int outerWidth = std::max(windowWidth, belowWidth);
  const TPoint at = CentredOrigin(room, outerWidth, windowHeight + belowHeight);
  int frameLeft = at.X + (outerWidth - windowWidth) / 2 + place.Border;
  int frameTop = at.Y + place.Border + place.TitleBar;
  // Where whole CSS pixels meet whole device pixels every few device pixels (4 CSS pixels at 1.25), the
  // frame's corner goes on such a point: a browser that rounds in CSS pixels (Chromium emulating a
  // ratio) draws it there too. Moved forward, never off the screen.
  const int grid = PageGrid(ratio);
  frameLeft += (grid - frameLeft % grid) % grid;
  frameTop += (grid - frameTop % grid) % grid;
  place.Frame = {frameLeft, frameTop, frameLeft + frameWidth, frameTop + frameHeight};
  place.Window = {frameLeft - place.Border, frameTop - place.Border - place.TitleBar, frameLeft - place.Border + windowWidth,
                  frameTop - place.Border - place.TitleBar + windowHeight};
  return place;
}
