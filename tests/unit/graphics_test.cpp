// Rectangles, bitmap copies and masked sprites, checked over every pixel of the regions they touch.
#include <gtest/gtest.h>

#include <functional>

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

TEST(Canvas, DrawCopiesABitmapClippedAtEveryEdge) {
  TBitmap src;
  MakeBitmap(src, 4, 3);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x) src.ScanLine(y)[x] = ColorToPixel(RGB(x, y, 7));
  for (auto [dx, dy] : {std::pair{0, 0}, {-2, -1}, {3, 2}, {5, 0}, {-10, 0}}) {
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
    for (auto [dx, dy] : {std::pair{1, 1}, {-2, 0}, {4, 2}, {0, -1}}) {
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
