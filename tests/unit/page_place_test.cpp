// The page's own placement: the main window on whole device pixels at any ratio, and the About box
// zoomed to fit the viewport.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "Placement.h"
#include "Scaling.h"

namespace {

// The page's style sheet: a 1 px border, a 22 px title bar, 12 px margins; on a touch screen no side
// margin and two buttons of 216 x 72 under the window, 16 below it.
const PageChrome Desktop{1, 22, 12, 12, 0, 0};
const PageChrome Touch{1, 22, 0, 12, 216, 88};

TEST(PagePlace, CssAndDevicePixelsMeetEveryFewDevicePixelsAtSomeRatios) {
  struct Case { double ratio; int grid; };
  const Case cases[] = {{1, 1},   {2, 2},         {3, 3},     {1.25, 5},          {1.5, 3},        {1.75, 7},
                        {2.625, 1}, {60.0 / 23, 1}, {1.1, 1}, {2.0 / 3, 2}, {1.0 / 3, 1}, {0, 1}};
  for (const Case& c : cases) EXPECT_EQ(PageGrid(c.ratio), c.grid) << c.ratio;
}

TEST(PagePlace, AtRatio125TheFrameIsCentredOnAPointWhereCssAndDevicePixelsMeet) {
  const PagePlace p = PlacePageWindow(1000, 500, 1.25, 300, 55, Desktop);
  EXPECT_EQ(p.Scale, 4);
  EXPECT_EQ(p.Border, 1);
  EXPECT_EQ(p.TitleBar, 28);
  // 1202 x 250 in 1250 x 625 is at (24, 187); the frame, at (25, 216), moves on to the next 5 down.
  EXPECT_EQ(p.Frame.Left, 25);
  EXPECT_EQ(p.Frame.Top, 220);
  EXPECT_EQ(p.Frame.Width(), 1200);
  EXPECT_EQ(p.Frame.Height(), 220);
  EXPECT_EQ(p.Window.Left, 24);
  EXPECT_EQ(p.Window.Top, 191);
}

// Whatever the ratio and the viewport: the frame inside the window's border and title bar, a whole
// block per game pixel, on the grid, the largest step that fits, centred, and never off the top-left.
TEST(PagePlace, AnyRatioAndViewportGivesAWholeFrameInItsWindowCentredAndOnTheGrid) {
  const double ratios[] = {1, 1.25, 1.5, 1.75, 2, 2.625, 60.0 / 23, 3, 1.0 / 3, 2.0 / 3, 1.1, 0.9};
  struct Room { double width, height; const PageChrome* chrome; };
  const Room rooms[] = {{1000, 500, &Desktop}, {641, 359, &Desktop}, {1201, 777, &Desktop},
                        {412, 800, &Touch},    {320, 568, &Touch},   {200, 90, &Desktop}};
  for (const double ratio : ratios)
    for (const Room& room : rooms) {
      SCOPED_TRACE(testing::Message() << room.width << " x " << room.height << " at " << ratio);
      const PageChrome& chrome = *room.chrome;
      const PagePlace p = PlacePageWindow(room.width, room.height, ratio, 300, 55, chrome);
      EXPECT_GE(p.Border, 1);
      EXPECT_LE(p.Border, std::max(1.0, ratio));
      EXPECT_EQ(p.TitleBar, std::lround(22 * ratio));
      EXPECT_EQ(p.Frame.Width(), 300 * p.Scale);
      EXPECT_EQ(p.Frame.Height(), 55 * p.Scale);
      EXPECT_EQ(p.Frame.Left, p.Window.Left + p.Border);
      EXPECT_EQ(p.Frame.Top, p.Window.Top + p.Border + p.TitleBar);
      EXPECT_EQ(p.Window.Width(), p.Frame.Width() + 2 * p.Border);
      EXPECT_EQ(p.Window.Height(), p.TitleBar + p.Frame.Height() + 2 * p.Border);
      const int grid = PageGrid(ratio);
      EXPECT_EQ(p.Frame.Left % grid, 0);
      EXPECT_EQ(p.Frame.Top % grid, 0);
      EXPECT_GE(p.Window.Left, 0);
      EXPECT_GE(p.Window.Top, 0);
      const int roomWidth = static_cast<int>(std::floor(room.width * ratio + 1e-6));
      const int roomHeight = static_cast<int>(std::floor(room.height * ratio + 1e-6));
      const int below = static_cast<int>(std::ceil(chrome.BelowHeight * ratio));
      const int spareWidth = roomWidth - p.Window.Width();
      const int spareHeight = roomHeight - p.Window.Height() - below;
      if (p.Scale > 1) {
        // It fits, margins and all.
        EXPECT_GE(spareWidth, 2 * std::lround(chrome.SideMargin * ratio));
        EXPECT_GE(spareHeight, 2 * std::lround(chrome.EndMargin * ratio));
      }
      if (spareWidth >= 0 && chrome.BelowWidth == 0)
        EXPECT_LE(std::abs(2 * p.Window.Left - spareWidth), 1 + 2 * (grid - 1)) << "centred across";
      if (spareHeight >= 0) EXPECT_LE(std::abs(2 * p.Window.Top - spareHeight), 1 + 2 * (grid - 1)) << "centred down";
    }
}

TEST(Placement, ABoxOnThePageTakesHalfTheMainWindowsStepAndShrinksToFitASmallViewport) {
  struct Case { double mainStep; int roomWidth, roomHeight, boxWidth, boxHeight; double zoom; };
  const Case cases[] = {
      {1, 1000, 500, 279, 119, 1}, {2, 1000, 500, 279, 119, 1}, {3, 1000, 500, 279, 119, 1},
      {4, 1000, 500, 279, 119, 2}, {6, 1000, 500, 279, 119, 3}, {4.5, 1000, 500, 279, 119, 2},
      {6, 600, 500, 279, 119, 2},  // the width is the limit
      {6, 1000, 300, 279, 119, 2},  // the height is
      {1, 279, 119, 279, 119, 1},  // just fits
      // 200 x 90 less 8 on each side: 184 x 74, and the box shrinks, to a whole hundredth that fits.
      {1, 184, 74, 279, 119, 0.62}, {6, 184, 74, 279, 119, 0.62}, {1, 304, 104, 279, 119, 0.87},
      {1, 0, 74, 279, 119, 0.01},  // no room at all still shows it
  };
  for (const Case& c : cases)
    EXPECT_DOUBLE_EQ(BoxZoom(c.mainStep, c.roomWidth, c.roomHeight, c.boxWidth, c.boxHeight), c.zoom)
        << c.mainStep << " in " << c.roomWidth << " x " << c.roomHeight;
}

}  // namespace
