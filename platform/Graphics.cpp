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

// Fills the first row and copies it down: a copy a row beats a store loop over every pixel.
void TCanvas::Fill(int left, int top, int right, int bottom, Pixel p) {
  left = std::max(left, 0);
  top = std::max(top, 0);
  right = std::min(right, target_.Width());
  bottom = std::min(bottom, target_.Height());
  if (right <= left || bottom <= top) return;
  std::fill(target_.ScanLine(top) + left, target_.ScanLine(top) + right, p);
  CopyRowDown(left, top, right, bottom);
}

void TCanvas::CopyRowDown(int left, int top, int right, int bottom) {
  const Pixel* first = target_.ScanLine(top) + left;
  for (int y = top + 1; y < bottom; ++y) CopyPixels(target_.ScanLine(y) + left, first, right - left);
}

// Every pixel is written once: outline rows, then one middle row copied down.
void TCanvas::Rectangle(int left, int top, int right, int bottom) {
  if (right <= left || bottom <= top) return;
  const Pixel pen = ColorToPixel(Pen->Color);
  const Pixel brush = ColorToPixel(Brush->Color);
  if (pen == brush || right - left <= 2 || bottom - top <= 2) {
    Fill(left, top, right, bottom, pen);
    if (pen != brush) Fill(left + 1, top + 1, right - 1, bottom - 1, brush);
    return;
  }
  Fill(left, top, right, top + 1, pen);
  Fill(left, bottom - 1, right, bottom, pen);
  const int l = std::max(left, 0), r = std::min(right, target_.Width());
  const int t = std::max(top + 1, 0), b = std::min(bottom - 1, target_.Height());
  if (r <= l || b <= t) return;
  Pixel* row = target_.ScanLine(t);
  std::fill(row + l, row + r, brush);
  if (left >= 0 && left < target_.Width()) row[left] = pen;
  if (right - 1 >= 0 && right - 1 < target_.Width()) row[right - 1] = pen;
  CopyRowDown(l, t, r, b);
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
