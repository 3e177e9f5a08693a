// Build-time tool: turns the program icon into the PNGs a Linux desktop menu shows, or into the
// icon file the Windows program carries.
// Usage: make_icons ICON.ico OUTDIR NAME SIZE...   writes OUTDIR/SIZExSIZE/apps/NAME.png
//        make_icons --windows ICON.ico OUT.ico     writes 16, 32, 48 and 256 pixel images
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "Ico.h"
#include "Picture.h"
#include "Png.h"
#include "Scaling.h"

namespace fs = std::filesystem;

namespace {

// Reads one ICO, requires it to be square and writes an enlarged PNG for each size on the command
// line. The picture is decoded once, then main passes it through Enlarge, EncodePng and WriteFile
// for one size at a time. A failure travels as an exception to the handler in main and gives exit
// code 1; sizes written before it stay on disk.
std::vector<std::uint8_t> ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot open " + path.string());
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
  if (!path.parent_path().empty()) fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  out.close();
  // A half-written icon would only show up later as a broken menu entry.
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

Picture ReadSquareIcon(const fs::path& path) {
  Picture icon = ReadIco(ReadFile(path), path.string());
  if (icon.Width != icon.Height) throw std::runtime_error(path.string() + ": icon is not square");
  return icon;
}

// Explorer asks for 16, 32, 48 and 256 pixels. The art is 32: 16 is it halved, 48 that half
// enlarged three times, so every size is whole blocks of pixels with no blurred edge.
void WriteWindowsIcon(const fs::path& iconPath, const fs::path& out) {
  const Picture icon = ReadSquareIcon(iconPath);
  if (icon.Width != 32) throw std::runtime_error(iconPath.string() + ": the program icon must be 32 x 32");
  const Picture small = Halve(icon);
  WriteFile(out, EncodeIco({small, icon, Enlarge(small, 3), Enlarge(icon, 8)}));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::string(argv[1]) == "--windows") {
    try {
      WriteWindowsIcon(argv[2], argv[3]);
    } catch (const std::exception& e) {
      std::cerr << "make_icons: " << e.what() << "\n";
      return 1;
    }
    return 0;
  }
  if (argc < 5) {
    std::cerr << "usage: make_icons ICON.ico OUTDIR NAME SIZE...\n"
                 "       make_icons --windows ICON.ico OUT.ico\n";
    return 2;
  }
  try {
    const fs::path iconPath = argv[1], outDir = argv[2];
    const std::string name = argv[3];
    const Picture icon = ReadSquareIcon(iconPath);
    for (int i = 4; i < argc; ++i) {
      const int size = std::stoi(argv[i]);
      if (size < icon.Width || size % icon.Width != 0)
        throw std::runtime_error("size " + std::string(argv[i]) + " is not a whole multiple of " +
                                 std::to_string(icon.Width));
      const std::string folder = std::to_string(size) + "x" + std::to_string(size);
      WriteFile(outDir / folder / "apps" / (name + ".png"), EncodePng(Enlarge(icon, size / icon.Width)));
    }
  } catch (const std::exception& e) {
    std::cerr << "make_icons: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
