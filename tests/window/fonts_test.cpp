// The About box with one Japanese font installed: real glyphs for every text, no label cut, the box grown only as needed.
// Run as: window_font_tests FONT-FOLDER... (only those folders are given to fontconfig; exit 77 if one is missing)
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QLabel>
#include <QPushButton>
#include <QRawFont>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Backend.h"
#include "QtGameFixture.h"

namespace {

struct Described {
  TLabel* TForm2::*field;
  int left, top, width, height;
};
// The About box's description: a 263 x 89 client area and where its texts sit in it.
constexpr int DescribedWidth = 263;
constexpr int DescribedHeight = 89;

QString TextOf(QWidget* widget) {
  if (auto* label = qobject_cast<QLabel*>(widget)) return label->text();
  if (auto* button = qobject_cast<QPushButton*>(widget)) return button->text();
  return {};
}

// Glyph 0 is the font's "missing glyph" box.
::testing::AssertionResult DrawnWithRealGlyphs(const QString& text, const QFont& font) {
  QTextLayout layout(text, font);
  layout.beginLayout();
  layout.createLine();
  layout.endLayout();
  const QList<QGlyphRun> runs = layout.glyphRuns();
  if (runs.isEmpty()) return ::testing::AssertionFailure() << "no glyphs at all";
  int glyphs = 0;
  for (const QGlyphRun& run : runs) {
    for (quint32 index : run.glyphIndexes()) {
      ++glyphs;
      if (index == 0)
        return ::testing::AssertionFailure() << "a box (glyph 0) in " << run.rawFont().familyName().toStdString();
    }
  }
  if (glyphs < text.size() / 2) return ::testing::AssertionFailure() << "only " << glyphs << " glyphs";
  return ::testing::AssertionSuccess();
}

}  // namespace

TEST_F(QtGameTest, EveryTextOfTheAboutBoxIsDrawnWithRealGlyphs) {
  QWidget* box = qtfront::Widget(*Form2);
  Form2->Show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(box));
  for (TControl* control : {static_cast<TControl*>(Form2->Label1), static_cast<TControl*>(Form2->Label2),
                            static_cast<TControl*>(Form2->Label3), static_cast<TControl*>(Form2->Button1)}) {
    QWidget* widget = qtfront::Widget(*control);
    ASSERT_NE(widget, nullptr);
    const QString text = TextOf(widget);
    SCOPED_TRACE(text.toStdString());
    EXPECT_FALSE(text.isEmpty());
    EXPECT_TRUE(DrawnWithRealGlyphs(text, widget->font()));
  }
  Form2->Hide();
}

TEST_F(QtGameTest, NoLabelIsCutAndTheBoxGrowsOnlyAsMuchAsItsLabelsNeed) {
  const Described labels[] = {{&TForm2::Label1, 64, 16, 119, 24},
                              {&TForm2::Label2, 192, 32, 63, 12},
                              {&TForm2::Label3, 16, 64, 142, 12}};
  QWidget* box = qtfront::Widget(*Form2);
  Form2->Show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(box));

  // A label wider than described pushes the box out by as much, keeping the gap the description left
  // between it and the edge; only the blank after its last character may reach into that gap.
  int width = DescribedWidth;
  int height = DescribedHeight;
  for (const Described& d : labels) {
    auto* label = qobject_cast<QLabel*>(qtfront::Widget(*(Form2->*d.field)));
    ASSERT_NE(label, nullptr);
    SCOPED_TRACE(label->text().toStdString());
    const QFontMetrics metrics(label->font());
    EXPECT_EQ(label->pos(), QPoint(d.left, d.top));
    EXPECT_GE(label->width(), std::max(d.width, metrics.horizontalAdvance(label->text())));
    EXPECT_GE(label->height(), std::max(d.height, metrics.height()));
    const QRect r = label->geometry();
    const QFontMetricsF exact(label->font());
    const int ink = std::max(0, static_cast<int>(std::ceil(exact.horizontalAdvance(label->text()) -
                                                           exact.rightBearing(label->text().back()))));
    width = std::max(width, d.left + std::max(d.width, ink) + DescribedWidth - (d.left + d.width));
    const int inkHeight = std::min(metrics.height(), label->font().pixelSize());
    height = std::max(height, d.top + std::max(d.height, inkHeight) + DescribedHeight - (d.top + d.height));
    std::printf("%s: %d x %d in %s\n", label->text().toUtf8().constData(), r.width(), r.height(),
                QFontInfo(label->font()).family().toUtf8().constData());
  }
  std::printf("About box: %d x %d\n", box->width(), box->height());
  EXPECT_EQ(box->size(), QSize(width, height));
  EXPECT_EQ(box->minimumSize(), box->maximumSize()) << "the box must stay a fixed size";
  for (const Described& d : labels) {
    const QRect r = qtfront::Widget(*(Form2->*d.field))->geometry();
    EXPECT_TRUE(box->rect().contains(r)) << "a label reaches outside the box";
  }
  Form2->Hide();
}

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // Fontconfig sees only the folders named, as on a machine with just those fonts installed.
  std::vector<std::string> folders(argv + 1, argv + argc);
  if (folders.empty()) {
    std::fprintf(stderr, "usage: %s FONT-FOLDER...\n", argv[0]);
    return 2;
  }
  for (const std::string& folder : folders) {
    if (!std::filesystem::is_directory(folder)) {
      std::printf("skipped: %s is not installed\n", folder.c_str());
      return 77;
    }
  }
  char scratch[] = "/tmp/nuberapo-fonts-XXXXXX";
  if (!mkdtemp(scratch)) return 2;
  const std::string config = std::string(scratch) + "/fonts.conf";
  {
    std::ofstream out(config);
    out << "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n<fontconfig>\n";
    for (const std::string& folder : folders) out << "  <dir>" << folder << "</dir>\n";
    out << "  <cachedir>" << scratch << "/cache</cachedir>\n"
        << "  <include ignore_missing=\"yes\">/etc/fonts/conf.d</include>\n</fontconfig>\n";
  }
  setenv("FONTCONFIG_FILE", config.c_str(), 1);
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  backend::Initialize();
  const int result = RUN_ALL_TESTS();
  backend::Shutdown();
  std::filesystem::remove_all(scratch);
  return result;
}
