// The off-screen bitmap and its canvas: a plain 32-bit pixel buffer with rectangle and bitmap drawing.
#pragma once

#include <cstring>
#include <memory>
#include <vector>

#include "Colors.h"

class TBitmap;

// Copies n pixels between two different buffers. Rows and sprite runs are mostly short, where fixed
// 16-byte copies (the last one overlapping) cost less than a call to memcpy of any length.
inline void CopyPixels(Pixel* to, const Pixel* from, int n) {
  if (n >= 64) {
    std::memcpy(to, from, static_cast<std::size_t>(n) * sizeof(Pixel));
  } else if (n >= 4) {
    int i = 0;
    for (; i + 4 <= n; i += 4) std::memcpy(to + i, from + i, 4 * sizeof(Pixel));
    if (i < n) std::memcpy(to + n - 4, from + n - 4, 4 * sizeof(Pixel));
  } else {
    for (int i = 0; i < n; ++i) to[i] = from[i];
  }
}

struct TPen {
  TColor Color = clBlack;
};

struct TBrush {
  TColor Color = clWhite;
};

// Draws into its bitmap; everything is clipped to the bitmap's bounds.
class TCanvas {
 public:
  explicit TCanvas(TBitmap& target) : target_(target) {}

  TPen* const Pen = &pen_;
  TBrush* const Brush = &brush_;

  // Right and bottom are exclusive: a one-pixel pen outline around a brush fill.
  void Rectangle(int left, int top, int right, int bottom);
  // Copies the whole source opaquely with its top-left corner at (x, y).
  void Draw(int x, int y, const TBitmap* source);
  TColor Pixels(int x, int y) const;
  TBitmap& Target() { return target_; }

 private:
  TBitmap& target_;
  TPen pen_;
  TBrush brush_;
};

class TBitmap {
 public:
  TBitmap();
  TBitmap(const TBitmap&) = delete;
  TBitmap& operator=(const TBitmap&) = delete;

  // A new bitmap is white; resizing keeps no old pixels.
  void SetWidth(int width);
  void SetHeight(int height);
  int Width() const { return width_; }
  int Height() const { return height_; }

  Pixel* ScanLine(int y) {
    if (pendingCount_ != 0) Flush();
    return pixels_.data() + static_cast<std::size_t>(y) * width_;
  }
  const Pixel* ScanLine(int y) const {
    if (pendingCount_ != 0) Flush();
    return pixels_.data() + static_cast<std::size_t>(y) * width_;
  }
  const std::vector<Pixel>& Pixels() const {
    if (pendingCount_ != 0) Flush();
    return pixels_;
  }

  TCanvas* const Canvas;

 private:
  friend class TCanvas;
  // Rectangles wait until the pixels are next looked at, then are drawn together row by row, so
  // a row of side-by-side rectangles is written once and equal rows are copied whole.
  struct PendingRectangle {
    int Left, Top, Right, Bottom;
    Pixel Pen, Brush;
  };
  static constexpr int MaxPending = 16;
  void AddRectangle(const PendingRectangle& r);
  void Flush() const;
  void Resize(int width, int height);

  std::unique_ptr<TCanvas> canvas_;
  int width_ = 0;
  int height_ = 0;
  mutable std::vector<Pixel> pixels_;
  mutable PendingRectangle pending_[MaxPending];
  mutable int pendingCount_ = 0;
};
