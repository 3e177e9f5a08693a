// Rectangles, bitmap copies and masked sprites, checked over every pixel of the regions they touch.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "BmpFixture.h"
#include "Graphics.h"
#include "ImageList.h"

namespace {

void ExpectEvery(const TBitmap& b, const std::function<TColor(int, int)>& want) {
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x)
      ASSERT_EQ(PixelToColor(b.ScanLine(y)[x]), want(x, y)) << "at (" << x << ", " << y << ")";
}

void MakeBitmap(TBitmap& b, int w, int h) {
  b.SetWidth(w);
  b.SetHeight(h);
}

}  // namespace

TEST(Canvas, RectangleHasAOnePixelPenOutlineAndExclusiveRightAndBottom) {
  TBitmap b;
  MakeBitmap(b, 10, 8);
  b.Canvas->Pen->Color = RGB(1, 2, 3);
  b.Canvas->Brush->Color = RGB(200, 100, 50);
  b.Canvas->Rectangle(2, 1, 7, 6);
  ExpectEvery(b, [](int x, int y) {
    if (x < 2 || x >= 7 || y < 1 || y >= 6) return clWhite;
    if (x == 2 || x == 6 || y == 1 || y == 5) return RGB(1, 2, 3);
    return RGB(200, 100, 50);
  });
}

TEST(Canvas, RectanglesAreClippedToTheBitmapAndDegenerateOnesDrawNothing) {
  TBitmap b;
  MakeBitmap(b, 6, 4);
  b.Canvas->Pen->Color = clBlack;
  b.Canvas->Brush->Color = RGB(9, 9, 9);
  b.Canvas->Rectangle(-3, -3, 3, 10);
  b.Canvas->Rectangle(4, 1, 4, 3);
  b.Canvas->Rectangle(5, 3, 2, 1);
  ExpectEvery(b, [](int x, int) { return x < 2 ? RGB(9, 9, 9) : x == 2 ? clBlack : clWhite; });
}

// Rectangles are drawn together when the pixels are next read; the result must be that of drawing
// each one at once, in order. A model paints every pixel by the outline rule, one rectangle at a time.
TEST(Canvas, ManyRectanglesInARowLookAsIfEachWereDrawnAtOnce) {
  struct Rect {
    int left, top, right, bottom;
    TColor pen, brush;
  };
  const TColor a = RGB(10, 20, 30), b = RGB(200, 0, 7), c = RGB(0, 255, 0);
  const std::vector<std::vector<Rect>> cases = {
      // side by side, pen and brush alike, over a full-width ground with an outline (the game's strip)
      {{0, 0, 5, 6, a, a}, {5, 0, 10, 6, b, b}, {10, 0, 13, 6, c, c}, {0, 6, 13, 9, clBlack, b}},
      // overlapping, later ones on top, some running past every edge
      {{-2, -1, 8, 5, a, b}, {3, 2, 15, 12, c, a}, {1, 4, 6, 7, b, b}, {-5, 7, 20, 8, clBlack, c}},
      // one and two pixels wide or high, and a gap between two rectangles on the same rows
      {{0, 0, 1, 9, a, b}, {2, 0, 4, 9, c, a}, {6, 3, 13, 4, b, c}, {6, 5, 13, 7, a, c}, {9, 0, 11, 2, c, b}},
      // more than are held back at once
      [] {
        std::vector<Rect> many;
        for (int i = 0; i < 40; ++i)
          many.push_back({i % 13 - 2, i % 9 - 1, i % 13 + 3 + i % 4, i % 9 + 2 + i % 3, RGB(i, 0, 0), RGB(0, i, 0)});
        return many;
      }(),
  };
  for (std::size_t n = 0; n < cases.size(); ++n) {
    TBitmap bitmap;
    MakeBitmap(bitmap, 13, 9);
    std::vector<TColor> model(13 * 9, clWhite);
    for (const Rect& r : cases[n]) {
      bitmap.Canvas->Pen->Color = r.pen;
      bitmap.Canvas->Brush->Color = r.brush;
      bitmap.Canvas->Rectangle(r.left, r.top, r.right, r.bottom);
      for (int y = std::max(r.top, 0); y < std::min(r.bottom, 9); ++y)
        for (int x = std::max(r.left, 0); x < std::min(r.right, 13); ++x)
          model[y * 13 + x] =
              x == r.left || x == r.right - 1 || y == r.top || y == r.bottom - 1 ? r.pen : r.brush;
    }
    SCOPED_TRACE("case " + std::to_string(n));
    ExpectEvery(bitmap, [&](int x, int y) { return model[y * 13 + x]; });
  }
}

TEST(Canvas, ARectangleIsThereForWhateverLooksNextAndDrawingOverItKeepsTheOrder) {
  TBitmap b;
  MakeBitmap(b, 8, 6);
  b.Canvas->Pen->Color = RGB(1, 1, 1);
  b.Canvas->Brush->Color = RGB(2, 2, 2);
  b.Canvas->Rectangle(0, 0, 8, 6);
  EXPECT_EQ(b.Canvas->Pixels(3, 3), RGB(2, 2, 2));  // read through the canvas
  TBitmap dot;
  MakeBitmap(dot, 1, 1);
  dot.ScanLine(0)[0] = ColorToPixel(RGB(9, 9, 9));
  b.Canvas->Rectangle(2, 2, 6, 5);  // held back ...
  b.Canvas->Draw(3, 3, &dot);       // ... and under the copy that follows it
  b.Canvas->Brush->Color = RGB(3, 3, 3);
  b.Canvas->Rectangle(5, 0, 8, 2);
  const std::vector<Pixel>& all = b.Pixels();  // read as a whole, as a front end does
  EXPECT_EQ(PixelToColor(all[3 * 8 + 3]), RGB(9, 9, 9));
  EXPECT_EQ(PixelToColor(all[3 * 8 + 4]), RGB(2, 2, 2));
  EXPECT_EQ(PixelToColor(all[0 * 8 + 6]), RGB(1, 1, 1));
  EXPECT_EQ(PixelToColor(all[1 * 8 + 6]), RGB(1, 1, 1));
  b.Canvas->Rectangle(0, 0, 8, 6);
  b.SetWidth(4);  // a resize forgets what was held back: a new bitmap is white
  ExpectEvery(b, [](int, int) { return clWhite; });
}

TEST(Canvas, DrawCopiesABitmapClippedAtEveryEdge) {
  TBitmap src;
  MakeBitmap(src, 4, 3);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x) src.ScanLine(y)[x] = ColorToPixel(RGB(x, y, 7));
  // Plain names, not a structured binding: clang 14 cannot capture those in the lambda below.
  for (const auto& [x0, y0] : {std::pair{0, 0}, {-2, -1}, {3, 2}, {5, 0}, {-10, 0}}) {
    const int dx = x0, dy = y0;
    TBitmap dst;
    MakeBitmap(dst, 5, 4);
    dst.Canvas->Draw(dx, dy, &src);
    ExpectEvery(dst, [&](int x, int y) {
      const int sx = x - dx, sy = y - dy;
      return sx >= 0 && sx < 4 && sy >= 0 && sy < 3 ? RGB(sx, sy, 7) : clWhite;
    });
  }
}

TEST(ImageList, DrawsOnlyThePixelsTheMaskMarksAndClipsAtTheEdges) {
  // Two 4 x 2 images side by side; the mask leaves holes in each.
  TImageList list;
  list.Width = 4;
  list.Height = 2;
  Picture sheet{8, 2, {}};
  Picture mask{8, 2, {}};
  const char* holes[2] = {"X..XXXX.", ".XX.X..X"};  // X: drawn
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 8; ++x) {
      sheet.Pixels.push_back(ColorToPixel(RGB(10 * x, 10 * y, 255)));
      mask.Pixels.push_back(ColorToPixel(holes[y][x] == 'X' ? clBlack : clWhite));
    }
  list.Load(sheet, mask, "test sheet");
  ASSERT_EQ(list.Count(), 2);

  for (int image : {0, 1})
    for (const auto& [x0, y0] : {std::pair{1, 1}, {-2, 0}, {4, 2}, {0, -1}}) {
      const int dx = x0, dy = y0;
      SCOPED_TRACE(testing::Message() << "image " << image << " at " << dx << ", " << dy);
      TBitmap dst;
      MakeBitmap(dst, 6, 3);
      list.Draw(dst.Canvas, dx, dy, image);
      ExpectEvery(dst, [&](int x, int y) {
        const int sx = x - dx, sy = y - dy;
        if (sx < 0 || sx >= 4 || sy < 0 || sy >= 2 || holes[sy][4 * image + sx] != 'X') return clWhite;
        return RGB(10 * (4 * image + sx), 10 * sy, 255);
      });
    }
}

TEST(ImageList, UnmaskedDrawsEveryPixelOfTheCell) {
  TImageList list;
  list.Width = 2;
  list.Height = 1;
  list.Masked = false;
  const Picture sheet{2, 1, {ColorToPixel(clWhite), ColorToPixel(RGB(1, 2, 3))}};
  list.Load(sheet, Picture{}, "unmasked");  // the mask is not looked at
  TBitmap dst;
  MakeBitmap(dst, 3, 1);
  dst.Canvas->Pen->Color = dst.Canvas->Brush->Color = clBlack;
  dst.Canvas->Rectangle(0, 0, 3, 1);
  list.Draw(dst.Canvas, 1, 0, 0);
  ExpectEvery(dst, [](int x, int) { return x == 0 ? clBlack : x == 1 ? clWhite : RGB(1, 2, 3); });
}

TEST(ImageList, IgnoresIndicesItDoesNotHave) {
  TImageList list;
  list.Width = list.Height = 1;
  list.Load(Picture{1, 1, {ColorToPixel(clBlack)}}, Picture{1, 1, {ColorToPixel(clBlack)}}, "one");
  TBitmap dst;
  MakeBitmap(dst, 2, 2);
  list.Draw(dst.Canvas, 0, 0, -1);
  list.Draw(dst.Canvas, 0, 0, 1);
  ExpectEvery(dst, [](int, int) { return clWhite; });
}

TEST(ImageList, RefusesASheetAndMaskThatDoNotFit) {
  TImageList list;
  list.Width = list.Height = 2;
  const Picture four{4, 2, std::vector<Pixel>(8)};
  const Picture three{3, 2, std::vector<Pixel>(6)};
  EXPECT_THROW(list.Load(four, three, "m"), PictureError);
  EXPECT_THROW(list.Load(three, three, "m"), PictureError);
}
