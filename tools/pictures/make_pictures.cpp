// make_pictures <resources dir>: rebuilds sprites.bmp, sprites_mask.bmp and icon.ico from pictures/*.txt.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "PictureSource.h"

namespace {

// Loads the two text sources, encodes three files in memory and writes them to the resources
// directory. The colour sheet and its mask come from the same parsed picture, so their sizes and
// pixels match. A PictureSourceError from reading, parsing, encoding or writing ends the run with
// exit code 1.
std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw PictureSourceError(path.string() + ": cannot be read");
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void WriteBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // Closing first brings out errors from the final flush, which the test below then sees.
  out.close();
  if (!out) throw PictureSourceError(path.string() + ": cannot be written");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: make_pictures <resources dir>\n";
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  try {
    const auto load = [&](const char* file) {
      const std::filesystem::path path = dir / "pictures" / file;
      // The full path serves as the name, so a message shows which source is at fault.
      return ParsePictureSource(ReadText(path), path.string());
    };
    const PictureSource sprites = load("sprites.txt");
    const PictureSource icon = load("icon.txt");
    // Encode everything before writing anything, so a bad source leaves the old files intact.
    const auto sheet = EncodeColorBmp(sprites);
    const auto mask = EncodeMaskBmp(sprites);
    const auto ico = EncodeIco(icon);
    // The files are replaced one after another, so a failed write leaves the earlier ones already
    // new.
    WriteBytes(dir / "sprites.bmp", sheet);
    WriteBytes(dir / "sprites_mask.bmp", mask);
    WriteBytes(dir / "icon.ico", ico);
  } catch (const PictureSourceError& e) {
    std::cerr << "make_pictures: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
