// The Windows program icon make_icons builds: the sizes Explorer asks for, each whole blocks of
// the 32-pixel art's pixels, read back by an independent decoder (Qt's ICO reader).
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QImageReader>
#include <fstream>
#include <iterator>
#include <map>

#include "Ico.h"
#include "Scaling.h"

namespace {

bool Transparent(Pixel p) { return (p >> 24) == 0; }

Picture ProgramIcon() {
  const std::string path = std::string(NUBERAPO_SOURCE_DIR) + "/resources/icon.ico";
  std::ifstream in(path, std::ios::binary);
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  return ReadIco(bytes, path);
}

// Pixels that differ where the colour shows; under a transparent one only alpha counts.
int Differences(const QImage& image, const Picture& want) {
  int wrong = 0;
  for (int y = 0; y < want.Height; ++y)
    for (int x = 0; x < want.Width; ++x) {
      const Pixel w = want.At(x, y), got = image.pixel(x, y);
      wrong += Transparent(w) ? !Transparent(got) : got != w;
    }
  return wrong;
}

constexpr Pixel K = 0xFF000000, Y = 0xFFFFFF00, G = 0xFF00FF00, o = 0x00000000;

TEST(Halve, KeepsThinLinesAndTakesTheCommonestColour) {
  struct Case { const char* what; std::vector<Pixel> block; Pixel want; };
  for (const Case& c : {Case{"a lone outline pixel on transparency stays", {o, o, o, K}, K},
                        Case{"all transparent stays transparent", {o, o, o, o}, o},
                        Case{"most pixels win", {Y, Y, Y, K}, Y},
                        Case{"a tie goes to the darker, so outlines hold", {Y, K, Y, K}, K},
                        Case{"transparency does not outvote a colour", {o, Y, o, Y}, Y},
                        Case{"two against one with transparency", {G, o, G, Y}, G}}) {
    SCOPED_TRACE(c.what);
    const Picture half = Halve(Picture{2, 2, c.block});
    ASSERT_EQ(half.Width, 1);
    ASSERT_EQ(half.Height, 1);
    EXPECT_EQ(Transparent(half.Pixels[0]) ? o : half.Pixels[0], c.want);
  }
  // Blocks are taken in place: a picture of four different blocks keeps them in order.
  const Picture quad = Halve(Picture{4, 2, {K, K, G, G, K, o, G, o}});
  EXPECT_EQ(quad.Pixels, (std::vector<Pixel>{K, G}));
  EXPECT_THROW(Halve(Picture{3, 2, std::vector<Pixel>(6, K)}), std::invalid_argument);
}

TEST(WindowsIcon, HoldsTheSizesExplorerAsksForAsBlocksOfTheArt) {
  const Picture art = ProgramIcon();
  ASSERT_EQ(art.Width, 32);
  const Picture small = Halve(art);
  // 48 is 1.5 times the art: made from the 16-pixel image three times, so it stays whole blocks.
  const std::map<int, Picture> want = {{16, small}, {32, art}, {48, Enlarge(small, 3)}, {256, Enlarge(art, 8)}};

  const QString path = QString::fromStdString(NUBERAPO_WINDOWS_ICON);
  QImageReader reader(path, "ico");
  ASSERT_TRUE(reader.canRead()) << NUBERAPO_WINDOWS_ICON << ": " << reader.errorString().toStdString();
  ASSERT_EQ(reader.imageCount(), 4);
  std::map<int, QImage> images;
  for (int i = 0; i < reader.imageCount(); ++i) {
    ASSERT_TRUE(reader.jumpToImage(i));
    const QImage image = reader.read().convertToFormat(QImage::Format_ARGB32);
    ASSERT_FALSE(image.isNull()) << "image " << i;
    ASSERT_EQ(image.width(), image.height());
    images[image.width()] = image;
  }
  for (const auto& [size, picture] : want) {
    SCOPED_TRACE(size);
    ASSERT_TRUE(images.count(size)) << "no " << size << " pixel image";
    EXPECT_EQ(Differences(images[size], picture), 0);
  }
  // Small and whole: no image has colours the art has not, and 16 still has its outline.
  int outline = 0;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) outline += images[16].pixel(x, y) == K;
  EXPECT_GT(outline, 20);
}

TEST(WindowsIcon, StoresTheBigImageAsPngAndTheSmallOnesAsBitmaps) {
  QFile file(QString::fromStdString(NUBERAPO_WINDOWS_ICON));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray bytes = file.readAll();
  ASSERT_GE(bytes.size(), 6);
  const auto u16 = [&](int at) { return static_cast<std::uint8_t>(bytes[at]) | static_cast<std::uint8_t>(bytes[at + 1]) << 8; };
  const auto u32 = [&](int at) { return static_cast<std::uint32_t>(u16(at) | u16(at + 2) << 16); };
  ASSERT_EQ(u16(2), 1);  // an icon
  const int count = u16(4);
  for (int i = 0; i < count; ++i) {
    const int entry = 6 + 16 * i;
    const int size = static_cast<std::uint8_t>(bytes[entry]) == 0 ? 256 : static_cast<std::uint8_t>(bytes[entry]);
    const std::uint32_t length = u32(entry + 8), at = u32(entry + 12);
    ASSERT_LE(at + length, static_cast<std::uint32_t>(bytes.size()));
    SCOPED_TRACE(size);
    const bool png = bytes.mid(static_cast<qsizetype>(at), 8) == QByteArray("\x89PNG\r\n\x1a\n", 8);
    EXPECT_EQ(png, size == 256);
    EXPECT_EQ(u16(entry + 6), 32);  // bits per pixel: a real alpha channel, not 16 colours
  }
  // The PNG is deflated: the whole file stays a fraction of the 256 KiB the big image is raw.
  EXPECT_LT(bytes.size(), 24 * 1024);
}

TEST(EncodeIco, RefusesImagesAnIconCannotHold) {
  EXPECT_THROW(EncodeIco({}), std::invalid_argument);
  EXPECT_THROW(EncodeIco({Picture{257, 1, std::vector<Pixel>(257, K)}}), std::invalid_argument);
  EXPECT_THROW(EncodeIco({Picture{2, 2, {K}}}), std::invalid_argument);
}

}  // namespace
