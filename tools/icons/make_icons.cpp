// Build-time tool: turns the program icon into the PNGs a Linux desktop menu shows.
// Usage: make_icons ICON.ico OUTDIR NAME SIZE... writes OUTDIR/SIZExSIZE/apps/NAME.png
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "Scaling.h"
#include "Picture.h"
#include "Png.h"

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
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes the buffer, so a write error that appears only then still reaches the test
  // below.
  out.close();
  // A half-written icon would only show up later as a broken menu entry.
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5) {
    std::cerr << "usage: make_icons ICON.ico OUTDIR NAME SIZE...\n";
    return 2;
  }
  try {
    const fs::path iconPath = argv[1], outDir = argv[2];
    const std::string name = argv[3];
    const Picture icon = ReadIco(ReadFile(iconPath), iconPath.string());
    if (icon.Width != icon.Height) throw std::runtime_error(iconPath.string() + ": icon is not square");
    for (int i = 4; i < argc; ++i) {
      const int size = std::stoi(argv[i]);
      // For a 32-pixel icon, 64 gives factor 2 and 48 is refused with remainder 16. Size 0 would
      // leave no remainder, so the first test has to catch it.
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
