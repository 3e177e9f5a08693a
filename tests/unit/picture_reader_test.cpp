// The BMP and ICO readers: the pixel formats the program carries, and damaged files.
#include <gtest/gtest.h>

#include "BmpFixture.h"
#include "Picture.h"

using fixture::Bmp;

TEST(ReadBmp, Reads16BitPixelsAsFiveBitsAChannel) {
  // 2 x 2, X1R5G5B5, bottom-up in the file, top-down in the picture.
  auto px = [](int r, int g, int b) {
    // Red sits in bits 10 to 14, and the low byte is stored first: px(3, 7, 23) is 0x0CF7, written
    // as F7 0C.
    const int v = (r << 10) | (g << 5) | b;
    return std::vector<std::uint8_t>{static_cast<std::uint8_t>(v & 0xFF), static_cast<std::uint8_t>(v >> 8)};
  };
  std::vector<std::uint8_t> top = px(31, 0, 0), bottom = px(3, 7, 23);
  for (auto v : px(0, 31, 0)) top.push_back(v);
  for (auto v : px(0, 0, 0)) bottom.push_back(v);
  const Picture p = ReadBmp(Bmp(2, 2, 16, {top, bottom}), "t.bmp");
  ASSERT_EQ(p.Width, 2);
  ASSERT_EQ(p.Height, 2);
  EXPECT_EQ(p.At(0, 0), 0xFFFF0000u);
  EXPECT_EQ(p.At(1, 0), 0xFF00FF00u);
  // Five bits widen to eight by repeating the top bits below: 7 becomes 56 + 1 = 57 and 23 becomes
  // 184 + 5 = 189. A plain shift would leave 31 at 248 instead of 255.
  EXPECT_EQ(p.At(0, 1), 0xFF1839BDu);  // RGB(24, 57, 189) survives the round trip
  EXPECT_EQ(p.At(1, 1), 0xFF000000u);
}

TEST(ReadBmp, ReadsOneBitPixelsThroughThePalette) {
  // 10 pixels wide: the row spans two bytes plus padding.
  const Picture p = ReadBmp(Bmp(10, 1, 1, {{0b10110000, 0b01000000, 0, 0}}, {0x000000, 0xFFFFFF}), "m.bmp");
  // Bits run from the high end of each byte: 10110000 gives pixels 0 to 7, and the leading 01 of
  // the next byte gives pixels 8 and 9.
  const char* want = "X.XX.....X";  // X: palette entry 1, white
  for (int x = 0; x < 10; ++x) EXPECT_EQ(p.At(x, 0), want[x] == 'X' ? 0xFFFFFFFFu : 0xFF000000u) << x;
}

TEST(ReadBmp, ReportsDamagedFilesByNameAndFault) {
  // Each damaged file is a copy of this one with a single fault, so the message can be tied to its
  // cause.
  const auto good = Bmp(2, 1, 16, {{0, 0, 0, 0}});
  auto truncated = good;
  truncated.resize(truncated.size() - 1);
  auto badMagic = good;
  badMagic[0] = 'X';
  auto hugeWidth = good;
  // The width is a little-endian 32-bit field at offset 18. Setting its lowest and highest bytes
  // makes it 0x7F0000FF, still positive when read as signed.
  hugeWidth[18] = 0xFF;
  hugeWidth[21] = 0x7F;
  auto compressed = good;
  compressed[30] = 1;
  auto pixelsPastEnd = good;
  // Offset 10 says where the pixels begin; 240 lies beyond the end of this small file.
  pixelsPastEnd[10] = 0xF0;
  auto oddDepth = good;
  oddDepth[28] = 7;
  // Complete in length, but its set bits select palette entry 1 while only entry 0 exists.
  const auto paletteOverrun = Bmp(8, 1, 1, {{0xFF, 0, 0, 0}}, {0x000000});

  struct Case { const char* name; std::vector<std::uint8_t> bytes; const char* fault; };
  for (const Case& c : {Case{"truncated", truncated, "truncated"}, Case{"magic", badMagic, "not a BMP"},
                        Case{"width", hugeWidth, "bad size"}, Case{"rle", compressed, "compressed"},
                        Case{"offset", pixelsPastEnd, "truncated"}, Case{"depth", oddDepth, "bits per pixel"},
                        Case{"palette", paletteOverrun, "past the palette"},
                        Case{"empty", {}, "truncated"}}) {
    SCOPED_TRACE(c.name);
    try {
      ReadBmp(c.bytes, "sheet.bmp");
      // Reached only when the reader did not throw. The failure is not fatal, so the remaining
      // cases still run.
      ADD_FAILURE() << "accepted";
    } catch (const PictureError& e) {
      EXPECT_NE(std::string(e.what()).find("sheet.bmp"), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find(c.fault), std::string::npos) << e.what();
    }
  }
}

TEST(ReadIco, AppliesTheAndMaskAsTransparency) {
  // One 2 x 2 image at 24 bits: header, then bottom-up colour rows, then the AND mask.
  std::vector<std::uint8_t> b;
  fixture::Put16(b, 0);
  fixture::Put16(b, 1);
  fixture::Put16(b, 1);
  const std::vector<std::uint8_t> entry = {2, 2, 0, 0, 1, 0, 24, 0};
  b.insert(b.end(), entry.begin(), entry.end());
  // The 40-byte header is followed by two colour rows of 6 bytes padded to 8 and two mask rows
  // padded to 4, 64 bytes in all.
  const std::uint32_t size = 40 + 2 * 8 + 2 * 4;
  fixture::Put32(b, size);
  // The image starts right after the 6-byte directory header and its one 16-byte entry.
  fixture::Put32(b, 22);
  fixture::Put32(b, 40);
  fixture::Put32(b, 2);
  // An icon's header counts colour and mask rows together, so a height of 4 means a picture 2
  // high.
  fixture::Put32(b, 4);
  fixture::Put16(b, 1);
  fixture::Put16(b, 24);
  for (int i = 0; i < 6; ++i) fixture::Put32(b, 0);
  const std::vector<std::uint8_t> rows = {0, 0, 255, 0, 255, 0, 0, 0,   // bottom: red, green
                                          255, 0, 0, 0, 0, 0, 0, 0};    // top: blue, black
  b.insert(b.end(), rows.begin(), rows.end());
  // Mask rows are also bottom-up: 0x40 sets the second pixel of the bottom row, 0x80 the first
  // pixel of the top row.
  const std::vector<std::uint8_t> mask = {0x40, 0, 0, 0, 0x80, 0, 0, 0};  // bottom right, top left
  b.insert(b.end(), mask.begin(), mask.end());

  const Picture p = ReadIco(b, "i.ico");
  ASSERT_EQ(p.Width, 2);
  ASSERT_EQ(p.Height, 2);
  EXPECT_EQ(p.At(0, 0), 0x000000FFu);  // blue, transparent
  EXPECT_EQ(p.At(1, 0), 0xFF000000u);
  EXPECT_EQ(p.At(0, 1), 0xFFFF0000u);
  EXPECT_EQ(p.At(1, 1), 0x0000FF00u);  // green, transparent

  auto cut = b;
  // The three bytes removed are only padding of the last mask row, yet the file must still be
  // rejected.
  cut.resize(cut.size() - 3);
  EXPECT_THROW(ReadIco(cut, "i.ico"), PictureError);
}
