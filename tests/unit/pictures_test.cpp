// The game's pictures: the committed files against their text sources, each sprite's extent and colours, the icon, and the picture tool's encoders and errors.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "Picture.h"
#include "PictureSource.h"

namespace {

// Checks the pictures from both ends: the committed files are rebuilt from their text sources and
// compared, then read back with the game's own readers and examined pixel by pixel. The
// SpriteSheet fixture loads the colour sheet and its mask for each test, and the mask alone
// decides whether a pixel counts as drawn. The remaining tests feed small sources through the
// parser and encoders, checking both the pixels that come back and the messages for faulty input.
const std::string Root = NUBERAPO_SOURCE_DIR;

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened fails the test but
// still returns, with an empty vector, because gtest's ASSERT macros cannot be used in a function
// that returns a value.
std::vector<std::uint8_t> ReadFile(const std::string& relative) {
  std::ifstream in(Root + "/" + relative, std::ios::binary);
  EXPECT_TRUE(in) << relative;
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string ReadText(const std::string& relative) {
  const auto bytes = ReadFile(relative);
  return {bytes.begin(), bytes.end()};
}

// The path is passed a second time as the name the parser puts at the front of its error messages.
PictureSource LoadSource(const std::string& relative) {
  return ParsePictureSource(ReadText(relative), relative);
}

constexpr Pixel Opaque(int r, int g, int b) {
  // Alpha sits in the top byte, then red, green and blue: Opaque(24, 189, 0) is 0xFF18BD00.
  // Comparing with such a value therefore also requires the pixel to be fully opaque.
  return 0xFF000000u | (static_cast<Pixel>(r) << 16) | (static_cast<Pixel>(g) << 8) | static_cast<Pixel>(b);
}
constexpr Pixel White = Opaque(255, 255, 255);
constexpr Pixel Black = Opaque(0, 0, 0);
int Red(Pixel p) { return (p >> 16) & 0xFF; }
int Green(Pixel p) { return (p >> 8) & 0xFF; }
int Blue(Pixel p) { return p & 0xFF; }

TEST(CommittedPictures, AreWhatMakePicturesBuildsFromTheirSources) {
  using Encoder = std::function<std::vector<std::uint8_t>(const PictureSource&)>;
  struct Case { const char* source; Encoder encode; const char* file; };
  for (const Case& c : {Case{"resources/pictures/sprites.txt", EncodeColorBmp, "resources/sprites.bmp"},
                        Case{"resources/pictures/sprites.txt", EncodeMaskBmp, "resources/sprites_mask.bmp"},
                        Case{"resources/pictures/icon.txt", EncodeIco, "resources/icon.ico"}}) {
    // The comparison is byte for byte, so a change to an encoder makes the committed files stale
    // just as a change to a source does. Comparing inside EXPECT_TRUE keeps a failure from
    // printing both byte arrays.
    SCOPED_TRACE(c.file);
    const auto built = c.encode(LoadSource(c.source));
    EXPECT_TRUE(built == ReadFile(c.file)) << c.file << " is stale: run make_pictures resources";
  }
}

constexpr int Cell = 50;
constexpr int GroundRow = Cell - 1;  // where every sprite's foot stands

struct Box {
  // The starting values are inside out, so the first drawn pixel sets all four edges: a pixel at
  // (9, 6) gives 9, 9, 6, 6. A cell with nothing drawn keeps them and equals Box{}. The order, X0,
  // X1, Y0, Y1, is the one the expected boxes are written in.
  int X0 = Cell, X1 = -1, Y0 = Cell, Y1 = -1;
  bool operator==(const Box&) const = default;
};

class SpriteSheet : public testing::Test {
 protected:
  // The size checks come first because the helpers below index pixels without checking bounds of
  // their own. They are fatal, so a sheet of the wrong size stops the test before its body runs.
  void SetUp() override {
    sheet_ = ReadBmp(ReadFile("resources/sprites.bmp"), "sprites.bmp");
    mask_ = ReadBmp(ReadFile("resources/sprites_mask.bmp"), "sprites_mask.bmp");
    ASSERT_EQ(sheet_.Width, 4 * Cell);
    ASSERT_EQ(sheet_.Height, 2 * Cell);
    ASSERT_EQ(mask_.Width, 4 * Cell);
    ASSERT_EQ(mask_.Height, 2 * Cell);
  }

  // Images are numbered along the rows, four to a row: image 5 has its left edge at 50 * (5 % 4) =
  // 50 and its top at 50 * (5 / 4) = 50.
  static int Left(int image) { return Cell * (image % 4); }
  static int Top(int image) { return Cell * (image / 4); }
  // Black in the mask means drawn. The colour sheet cannot tell, since white there is either paint
  // or background.
  bool Drawn(int image, int x, int y) const { return mask_.At(Left(image) + x, Top(image) + y) == Black; }
  Pixel Color(int image, int x, int y) const { return sheet_.At(Left(image) + x, Top(image) + y); }

  Box Bounds(int image) const {
    Box b;
    for (int y = 0; y < Cell; ++y)
      for (int x = 0; x < Cell; ++x)
        if (Drawn(image, x, y)) b = {std::min(b.X0, x), std::max(b.X1, x), std::min(b.Y0, y), std::max(b.Y1, y)};
    return b;
  }

  // Drawn pixels of `image` within columns [x0, x1] that `match` accepts.
  int Count(int image, const std::function<bool(Pixel)>& match, int x0 = 0, int x1 = Cell - 1) const {
    // Both column ends are included, so 0 to 5 covers six columns. The mask is asked first, which
    // keeps the white background out of a count of white pixels.
    int n = 0;
    for (int y = 0; y < Cell; ++y)
      for (int x = x0; x <= x1; ++x)
        if (Drawn(image, x, y) && match(Color(image, x, y))) ++n;
    return n;
  }

  Picture sheet_, mask_;
};

TEST_F(SpriteSheet, EachImageFillsItsBoxAndStandsOnTheGround) {
  struct Case { const char* what; int image; Box box; };
  for (const Case& c : {Case{"player", 0, {9, 38, 6, 49}}, Case{"mound", 1, {4, 46, 29, 49}},
                        Case{"skeleton", 2, {9, 30, 6, 49}}, Case{"snake", 3, {1, 48, 22, 49}},
                        Case{"giant face", 4, {4, 49, 5, 49}}, Case{"energy item", 5, {10, 38, 13, 49}}}) {
    SCOPED_TRACE(c.what);
    const Box got = Bounds(c.image);
    EXPECT_EQ(got, c.box) << "x " << got.X0 << ".." << got.X1 << ", y " << got.Y0 << ".." << got.Y1;
    // Already implied by the box, but stated separately so that a wrong foot shows up even if the
    // table is edited to match a moved sprite.
    EXPECT_EQ(got.Y1, GroundRow);
  }
}

TEST_F(SpriteSheet, UnusedCellsAndTransparentPixelsAreBlankWhite) {
  for (int image : {6, 7}) EXPECT_EQ(Bounds(image), Box{}) << "cell " << image;
  int undrawnNotWhite = 0;
  for (int y = 0; y < sheet_.Height; ++y)
    for (int x = 0; x < sheet_.Width; ++x) {
      // A mask pixel of any other value would be neither drawn nor transparent, so it stops the
      // test at once. Wrong colours under the transparent part are only counted, giving one
      // failure instead of one per pixel.
      const Pixel m = mask_.At(x, y);
      ASSERT_TRUE(m == Black || m == White) << x << "," << y;
      if (m == White && sheet_.At(x, y) != White) ++undrawnNotWhite;
    }
  EXPECT_EQ(undrawnNotWhite, 0);
}

TEST_F(SpriteSheet, ImagesCarryTheirSignatureColours) {
  // The wanted colour is captured by value because the returned matcher outlives the call that
  // made it.
  const auto exactly = [](Pixel want) { return [want](Pixel p) { return p == want; }; };
  // A range, not one colour: any strong red passes, while yellow fails on its green of 255.
  const auto reddish = [](Pixel p) { return Red(p) >= 200 && Green(p) < 100 && Blue(p) < 100; };
  struct Case { const char* what; int image; std::function<bool(Pixel)> match; int x0, x1; };
  for (const Case& c : {Case{"black player", 0, exactly(Black), 0, Cell - 1},
                        Case{"olive skeleton", 2, exactly(Opaque(24, 57, 0)), 0, Cell - 1},
                        Case{"green snake", 3, exactly(Opaque(24, 189, 0)), 0, Cell - 1},
                        Case{"red tongue at the snake's left", 3, reddish, 0, 5},
                        Case{"yellow face", 4, exactly(Opaque(255, 255, 0)), 0, Cell - 1},
                        Case{"cyan jar", 5, exactly(Opaque(189, 255, 255)), 0, Cell - 1}}) {
    EXPECT_GT(Count(c.image, c.match, c.x0, c.x1), 0) << c.what;
  }
  // The snake's red belongs to the tongue, not spread over the body.
  EXPECT_EQ(Count(3, reddish, 6, Cell - 1), 0);
}

TEST_F(SpriteSheet, JarLidIsWhiteYetDrawn) {
  // White is also the sheet's transparent colour, so only the mask keeps the lid.
  int lid = 0;
  // The top six rows of the jar's box, which spans columns 10 to 38 and starts at row 13.
  for (int y = 13; y <= 18; ++y)
    for (int x = 10; x <= 38; ++x)
      if (Drawn(5, x, y) && Color(5, x, y) == White) ++lid;
  EXPECT_GT(lid, 20);
}

TEST(Icon, IsThirtyTwoSquareWithAYellowFaceUpperRight) {
  const Picture icon = ReadIco(ReadFile("resources/icon.ico"), "icon.ico");
  ASSERT_EQ(icon.Width, 32);
  ASSERT_EQ(icon.Height, 32);
  for (auto [x, y] : {std::array{0, 0}, std::array{31, 0}, std::array{0, 31}, std::array{31, 31}})
    EXPECT_EQ(icon.At(x, y) >> 24, 0u) << "corner " << x << "," << y;

  // Opaque pixels of one colour in each 16 x 16 quarter: [top][left].
  const auto quarters = [&](Pixel want) {
    // Integer division picks the quarter: the pixel at x 20, y 5 adds to n[5 / 16][20 / 16], which
    // is n[0][1], the upper right.
    std::array<std::array<int, 2>, 2> n{};
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x)
        if (icon.At(x, y) == want) ++n[y / 16][x / 16];
    return n;
  };
  const auto yellow = quarters(Opaque(255, 255, 0));
  // A quarter holds 256 pixels, so at least 64 of them must be yellow.
  EXPECT_GE(yellow[0][1], 16 * 16 / 4) << "the face fills much of the upper right";
  EXPECT_GT(yellow[0][1], yellow[1][0]);
  const auto black = quarters(Black);
  EXPECT_GT(black[1][0], 0) << "the walker at the lower left";
}

// Sources small enough to check each encoded pixel through the game's own reader.
TEST(PictureSourceEncoding, RoundTripsThroughTheReader) {
  // Comments, blank lines and CRLF endings are allowed anywhere; 3 pixels wide makes every row padded.
  const std::string text =
      "# test picture\r\n"
      "size 3 2\r\n"
      ". transparent\r\n"
      "K 000000\r\n"
      "W FFFFFF\r\n"
      "\r\n"
      "R FF0000\r\n"
      "pixels\r\n"
      "KW.\r\n"
      "# between rows\r\n"
      ".RK\r\n";
  const PictureSource src = ParsePictureSource(text, "t.txt");
  ASSERT_EQ(src.Width, 3);
  ASSERT_EQ(src.Height, 2);

  const Picture color = ReadBmp(EncodeColorBmp(src), "t.bmp");
  const Picture mask = ReadBmp(EncodeMaskBmp(src), "t_mask.bmp");
  const Picture icon = ReadIco(EncodeIco(src), "t.ico");
  const Pixel red = Opaque(255, 0, 0);
  // The transparent pixels are expected as white, the same as the painted W beside them; the table
  // of drawn pixels below is what separates the two.
  const std::array<std::array<Pixel, 3>, 2> colors = {{{Black, White, White}, {White, red, Black}}};
  const std::array<std::array<bool, 3>, 2> drawn = {{{true, true, false}, {false, true, true}}};
  for (const Picture* p : {&color, &mask, &icon}) {
    ASSERT_EQ(p->Width, 3);
    ASSERT_EQ(p->Height, 2);
  }
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) {
      SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
      EXPECT_EQ(color.At(x, y), colors[y][x]);
      EXPECT_EQ(mask.At(x, y), drawn[y][x] ? Black : White);
      // The icon carries transparency in its alpha, so its colour is compared only where a pixel
      // is drawn.
      EXPECT_EQ(icon.At(x, y) >> 24, drawn[y][x] ? 0xFFu : 0u);
      if (drawn[y][x]) {
        EXPECT_EQ(icon.At(x, y), colors[y][x]);
      }
    }
}

TEST(PictureSourceErrors, NameTheFileAndLine) {
  const std::string head = "size 3 2\n. transparent\nK 000000\npixels\n";  // palette on lines 2-3, rows from 5
  struct Case { const char* what; std::string text; int line; const char* fault; };
  const Case cases[] = {
      {"unknown character", head + "K.K\n.Q.\n", 6, "unknown palette character 'Q'"},
      {"short row", head + "K.\nKKK\n", 5, "row has 2"},
      {"long row", head + "KKK\nKKKK\n", 6, "row has 4"},
      {"too few rows", head + "KKK\n# end\n", 6, "1 of 2 rows"},
      {"too many rows", head + "KKK\nKKK\n...\n", 7, "more than 2 rows"},
      {"no pixels section", "size 3 2\nK 000000\n", 2, "no \"pixels\""},
      {"bad size", "size 3\n", 1, "size WIDTH HEIGHT"},
      {"bad colour", "size 1 1\nK 00000G\npixels\nK\n", 2, "six hex digits"},
      {"palette character twice", "size 1 1\nK 000000\nK FFFFFF\npixels\nK\n", 3, "given twice"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      ParsePictureSource(c.text, "art.txt");
      // Reached only if the parser returns normally; a fault that is accepted must not pass
      // unnoticed.
      ADD_FAILURE() << "accepted";
    } catch (const PictureSourceError& e) {
      const std::string message = e.what();
      // Searching backwards from position 0 can only match at the very start, so this tests that
      // the message begins with the file and line.
      EXPECT_EQ(message.rfind("art.txt:" + std::to_string(c.line) + ": ", 0), 0u) << message;
      EXPECT_NE(message.find(c.fault), std::string::npos) << message;
    }
  }
}

TEST(PictureSourceErrors, AnIconColourOutsideTheStandardOnesNamesItsPaletteLine) {
  const PictureSource src = ParsePictureSource("size 1 1\n. transparent\nX 183900\npixels\nX\n", "art.txt");
  try {
    EncodeIco(src);
    ADD_FAILURE() << "accepted";
  } catch (const PictureSourceError& e) {
    const std::string message = e.what();
    EXPECT_EQ(message.rfind("art.txt:3: ", 0), 0u) << message;
    EXPECT_NE(message.find("16 standard colours"), std::string::npos) << message;
  }
}

// The sheet is palettized: any colour comes back exact, those 5 bits a channel would lose included,
// and a colour written twice, or white beside transparent, takes one palette entry.
TEST(PictureSourceEncoding, TheSheetKeepsEveryColourExactly) {
  // A and C are the same colour under two characters, and W has the colour used for transparent,
  // so five palette lines come down to three colours. Cut to 5 bits a channel, the 3A would lose
  // its low bits and become 38.
  const PictureSource src = ParsePictureSource(
      "size 5 1\n. transparent\nW FFFFFF\nA 183A01\nB 07FF81\nC 183A01\npixels\nAB.WC\n", "art.txt");
  const auto bytes = EncodeColorBmp(src);
  const Picture color = ReadBmp(bytes, "t.bmp");
  ASSERT_EQ(color.Width, 5);
  ASSERT_EQ(color.Height, 1);
  const std::array<Pixel, 5> want = {Opaque(0x18, 0x3A, 0x01), Opaque(0x07, 0xFF, 0x81), White, White,
                                     Opaque(0x18, 0x3A, 0x01)};
  for (int x = 0; x < 5; ++x) EXPECT_EQ(color.At(x, 0), want[x]) << "column " << x;
  ASSERT_GE(bytes.size(), 50u);
  // The BMP header's count of used colours starts at byte 46, low byte first, after the 14-byte
  // file header and 32 bytes of the info header. The size check above makes sure its four bytes
  // exist.
  EXPECT_EQ(bytes[46], 3u) << "palette entries: white, and the two colours once each";
}

// Every pixel of the committed sheet, read by the game's reader, is its source's colour.
TEST_F(SpriteSheet, EveryPixelIsItsSourceColour) {
  const PictureSource src = LoadSource("resources/pictures/sprites.txt");
  int wrong = 0;
  for (int y = 0; y < sheet_.Height; ++y)
    for (int x = 0; x < sheet_.Width; ++x) {
      const PaletteEntry& e = src.At(x, y);
      // The source's colour has no alpha, so it is added before comparing; a transparent entry
      // must come out as white.
      if (sheet_.At(x, y) != (e.Transparent ? White : (0xFF000000u | e.Color))) ++wrong;
    }
  EXPECT_EQ(wrong, 0);
}

}  // namespace
