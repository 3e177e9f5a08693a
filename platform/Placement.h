// Where a window goes on the screen.
#pragma once

struct TRect {
  int Left = 0;
  int Top = 0;
  int Right = 0;  // exclusive
  int Bottom = 0;
  int Width() const { return Right - Left; }
  int Height() const { return Bottom - Top; }
};

struct TPoint {
  int X = 0;
  int Y = 0;
  bool operator==(const TPoint&) const = default;
};

// The top-left corner that centres a window's outer frame of that size in the screen's work area. A
// frame larger than the area keeps its top-left, and so its title bar with the score, on the screen.
TPoint CentredOrigin(const TRect& work, int outerWidth, int outerHeight);
// How many times a box is enlarged where it is shown with its main window's enlargement (the page, which
// zooms the box as a whole): half the main window's logical pixels per game pixel, so the box does not
// dwarf the game, whole, and no more than lets its outer box fit the room. In a room too small for the
// box as described it is made smaller, below 1, until it fits: a box cut off by the edge could not be
// read or closed with the mouse.
double BoxZoom(double mainPixelsPerPixel, int roomWidth, int roomHeight, int boxOuterWidth, int boxOuterHeight);

// The page's main window on whole device pixels. Each browser rounds a length to device pixels its own
// way (Firefox snaps borders to them, Chromium lays out in device pixels, WebKit in 64ths of a CSS pixel),
// so every length from the viewport's corner to the frame is given as whole device pixels, and then no
// rounding can move a game pixel's edge off the device pixel grid. Lengths in are CSS pixels.
struct PageChrome {
  double Border = 0;     // around the window
  double TitleBar = 0;   // above the frame, inside the border
  double SideMargin = 0; // kept free left and right of the window
  double EndMargin = 0;  // kept free above and below everything
  double BelowWidth = 0; // what stands under the window (the touch buttons), with its gap
  double BelowHeight = 0;
};
// In device pixels: the window's outer box (border included), the picture's box in it, device pixels per
// game pixel, and the border and title bar as they must be drawn for the frame to land where it says.
struct PagePlace {
  int Scale = 1;
  int Border = 0;
  int TitleBar = 0;
  TRect Window;
  TRect Frame;
};
// The fewest device pixels, up to 8, that are also whole CSS pixels at that ratio (2 at 2, 5 at 1.25), else 1.
int PageGrid(double devicePixelRatio);
// The window is centred in the viewport with what stands under it, the largest whole enlargement that
// fits (FitPictureScale); a viewport too small keeps the top-left corner on the screen, as CentredOrigin.
PagePlace PlacePageWindow(double viewportWidth, double viewportHeight, double devicePixelRatio, int width, int height,
                          const PageChrome& chrome);
