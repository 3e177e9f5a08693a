// Colours from the desktop palette, fonts with Japanese fallbacks, pictures as images, frame drawing.
#include "Look.h"

#include <QApplication>
#include <QPainter>
#include <QPalette>
#include <QStringList>

#include <cstring>

namespace qtfront {

QColor ResolveColor(TColor color) {
  if (IsSystemColor(color)) {
    const QPalette palette = QApplication::palette();
    switch (color & 0xFF) {
      case clBtnFace & 0xFF: return palette.color(QPalette::Button);
      case clWindowText & 0xFF: return palette.color(QPalette::WindowText);
      default: color = DefaultSystemColor(color);
    }
  }
  return QColor(static_cast<int>(color & 0xFF), static_cast<int>((color >> 8) & 0xFF),
                static_cast<int>((color >> 16) & 0xFF));
}

void InstallFontFallbacks() {
  // Asked for alone, the name resolves to a Latin face and Japanese falls back to a fixed-width one.
  const QStringList gothic = {QStringLiteral("IPAPGothic"), QStringLiteral("Noto Sans CJK JP")};
  QFont::insertSubstitutions(QString::fromUtf8("ＭＳ Ｐゴシック"), gothic);
}

QFont MakeFont(const TFont& font) {
  QFont f(QString::fromStdString(font.Name));
  f.setPixelSize(font.PixelSize());
  return f;
}

QImage ToImage(const Picture& picture) {
  if (picture.Width <= 0 || picture.Height <= 0) return {};
  QImage image(picture.Width, picture.Height, QImage::Format_ARGB32);
  for (int y = 0; y < picture.Height; ++y)
    std::memcpy(image.scanLine(y), &picture.Pixels[static_cast<std::size_t>(y) * picture.Width],
                static_cast<std::size_t>(picture.Width) * sizeof(Pixel));
  return image;
}

void DrawFrame(QPainter& painter, const QRect& client, const QImage& frame) {
  // Nearest neighbour, so a scaled desktop gets big square pixels rather than a blur.
  painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  painter.drawImage(client, frame);
}

}  // namespace qtfront
