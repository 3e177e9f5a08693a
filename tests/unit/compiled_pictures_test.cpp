// The pictures as the build compiles them: packed at every depth and read back the same, and the
// program's own equal to what the readers make of its files.
#include <gtest/gtest.h>

#include "PictureWriter.h"
#include "Resources.h"

namespace {

// `colours` distinct pixels, alpha among them, in a scripted order over an odd width, so rows end
// inside a byte at every depth.
Picture Colours(int colours, int width, int height) {
  Picture p{width, height, {}};
  std::uint32_t state = 7;
  for (int i = 0; i < width * height; ++i) {
    state = state * 1103515245u + 12345u;
    const std::uint32_t k = i < colours ? i : (state >> 16) % colours;
    p.Pixels.push_back(((k % 3 ? 0xFFu : 0x00u) << 24) | (k * 0x010305u & 0xFFFFFFu));
  }
  return p;
}

TEST(CompiledPicture, PacksEachDepthAndUnpacksToTheSamePixels) {
  struct Case { int colours, bits; };
  for (const Case c : {Case{1, 1}, Case{2, 1}, Case{3, 2}, Case{4, 2}, Case{5, 4}, Case{16, 4}, Case{17, 8},
                       Case{256, 8}}) {
    for (const int width : {1, 7, 13}) {
      SCOPED_TRACE(std::to_string(c.colours) + " colours, " + std::to_string(width) + " wide");
      const Picture picture = Colours(c.colours, width, 300 / width + 1);
      const PackedPicture packed = PackPicture(picture, "t.bmp");
      EXPECT_EQ(packed.Bits, c.bits);
      EXPECT_EQ(packed.Palette.size(), static_cast<std::size_t>(std::min(c.colours, width * picture.Height)));
      const CompiledPicture compiled{"t.bmp", false, picture.Width, picture.Height, packed.Bits,
                                     packed.Palette.data(), packed.Indices.data()};
      const Picture again = UnpackPicture(compiled);
      EXPECT_EQ(again.Width, picture.Width);
      EXPECT_EQ(again.Height, picture.Height);
      EXPECT_EQ(again.Pixels, picture.Pixels);
    }
  }
}

TEST(CompiledPicture, RefusesMoreColoursThanAByteIndexes) {
  try {
    PackPicture(Colours(257, 300, 1), "wide.bmp");
    ADD_FAILURE() << "packed 257 colours";
  } catch (const PictureError& e) {
    EXPECT_NE(std::string(e.what()).find("wide.bmp"), std::string::npos) << e.what();
  }
}

// The build read the same files the tests carry as bytes.
TEST(CompiledPicture, TheProgramsPicturesAreWhatTheReadersMakeOfItsFiles) {
  struct Case { const char* name; bool icon; };
  for (const Case c : {Case{"sprites.bmp", false}, Case{"sprites_mask.bmp", false}, Case{"icon.ico", true}}) {
    SCOPED_TRACE(c.name);
    const Picture read = c.icon ? ReadIco(EmbeddedResource(c.name), c.name) : ReadBmp(EmbeddedResource(c.name), c.name);
    const Picture compiled = EmbeddedPicture(c.name, c.icon);
    EXPECT_EQ(compiled.Width, read.Width);
    EXPECT_EQ(compiled.Height, read.Height);
    EXPECT_EQ(compiled.Pixels, read.Pixels);
    // Asked for as the other kind, it fails as that kind's reader does on the file.
    try {
      EmbeddedPicture(c.name, !c.icon);
      ADD_FAILURE() << "read as the other kind";
    } catch (const PictureError& e) {
      EXPECT_NE(std::string(e.what()).find(c.icon ? "not a BMP" : "not an icon"), std::string::npos) << e.what();
    }
  }
}

}  // namespace
