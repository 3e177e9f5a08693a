// Masked sprite drawing by precomputed runs of opaque pixels.
#include "ImageList.h"

#include <algorithm>

namespace {
[[noreturn]] void Fail(const std::string& name, const std::string& what) {
  throw PictureError("resource " + name + ": " + what);
}
std::string Size(int width, int height) { return std::to_string(width) + " x " + std::to_string(height); }
}  // namespace

// All the checks come before the clears, so a Load that throws leaves the earlier images in place.
// The size check must also come first, since the later ones divide by Width and Height. An empty
// sheet passes and gives no images.
void TImageList::Load(const Picture& sheet, const Picture& mask, const std::string& name) {
  if (Width <= 0 || Height <= 0) Fail(name, "bad image size");
  if (Masked && (sheet.Width != mask.Width || sheet.Height != mask.Height))
    Fail(name, "mask is " + Size(mask.Width, mask.Height) + " but the sheet is " + Size(sheet.Width, sheet.Height));
  if (sheet.Width % Width != 0 || sheet.Height % Height != 0)
    Fail(name, "sheet of " + Size(sheet.Width, sheet.Height) + " is not made of " + Size(Width, Height) + " cells");
  images_.clear();
  pixels_.clear();
  const Pixel transparent = ColorToPixel(clWhite);
  // The mask's alpha is forced to 0xFF before the comparison, so only its colour decides.
  const auto drawn = [&](int x, int y) { return !Masked || (mask.At(x, y) | 0xFF000000u) != transparent; };
  for (int cy = 0; cy < sheet.Height; cy += Height) {
    for (int cx = 0; cx < sheet.Width; cx += Width) {
      Image& image = images_.emplace_back();
      for (int row = 0; row < Height; ++row) {
        // With columns 3 to 5 and 9 of a row drawn, this makes two runs, Start 3 Length 3 and
        // Start 9 Length 1. A wholly transparent row adds none.
        for (int col = 0; col < Width;) {
          if (!drawn(cx + col, cy + row)) { ++col; continue; }
          const int start = col;
          while (col < Width && drawn(cx + col, cy + row)) ++col;
          const Pixel* from = &sheet.Pixels[static_cast<std::size_t>(cy + row) * sheet.Width + cx];
          // From is the size before the insert below, so the two must keep this order. It is an
          // index because pixels_ may move as it grows.
          image.Runs.push_back({row, start, col - start, pixels_.size()});
          pixels_.insert(pixels_.end(), from + start, from + col);
        }
      }
    }
  }
  // The sheet's pixels are opaque where drawn, whatever alpha the file gave them.
  for (Pixel& p : pixels_) p |= 0xFF000000u;
}

void TImageList::Draw(TCanvas* canvas, int x, int y, int index) const {
  if (canvas == nullptr || index < 0 || index >= Count()) return;
  TBitmap& target = canvas->Target();
  // Most sprites lie wholly inside the strip: no clipping per run.
  if (x >= 0 && y >= 0 && x + Width <= target.Width() && y + Height <= target.Height()) {
    // Later rows are reached by adding target.Width() per row, which relies on the bitmap's rows
    // lying one after another, top-down.
    Pixel* origin = target.ScanLine(y) + x;
    for (const Run& run : images_[index].Runs)
      CopyPixels(origin + static_cast<std::ptrdiff_t>(run.Row) * target.Width() + run.Start,
                 pixels_.data() + run.From, run.Length);
    return;
  }
  for (const Run& run : images_[index].Runs) {
    const int ty = y + run.Row;
    if (ty < 0 || ty >= target.Height()) continue;
    const int left = std::max(x + run.Start, 0);
    const int right = std::min(x + run.Start + run.Length, target.Width());
    if (right <= left) continue;
    // The source skips what was cut off on the left. With x = -5, Start 3 and Length 4, left is 0
    // and right is 2, so copying begins 2 pixels into the run.
    CopyPixels(target.ScanLine(ty) + left, pixels_.data() + run.From + (left - x - run.Start),
               right - left);
  }
}
