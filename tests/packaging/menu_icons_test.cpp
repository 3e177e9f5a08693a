// The menu icons make_icons builds: each size a whole-number enlargement of the program icon.
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/wait.h>

#include "Picture.h"

namespace fs = std::filesystem;

namespace {

// Two checks from opposite ends. The first test opens the PNG files already built and compares
// them, pixel by pixel, with the icon they came from. The fixture after it runs the tool itself on
// bad arguments, in a scratch folder of its own, and looks at the exit code and at what was left
// on disk.
Picture ProgramIcon() {
  const std::string path = std::string(NUBERAPO_SOURCE_DIR) + "/resources/icon.ico";
  std::ifstream in(path, std::ios::binary);
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  return ReadIco(bytes, path);
}

// Alpha is the top byte of a pixel, the same layout as QImage's ARGB32, so values from both sides
// compare directly.
bool Transparent(Pixel p) { return (p >> 24) == 0; }

TEST(MenuIcons, AreBlocksOfTheIconsPixels) {
  const Picture icon = ProgramIcon();
  ASSERT_EQ(icon.Width, 32);
  ASSERT_EQ(icon.Height, 32);
  // Both kinds must be present, or the transparency check below proves nothing.
  ASSERT_TRUE(std::any_of(icon.Pixels.begin(), icon.Pixels.end(), Transparent));
  ASSERT_FALSE(std::all_of(icon.Pixels.begin(), icon.Pixels.end(), Transparent));

  for (int size : {32, 64, 128, 256}) {
    SCOPED_TRACE(size);
    const fs::path file = fs::path(NUBERAPO_ICON_DIR) / (std::to_string(size) + "x" + std::to_string(size)) /
                          "apps" / (std::string(NUBERAPO_APP_ID) + ".png");
    // Converting a null image gives a null image, so the check below still catches a file that is
    // absent or unreadable.
    const QImage image = QImage(QString::fromStdString(file.string())).convertToFormat(QImage::Format_ARGB32);
    ASSERT_FALSE(image.isNull()) << file;
    ASSERT_EQ(image.width(), size);
    ASSERT_EQ(image.height(), size);
    // Exact for these sizes: at 256 the factor is 8, so pixel (17, 9) must equal icon pixel (2,
    // 1).
    const int factor = size / 32;
    int wrong = 0;
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x) {
        const Pixel want = icon.At(x / factor, y / factor);
        const Pixel got = image.pixel(x, y);
        // Under a transparent pixel the colour is invisible, so only alpha has to match.
        wrong += Transparent(want) ? !Transparent(got) : got != want;
      }
    EXPECT_EQ(wrong, 0);
    // Deflated: long runs of one colour shrink to a fraction of the raw rows, the more the bigger
    // the icon (the 256 pixel one is 262,488 bytes raw).
    const auto raw = static_cast<std::uintmax_t>(size) * (size * 4 + 1);
    // At 32 the raw rows are 32 * 129 = 4128 bytes, so the file must stay under 1032. At 256 a
    // quarter would still allow 65,600, hence the fixed, tighter limit.
    EXPECT_LT(fs::file_size(file), size == 256 ? 4096 : raw / 4) << file;
  }
}

class MakeIconsFailure : public testing::Test {
 protected:
  fs::path scratch = fs::path(PACKAGING_SCRATCH) / "make_icons_failure";
  void SetUp() override {
    // Clears what a run that died before TearDown may have left.
    fs::remove_all(scratch);
    fs::create_directories(scratch);
  }
  void TearDown() override { fs::remove_all(scratch); }
  int Run(const std::string& args) {
    // The shell splits the arguments at spaces, so paths passed in must contain none.
    const int status = std::system((std::string(MAKE_ICONS) + " " + args + " 2>/dev/null").c_str());
    // system() returns a wait status, not the exit code; -1 stands for a death by signal and can't
    // match an expected code.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
};

TEST_F(MakeIconsFailure, ReportsEveryFaultWithAnExitCodeAndWritesNothingBroken) {
  const std::string icon = std::string(NUBERAPO_SOURCE_DIR) + "/resources/icon.ico";
  // Each temporary stream closes at the end of its statement, so both files are complete before
  // the tool runs.
  std::ofstream(scratch / "blocker") << "a file where a folder must go";
  std::ofstream(scratch / "not_an_icon.ico") << "BM this is not an icon";
  struct Case { const char* what; std::string args; };
  for (const Case& c : {Case{"missing icon", (scratch / "none.ico").string() + " " + scratch.string() + " x 32"},
                        Case{"not an icon", (scratch / "not_an_icon.ico").string() + " " + scratch.string() + " x 32"},
                        Case{"size not a multiple", icon + " " + scratch.string() + " x 48"},
                        Case{"size smaller than the icon", icon + " " + scratch.string() + " x 16"},
                        Case{"size not a number", icon + " " + scratch.string() + " x big"},
                        Case{"output blocked", icon + " " + (scratch / "blocker").string() + " x 32"}}) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Run(c.args), 1);
    EXPECT_FALSE(fs::exists(scratch / "32x32"));
  }
}

}  // namespace
