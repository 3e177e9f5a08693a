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
// dwarf the game, whole, at least 1, and no more than lets its outer width fit the room.
int BoxZoom(double mainPixelsPerPixel, int room, int boxOuterWidth);
