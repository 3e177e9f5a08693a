// The pictures as the build compiles them: packed as runs and read back the same, and the program's
// own equal to what the readers make of its files.
#include <gtest/gtest.h>

#include "PictureWriter.h"
#include "Resources.h"

namespace {

// `colours` distinct pixels, alpha among them, in a scripted order: runs of 1 to `longest` pixels, which
// pass row ends and, past 256, a run's own length.
Picture Colours(int colours, int width, int height, int longest) {
  Picture p{width, height, {}};
  std::uint32_t state = 7;
  const auto next = [&] {
    state = state * 1103515245u + 12345u;
    return state >> 16;
  };
  for (int i = 0; static_cast<int>(p.Pixels.size()) < width * height; ++i) {
    const std::uint32_t k = i < colours ? i : next() % colours;
    const Pixel pixel = ((k % 3 ? 0xFFu : 0x00u) << 24) | (k * 0x010305u & 0xFFFFFFu);
    for (int n = 1 + static_cast<int>(next() % longest); n > 0 && static_cast<int>(p.Pixels.size()) < width * height; --n)
      p.Pixels.push_back(pixel);
  }
  return p;
}

TEST(CompiledPicture, PacksRunsAndUnpacksToTheSamePixels) {
  struct Case { int colours, width, height, longest; };
  for (const Case c : {Case{1, 1, 1, 1}, Case{1, 300, 7, 1}, Case{2, 7, 50, 3}, Case{5, 13, 40, 40}, Case{17, 200, 100, 700},
                       Case{256, 31, 31, 2}}) {
    SCOPED_TRACE(std::to_string(c.colours) + " colours, " + std::to_string(c.width) + " x " + std::to_string(c.height) +
                 ", runs up to " + std::to_string(c.longest));
    const Picture picture = Colours(c.colours, c.width, c.height, c.longest);
    const PackedPicture packed = PackPicture(picture, "t.bmp");
    EXPECT_LE(packed.Palette.size(), static_cast<std::size_t>(c.colours));
    const CompiledPicture compiled{"t.bmp", false, picture.Width, picture.Height, packed.Palette.data(),
                                   packed.Runs.data(), packed.Runs.size() / 2};
    const Picture again = UnpackPicture(compiled);
    EXPECT_EQ(again.Width, picture.Width);
    EXPECT_EQ(again.Height, picture.Height);
    EXPECT_EQ(again.Pixels, picture.Pixels);
  }
  // One colour over 300 x 7, 2 100 pixels: eight whole runs of 256 and one of 52, nothing more.
  EXPECT_EQ(PackPicture(Colours(1, 300, 7, 1), "t.bmp").Runs,
            (std::vector<unsigned char>{0, 255, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255, 0, 51}));
}

TEST(CompiledPicture, RefusesMoreColoursThanAByteIndexes) {
  try {
    PackPicture(Colours(257, 300, 1, 1), "wide.bmp");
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
