// Pixel-exact rectangle and bitmap drawing, clipped to the target bitmap.
#include "Graphics.h"

#include <algorithm>
#include <cstring>

TBitmap::TBitmap() : Canvas(new TCanvas(*this)), canvas_(Canvas) {}

void TBitmap::SetWidth(int width) { Resize(width, height_); }
void TBitmap::SetHeight(int height) { Resize(width_, height); }

void TBitmap::Resize(int width, int height) {
  width_ = std::max(width, 0);
  height_ = std::max(height, 0);
  pixels_.assign(static_cast<std::size_t>(width_) * height_, ColorToPixel(clWhite));
}

void TCanvas::Fill(int left, int top, int right, int bottom, Pixel p) {
  left = std::max(left, 0);
  top = std::max(top, 0);
  right = std::min(right, target_.Width());
  bottom = std::min(bottom, target_.Height());
  for (int y = top; y < bottom; ++y) std::fill(target_.ScanLine(y) + left, target_.ScanLine(y) + right, p);
}

void TCanvas::Rectangle(int left, int top, int right, int bottom) {
  if (right <= left || bottom <= top) return;
  const Pixel pen = ColorToPixel(Pen->Color);
  Fill(left, top, right, bottom, pen);
  Fill(left + 1, top + 1, right - 1, bottom - 1, ColorToPixel(Brush->Color));
}

void TCanvas::Draw(int x, int y, const TBitmap* source) {
  if (source == nullptr) return;
  const int left = std::max(x, 0);
  const int right = std::min(x + source->Width(), target_.Width());
  const int top = std::max(y, 0);
  const int bottom = std::min(y + source->Height(), target_.Height());
  if (right <= left) return;
  for (int ty = top; ty < bottom; ++ty) {
    std::memcpy(target_.ScanLine(ty) + left, source->ScanLine(ty - y) + (left - x),
                static_cast<std::size_t>(right - left) * sizeof(Pixel));
  }
}

TColor TCanvas::Pixels(int x, int y) const {
  if (x < 0 || y < 0 || x >= target_.Width() || y >= target_.Height()) return clBlack;
  return PixelToColor(target_.ScanLine(y)[x]);
}
