// The PNG writer: its checksums, and files that an independent decoder (Qt's) and the inflate and
// unfilter steps written out below read back exactly, whichever filter each row took.
#include <gtest/gtest.h>
#include <zlib.h>

#include <QByteArray>
#include <QImage>
#include <cstdlib>
#include <set>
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

std::uint32_t BigEndian(const std::uint8_t* p) {
  return (std::uint32_t{p[0]} << 24) | (p[1] << 16) | (p[2] << 8) | p[3];
}

// A PNG read as the format says: chunks, the IDAT inflated, each row unfiltered by the type it starts
// with, then RGBA or indices into the palette and its alphas. `filters` gets each row's type.
struct Decoded {
  Picture picture;
  int colourType = 0, depth = 0;
  std::vector<int> filters;
};

Decoded DecodeByHand(const std::vector<std::uint8_t>& png) {
  Decoded d;
  EXPECT_GE(png.size(), 8u);
  std::vector<std::uint8_t> deflated, palette, alphas;
  for (std::size_t at = 8; at + 12 <= png.size();) {
    const std::uint32_t length = BigEndian(&png[at]);
    const std::string type(png.begin() + static_cast<long>(at) + 4, png.begin() + static_cast<long>(at) + 8);
    const std::uint8_t* data = &png[at + 8];
    if (type == "IHDR") {
      d.picture.Width = static_cast<int>(BigEndian(data));
      d.picture.Height = static_cast<int>(BigEndian(data + 4));
      d.depth = data[8];
      d.colourType = data[9];
    } else if (type == "PLTE") {
      palette.assign(data, data + length);
    } else if (type == "tRNS") {
      alphas.assign(data, data + length);
    } else if (type == "IDAT") {
      deflated.insert(deflated.end(), data, data + length);
    }
    at += 12 + length;
  }
  const bool indexed = d.colourType == 3;
  EXPECT_TRUE(indexed || (d.colourType == 6 && d.depth == 8)) << d.colourType << " " << d.depth;
  const std::size_t width = static_cast<std::size_t>(d.picture.Width);
  const std::size_t stride = indexed ? (width * d.depth + 7) / 8 : width * 4, step = indexed ? 1 : 4;
  std::vector<std::uint8_t> raw(static_cast<std::size_t>(d.picture.Height) * (stride + 1));
  uLongf size = static_cast<uLongf>(raw.size());
  EXPECT_EQ(uncompress(raw.data(), &size, deflated.data(), static_cast<uLong>(deflated.size())), Z_OK);
  EXPECT_EQ(size, raw.size());

  std::vector<std::uint8_t> prior(stride, 0), row(stride);
  for (int y = 0; y < d.picture.Height; ++y) {
    const std::uint8_t* in = &raw[static_cast<std::size_t>(y) * (stride + 1)];
    d.filters.push_back(in[0]);
    for (std::size_t i = 0; i < stride; ++i) {
      const int a = i >= step ? row[i - step] : 0, b = prior[i], c = i >= step ? prior[i - step] : 0;
      int predicted = 0;
      switch (in[0]) {
        case 0: break;
        case 1: predicted = a; break;
        case 2: predicted = b; break;
        case 3: predicted = (a + b) / 2; break;
        case 4: {
          const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
          predicted = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
          break;
        }
        default: ADD_FAILURE() << "row " << y << ": filter type " << int{in[0]};
      }
      row[i] = static_cast<std::uint8_t>(in[1 + i] + predicted);
    }
    for (std::size_t x = 0; x < width; ++x) {
      if (!indexed) {
        const std::uint8_t* p = &row[x * 4];
        d.picture.Pixels.push_back((std::uint32_t{p[3]} << 24) | (p[0] << 16) | (p[1] << 8) | p[2]);
        continue;
      }
      const std::size_t bit = x * d.depth;
      const unsigned k = (row[bit / 8] >> (8 - d.depth - bit % 8)) & ((1u << d.depth) - 1);
      EXPECT_LT(3 * k + 2, palette.size()) << "row " << y << ", column " << x;
      if (3 * k + 2 >= palette.size()) return d;
      const std::uint32_t alpha = k < alphas.size() ? alphas[k] : 0xFF;
      d.picture.Pixels.push_back((alpha << 24) | (palette[3 * k] << 16) | (palette[3 * k + 1] << 8) | palette[3 * k + 2]);
    }
    prior = row;
  }
  return d;
}

// Rows that one filter each predicts exactly and the others do not, from scripted noise: small values
// (None, as the neighbours' differences are larger), the same again (Up), a ramp across (Sub), and rows
// made by the Average and Paeth predictors from noise above them. -1: a row of noise, any filter.
Picture OneRowForEachFilter(std::vector<int>& filters) {
  constexpr int width = 40;
  constexpr std::size_t stride = width * 4;
  std::uint32_t state = 12345;
  const auto noise = [&] {
    state = state * 1103515245u + 12345u;
    return static_cast<std::uint8_t>(state >> 16);
  };
  std::vector<std::vector<std::uint8_t>> rows;
  const auto add = [&](int filter, auto make) {
    std::vector<std::uint8_t> row(stride);
    const std::vector<std::uint8_t> prior = rows.empty() ? std::vector<std::uint8_t>(stride, 0) : rows.back();
    for (std::size_t i = 0; i < stride; ++i) {
      const int a = i >= 4 ? row[i - 4] : 0, b = prior[i], c = i >= 4 ? prior[i - 4] : 0;
      row[i] = make(i, a, b, c);
    }
    rows.push_back(row);
    filters.push_back(filter);
  };
  const auto fresh = [&](std::size_t, int, int, int) { return noise(); };
  const auto small = [](std::size_t i, int, int, int) { return static_cast<std::uint8_t>(i / 4 % 2 ? 0x30 : 0); };
  add(0, small);
  add(2, [](std::size_t, int, int b, int) { return static_cast<std::uint8_t>(b); });
  add(-1, fresh);
  add(1, [](std::size_t i, int, int, int) { return static_cast<std::uint8_t>(200 + i / 4 * 3 + i % 4); });
  add(-1, fresh);
  add(3, [](std::size_t, int a, int b, int) { return static_cast<std::uint8_t>((a + b) / 2); });
  // Its second pixel a tie between up (80) and up-left (100), which goes to up.
  add(-1, [&](std::size_t i, int, int, int) { return i < 4 ? 100 : i < 8 ? 80 : noise(); });
  // Paeth's row takes fresh noise every eighth pixel, or it would settle into copying the row above.
  add(4, [&](std::size_t i, int a, int b, int c) {
    const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    if (i < 4) return std::uint8_t{110};
    return i % 32 < 4 ? noise() : static_cast<std::uint8_t>(pa <= pb && pa <= pc ? a : pb <= pc ? b : c);
  });
  add(0, small);
  Picture picture{width, static_cast<int>(rows.size()), {}};
  for (const auto& row : rows)
    for (std::size_t x = 0; x < stride; x += 4)
      picture.Pixels.push_back((std::uint32_t{row[x + 3]} << 24) | (row[x] << 16) | (row[x + 1] << 8) | row[x + 2]);
  return picture;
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

TEST(EncodePng, EachRowTakesTheFilterThatPredictsItAndUnfiltersToTheSamePixels) {
  std::vector<int> want;
  const Picture picture = OneRowForEachFilter(want);
  const auto png = EncodePng(picture, false);
  const Decoded d = DecodeByHand(png);
  ASSERT_EQ(d.filters.size(), want.size());
  for (std::size_t y = 0; y < want.size(); ++y)
    if (want[y] >= 0) {
      EXPECT_EQ(d.filters[y], want[y]) << "row " << y;
    }
  EXPECT_EQ(std::set<int>(d.filters.begin(), d.filters.end()), (std::set<int>{0, 1, 2, 3, 4}));
  ASSERT_EQ(d.picture.Width, picture.Width);
  ASSERT_EQ(d.picture.Height, picture.Height);
  EXPECT_EQ(d.picture.Pixels, picture.Pixels);
  // The independent decoder agrees.
  const QImage image = Decode(png);
  ASSERT_EQ(image.height(), picture.Height);
  int wrong = 0;
  for (int y = 0; y < picture.Height; ++y)
    for (int x = 0; x < picture.Width; ++x) wrong += image.pixel(x, y) != picture.At(x, y);
  EXPECT_EQ(wrong, 0);
}

TEST(EncodePng, KeepsWhicheverOfFilteredAndPlainRowsDeflatesSmaller) {
  struct Case { const char* what; Picture picture; bool plain; };
  // Every pixel its own: filtering turns the pattern's steady steps into runs.
  Case pattern{"pattern", Pattern(64, 64), false};
  // Two colours in blocks of three: rows repeat whole, which deflate finds unfiltered, and the
  // filters' residues only add symbols.
  Picture blocks{48, 48, {}};
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 48; ++x) blocks.Pixels.push_back(((x / 3 + y / 3) % 2) ? 0xFFFF0000u : 0xFF0000FFu);
  for (const Case& c : {pattern, Case{"blocks", blocks, true}}) {
    SCOPED_TRACE(c.what);
    const Decoded d = DecodeByHand(EncodePng(c.picture, false));
    EXPECT_EQ(d.picture.Pixels, c.picture.Pixels);
    const std::set<int> used(d.filters.begin(), d.filters.end());
    EXPECT_EQ(used == std::set<int>{0}, c.plain);
  }
}

// `colours` distinct pixels, alpha among them, in a scripted order.
Picture Colours(int colours, int width, int height) {
  Picture p{width, height, {}};
  std::uint32_t state = 99;
  for (int i = 0; i < width * height; ++i) {
    state = state * 1103515245u + 12345u;
    const std::uint32_t k = i < colours ? i : (state >> 16) % colours;
    p.Pixels.push_back(((k % 3 ? 0xFFu : k * 5 & 0xFF) << 24) | (k * 0x0D0305u & 0xFFFFFFu));
  }
  return p;
}

TEST(EncodePng, FewColoursGoAsAPaletteOfTheFewestBitsAndReadBackTheSame) {
  // Odd widths, so rows end inside a byte; 257 colours are past any palette. Opaque alone: no tRNS.
  struct Case { int colours, depth; bool opaque; };
  for (const Case c : {Case{2, 1, false}, Case{3, 2, false}, Case{4, 2, false}, Case{5, 4, false}, Case{16, 4, false}, Case{17, 8, false},
                       Case{256, 8, false}, Case{257, 8, false}, Case{1, 1, true}}) {
    for (const int width : {1, 7, 21}) {
      SCOPED_TRACE(std::to_string(c.colours) + " colours, " + std::to_string(width) + " wide");
      Picture picture = Colours(c.colours, width, 600 / width + 1);
      if (c.opaque)
        for (Pixel& p : picture.Pixels) p |= 0xFF000000u;
      const auto png = EncodePng(picture);
      const Decoded d = DecodeByHand(png);
      EXPECT_EQ(d.colourType, c.colours <= 256 ? 3 : 6);
      EXPECT_EQ(d.depth, c.depth);
      EXPECT_EQ(d.picture.Pixels, picture.Pixels);
      const QImage image = Decode(png);
      ASSERT_EQ(image.width(), width);
      int wrong = 0;
      for (int y = 0; y < picture.Height; ++y)
        for (int x = 0; x < width; ++x) wrong += image.pixel(x, y) != picture.At(x, y);
      EXPECT_EQ(wrong, 0);
    }
  }
  // Without a palette when asked, whatever the colours.
  EXPECT_EQ(DecodeByHand(EncodePng(Colours(2, 8, 8), false)).colourType, 6);
}

TEST(EncodePng, RefusesAPictureWhosePixelsDoNotFitItsSize) {
  EXPECT_THROW(EncodePng(Picture{2, 2, {0, 0, 0}}), std::invalid_argument);
  EXPECT_THROW(EncodePng(Picture{0, 0, {}}), std::invalid_argument);
}

}  // namespace
