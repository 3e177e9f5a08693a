// The off-screen bitmap and its canvas: a plain 32-bit pixel buffer with rectangle and bitmap drawing.
#pragma once

#include <memory>
#include <vector>

#include "Colors.h"

class TBitmap;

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
  void Fill(int left, int top, int right, int bottom, Pixel p);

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

  Pixel* ScanLine(int y) { return pixels_.data() + static_cast<std::size_t>(y) * width_; }
  const Pixel* ScanLine(int y) const {
    return pixels_.data() + static_cast<std::size_t>(y) * width_;
  }
  const std::vector<Pixel>& Pixels() const { return pixels_; }

  TCanvas* const Canvas;

 private:
  void Resize(int width, int height);

  std::unique_ptr<TCanvas> canvas_;
  int width_ = 0;
  int height_ = 0;
  std::vector<Pixel> pixels_;
};
