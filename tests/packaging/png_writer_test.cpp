// The PNG writer: its checksums, and files that an independent decoder (Qt's) reads back exactly.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QImage>
#include <string_view>

#include "Png.h"

namespace {

std::span<const std::uint8_t> AsBytes(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

QImage Decode(const std::vector<std::uint8_t>& png) {
  const QByteArray bytes(reinterpret_cast<const char*>(png.data()), static_cast<qsizetype>(png.size()));
  return QImage::fromData(bytes, "PNG").convertToFormat(QImage::Format_ARGB32);
}

// Every pixel differs from its neighbours, so a row or channel out of place shows.
Picture Pattern(int width, int height) {
  Picture p{width, height, {}};
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const std::uint32_t alpha = (x + y) % 3 == 0 ? 0x00 : (x % 5 == 0 ? 0x80 : 0xFF);
      p.Pixels.push_back((alpha << 24) | ((x * 7u & 0xFF) << 16) | ((y * 13u & 0xFF) << 8) |
                         ((x ^ y) & 0xFF));
    }
  return p;
}

TEST(Checksums, MatchPublishedCheckValues) {
  struct Case { std::string_view text; std::uint32_t crc; };
  for (const Case& c : {Case{"", 0x00000000u}, Case{"123456789", 0xCBF43926u}, Case{"Wikipedia", 0xADAAC02Eu}}) {
    SCOPED_TRACE(std::string(c.text));
    EXPECT_EQ(Crc32(AsBytes(c.text)), c.crc);
  }
}

TEST(EncodePng, DecodesToTheSamePixels) {
  // Past 64 KiB of raw rows too, where a hand-made deflate stream would need a second block.
  struct Case { int width, height; };
  for (const Case& c : {Case{1, 1}, Case{3, 2}, Case{64, 255}, Case{64, 256}, Case{300, 256}}) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    const Picture picture = Pattern(c.width, c.height);
    const QImage image = Decode(EncodePng(picture));
    ASSERT_FALSE(image.isNull());
    ASSERT_EQ(image.width(), c.width);
    ASSERT_EQ(image.height(), c.height);
    int wrong = 0;
    for (int y = 0; y < c.height; ++y)
      for (int x = 0; x < c.width; ++x) wrong += image.pixel(x, y) != picture.At(x, y);
    EXPECT_EQ(wrong, 0);
  }
}

TEST(EncodePng, RefusesAPictureWhosePixelsDoNotFitItsSize) {
  EXPECT_THROW(EncodePng(Picture{2, 2, {0, 0, 0}}), std::invalid_argument);
  EXPECT_THROW(EncodePng(Picture{0, 0, {}}), std::invalid_argument);
}

}  // namespace
