// On a desktop scaled by two: the game keeps its 300 x 55 world, drawn as crisp 2 x 2 blocks.
#include <QPixmap>

#include "QtGameFixture.h"

namespace {

// Every scale x scale block of the grabbed window is one colour, the strip's pixel.
::testing::AssertionResult BlocksMatchStrip(const QImage& grabbed, int scale) {
  const QImage image = grabbed.convertToFormat(QImage::Format_RGB32);
  if (image.size() != QSize(300 * scale, 55 * scale))
    return ::testing::AssertionFailure() << "grabbed " << image.width() << " x " << image.height();
  for (int y = 0; y < image.height(); ++y) {
    const auto* row = reinterpret_cast<const Pixel*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x)
      if (row[x] != Strip->ScanLine(y / scale)[x / scale])
        return ::testing::AssertionFailure() << "device pixel (" << x << ", " << y << ") is " << std::hex
                                             << row[x] << ", game pixel is " << Strip->ScanLine(y / scale)[x / scale];
  }
  return ::testing::AssertionSuccess();
}

}  // namespace

TEST_F(QtGameTest, AScaledDesktopGetsTheFrameInWholeBlocksWithTheGameStillAt300By55) {
  ASSERT_EQ(main->devicePixelRatioF(), 2.0) << "run with QT_SCALE_FACTOR=2";
  EXPECT_EQ(main->size(), QSize(300, 55));
  EXPECT_TRUE(BlocksMatchStrip(main->grab().toImage(), 2));

  PressKey(main, Qt::Key_Right);
  EXPECT_EQ(Form1->Caption(), "20 [1/250]");
  EXPECT_TRUE(BlocksMatchStrip(main->grab().toImage(), 2));
}
