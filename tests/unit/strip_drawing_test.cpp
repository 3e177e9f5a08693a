// The frame painted into the strip: sky, ground, obstacles, item and player, pixel by pixel.
#include <functional>

#include "GameFixture.h"
#include "Resources.h"

namespace {

struct Sheet {
  Picture pixels = ReadBmp(EmbeddedResource("sprites.bmp"), "sprites.bmp");
  Picture mask = ReadBmp(EmbeddedResource("sprites_mask.bmp"), "sprites_mask.bmp");
  bool Drawn(int image, int x, int y) const {
    // Alpha is masked off, so only the colour decides: anything but white is drawn.
    return (mask.At(50 * (image % 4) + x, 50 * (image / 4) + y) & 0xFFFFFF) != 0xFFFFFF;
  }
  Pixel At(int image, int x, int y) const { return pixels.At(50 * (image % 4) + x, 50 * (image / 4) + y) | 0xFF000000u; }
};

// `left` is the strip x of the image's left edge. An image may extend past the right edge, as only
// pixels inside the strip are ever compared.
struct Layer {
  int image;
  int left;
};

Pixel SkyAt(int pos, int x) {
  // Columns are 25 pixels wide and the player's cell is column 2. At Pos 247, column 11 would be
  // 256 and is held at 255; at Pos 0, columns 0 and 1 are held at 0.
  const int a = std::clamp(pos + x / 25 - 2, 0, 255);
  return ColorToPixel(RGB(a, 0, 255 - a));
}

// What a pixel must be: the sky or ground, then each layer in order through its mask.
Pixel Expected(const Sheet& sheet, int pos, const std::vector<Layer>& layers, int x, int y) {
  Pixel p;
  if (y < 50) p = SkyAt(pos, x);
  else if (y == 50 || y == 54 || x == 0 || x == 299) p = ColorToPixel(clBlack);
  else p = ColorToPixel(RGB(255, 200, 200));
  // A later layer replaces an earlier one wherever its mask draws, so callers must list layers in
  // painting order, with the player last.
  for (const Layer& l : layers) {
    const int sx = x - l.left;
    if (sx >= 0 && sx < 50 && y < 50 && sheet.Drawn(l.image, sx, y)) p = sheet.At(l.image, sx, y);
  }
  return p;
}

}  // namespace

class StripTest : public GameTest {
 protected:
  // A course with nothing on it, so each test places exactly what it looks at.
  void StartEmpty() {
    // StartGame has to come first, because it fills the course and creates the strip. An item at
    // 244 is in view only for Pos 235 to 246, so tests in that span must move it.
    StartGame();
    for (int p = FirstPosition; p <= LastPosition; ++p) Course[p] = ckEmpty;
    ItemPos = 244;
  }
  // Changes made directly to Pos, Course or ItemPos show in the strip only after this repaint.
  void Redraw() { Form1->Button1Click(Form1); }

  // Every pixel of the frame against the layers; reports the first few that differ.
  void ExpectFrame(const std::vector<Layer>& layers) {
    int wrong = 0;
    for (int y = 0; y < 55; ++y)
      for (int x = 0; x < 300; ++x) {
        const Pixel want = Expected(sheet, Pos, layers, x, y);
        const Pixel got = Strip->ScanLine(y)[x];
        // The counter rises only on a mismatch and goes on past the five reported, so the final
        // check gives the full number.
        if (got != want && ++wrong <= 5)
          ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << std::hex << got << ", expected " << want;
      }
    EXPECT_EQ(wrong, 0);
  }
  void ExpectColumn(int column, TColor color) {
    // The player's 50-pixel image at x 50 covers columns 2 and 3, so its drawn pixels are skipped
    // there. Any other picture in the column would fail the check.
    for (int y = 0; y < 50; ++y)
      for (int x = 25 * column; x < 25 * column + 25; ++x)
        if (!(column >= 2 && column <= 3 && sheet.Drawn(PlayerImage, x - 50, y))) {
          ASSERT_EQ(Strip->Canvas->Pixels(x, y), color) << "column " << column << " at (" << x << ", " << y << ")";
        }
  }

  Sheet sheet;
};

TEST_F(StripTest, SkyShadesFromBlueAtTheStartToRedAtTheEnd) {
  StartEmpty();
  Redraw();
  for (int c : {0, 1, 2}) ExpectColumn(c, RGB(0, 0, 255));
  ExpectColumn(3, RGB(1, 0, 254));
  ExpectColumn(11, RGB(9, 0, 246));

  Pos = 247;
  Redraw();
  ExpectColumn(0, RGB(245, 0, 10));
  ExpectColumn(10, RGB(255, 0, 0));
  ExpectColumn(11, RGB(255, 0, 0));
  ExpectFrame({{PlayerImage, 50}});
}

TEST_F(StripTest, GroundIsAPinkBandInAOnePixelBlackFrame) {
  StartEmpty();
  Redraw();
  for (int y = 50; y < 55; ++y)
    for (int x = 0; x < 300; ++x) {
      const bool frame = y == 50 || y == 54 || x == 0 || x == 299;
      ASSERT_EQ(Strip->Canvas->Pixels(x, y), frame ? clBlack : RGB(255, 200, 200)) << x << ", " << y;
    }
}

TEST_F(StripTest, SpritesAreDrawnThroughTheirMasksWithSkyAround) {
  StartEmpty();
  Pos = 40;
  // A cell's column is its position minus Pos plus 2: 44 - 40 + 2 = 6, so its picture starts at x
  // 150.
  Course[44] = ckMound;       // column 6
  Course[47] = ckSkeleton;    // column 9
  ItemPos = 43;               // column 5
  Redraw();
  ExpectFrame({{ItemImage, 125}, {ckMound, 150}, {ckSkeleton, 225}, {PlayerImage, 50}});
}

TEST_F(StripTest, LaterColumnsAndThePlayerAreDrawnOverEarlierOnes) {
  StartEmpty();
  Pos = 200;
  // Pictures are two columns wide, so this snake spans x 100 to 149 and the next one, starting at
  // 125, overlaps it.
  Course[202] = ckSnake;      // column 4, against the player
  Course[203] = ckSnake;      // column 5, over the right half of the first
  ItemPos = 199;              // column 1, behind the player
  Redraw();
  ExpectFrame({{ItemImage, 25}, {ckSnake, 100}, {ckSnake, 125}, {PlayerImage, 50}});
}

TEST_F(StripTest, AnObstacleHidesAnItemOnItsCell) {
  StartEmpty();
  Pos = 100;
  Course[105] = ckSkeleton;
  ItemPos = 105;
  Redraw();
  // Item and skeleton share x 25 * (105 - 100 + 2) = 175. Listing the item first requires the
  // skeleton to cover it, while the item may still show where the skeleton's mask is transparent.
  ExpectFrame({{ItemImage, 175}, {ckSkeleton, 175}, {PlayerImage, 50}});
}

TEST_F(StripTest, ThePictureInTheLastColumnIsCutAtTheRightEdge) {
  StartEmpty();
  Pos = 237;
  Course[246] = ckMound;      // column 11, x 275
  Course[249] = ckGiantFace;  // beyond the view
  ItemPos = 240;
  Redraw();
  // Only the mound's left 25 columns fit before x 300. The giant face would be column 14, so it is
  // not listed.
  ExpectFrame({{ItemImage, 125}, {ckMound, 275}, {PlayerImage, 50}});
}

TEST_F(StripTest, TheItemIsDrawnOnlyWithinTheView) {
  StartEmpty();
  Pos = 50;
  // 48 and 59 are the first and last cells in view, columns 0 and 11; 47 and 60 lie just outside.
  for (int item : {47, 48, 59, 60}) {
    ItemPos = item;
    Redraw();
    const bool inView = item >= Pos - 2 && item <= Pos + 9;
    if (inView) ExpectFrame({{ItemImage, 25 * (item - Pos + 2)}, {PlayerImage, 50}});
    else ExpectFrame({{PlayerImage, 50}});
  }
}

TEST_F(StripTest, EveryKeyRedrawsAndShowsTheWholeStrip) {
  StartEmpty();
  Course[5] = ckMound;
  // Enough hit points for the mound to survive the strike, as the final frame still expects it.
  HitPoints[5] = 50;
  Bounty[5] = 50;
  const int before = Window().Presents;
  Press(VK_RIGHT);
  Press(VK_RIGHT);
  Press(VK_RIGHT);
  // The strike's draws must be queued before the key press that uses them.
  random.Add({0, 0});
  Press(VK_RIGHT);  // a strike
  EXPECT_EQ(Window().Presents, before + 4);
  EXPECT_EQ(Window().Screen.Pixels(), Strip->Pixels());
  // Three steps bring Pos to 3 and the strike leaves it there, so the mound on cell 5 is in column
  // 4, at x 100.
  ExpectFrame({{ckMound, 100}, {PlayerImage, 50}});
}
