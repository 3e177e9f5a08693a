// The browser front end's enlargement: the largest whole number of device pixels per game pixel that fits.
#include <gtest/gtest.h>

#include "Look.h"

TEST(WebScale, TheLargestWholeStepThatFitsTheRoomAndTheRatio) {
  struct Case { const char* what; double width, height, ratio; int k; };
  const Case cases[] = {
      // A phone in portrait, 320 CSS pixels wide less the border: 300 x 55 fits at ratios 2 and 3.
      {"portrait phone at 2", 318, 432, 2, 2},
      {"portrait phone at 3", 318, 432, 3, 3},
      // Three steps would be 450 x 82.5 CSS pixels: browsers draw half CSS pixels as uneven blocks.
      {"landscape phone at 2", 566, 184, 2, 2},
      {"desktop at 1", 974, 452, 1, 3},
      {"desktop at 2, an odd step is passed over", 824, 452, 2, 4},
      {"the height is the limit", 2000, 120, 1, 2},
      // At 1.5, four steps would be 146.67 CSS pixels high: three (600 x 110) lands on device pixels.
      {"zoomed to 150 %", 974, 452, 1.5, 3},
      {"too small for one step still shows one", 100, 20, 1, 1},
      {"no ratio", 974, 452, 0, 1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(webfront::DevicePixelsPerPixel(c.width, c.height, c.ratio, 300, 55), c.k) << c.what;
}
