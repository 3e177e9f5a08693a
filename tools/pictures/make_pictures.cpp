// make_pictures <resources dir>: rebuilds sprites.bmp, sprites_mask.bmp and icon.ico from pictures/*.txt.
// make_pictures --compile OUT.cpp FILE...: reads the BMP and ICO files with the game's own readers, at
// build time, and writes them out as the palettes and indices the program carries (Resources.h).
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>

#include "PictureSource.h"
#include "PictureWriter.h"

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

int Compile(const std::filesystem::path& out, const std::vector<std::filesystem::path>& files) {
  try {
    std::vector<NamedPicture> pictures;
    for (const auto& path : files) {
      std::ifstream in(path, std::ios::binary);
      if (!in) throw PictureSourceError(path.string() + ": cannot be read");
      const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
      const std::string name = path.filename().string();
      const bool icon = path.extension() == ".ico";
      pictures.push_back({name, icon, icon ? ReadIco(bytes, name) : ReadBmp(bytes, name)});
    }
    const std::string text = WriteCompiledPictures(pictures);
    // Left alone when unchanged, so nothing that includes it is rebuilt.
    std::ifstream old(out, std::ios::binary);
    std::stringstream current;
    current << old.rdbuf();
    if (!old || current.str() != text) {
      std::ofstream file(out, std::ios::binary | std::ios::trunc);
      file << text;
      if (!file.flush()) throw PictureSourceError(out.string() + ": cannot be written");
    }
  } catch (const std::exception& e) {
    std::cerr << "make_pictures: " << e.what() << "\n";
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 4 && std::string(argv[1]) == "--compile") return Compile(argv[2], {argv + 3, argv + argc});
  if (argc != 2) {
    std::cerr << "usage: make_pictures <resources dir>\n"
                 "       make_pictures --compile OUT.cpp FILE...\n";
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  try {
    const auto load = [&](const char* file) {
      const std::filesystem::path path = dir / "pictures" / file;
      return ParsePictureSource(ReadText(path), path.string());
    };
    const PictureSource sprites = load("sprites.txt");
    const PictureSource icon = load("icon.txt");
    // Encode everything before writing anything, so a bad source leaves the old files intact.
    const auto sheet = EncodeColorBmp(sprites);
    const auto mask = EncodeMaskBmp(sprites);
    const auto ico = EncodeIco(icon);
    WriteBytes(dir / "sprites.bmp", sheet);
    WriteBytes(dir / "sprites_mask.bmp", mask);
    WriteBytes(dir / "icon.ico", ico);
  } catch (const PictureSourceError& e) {
    std::cerr << "make_pictures: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
