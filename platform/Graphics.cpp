// Pixel-exact rectangle and bitmap drawing, clipped to the target bitmap.
#include "Graphics.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

TBitmap::TBitmap() : Canvas(new TCanvas(*this)), canvas_(Canvas) {}

void TBitmap::SetWidth(int width) { Resize(width, height_); }
void TBitmap::SetHeight(int height) { Resize(width_, height); }

void TBitmap::Resize(int width, int height) {
  pendingCount_ = 0;
  width_ = std::max(width, 0);
  height_ = std::max(height, 0);
  pixels_.assign(static_cast<std::size_t>(width_) * height_, ColorToPixel(clWhite));
}

// Every pixel is written once: outline rows, then middle rows, and rows equal to the one above copied.
void TCanvas::Rectangle(int left, int top, int right, int bottom) {
  if (right <= left || bottom <= top) return;
  if (right <= 0 || bottom <= 0 || left >= target_.Width() || top >= target_.Height()) return;
  target_.AddRectangle({left, top, right, bottom, ColorToPixel(Pen->Color), ColorToPixel(Brush->Color)});
}

void TBitmap::AddRectangle(const PendingRectangle& r) {
  if (pendingCount_ == MaxPending) Flush();
  pending_[pendingCount_++] = r;
}

// Each rectangle is a one-pixel pen outline around a brush fill, drawn in the order they came, so a
// later one covers an earlier one exactly as if each had been drawn at once. Rows between two edges
// of any rectangle are alike, so each such band is one row drawn and then copied down.
void TBitmap::Flush() const {
  const int n = pendingCount_;
  pendingCount_ = 0;
  struct Span {
    int left, right;
  };
  int cuts[4 * MaxPending];
  int cutCount = 0;
  const auto cut = [&](int y) {
    y = std::clamp(y, 0, height_);
    int at = cutCount++;
    for (; at > 0 && cuts[at - 1] > y; --at) cuts[at] = cuts[at - 1];
    cuts[at] = y;
  };
  for (int i = 0; i < n; ++i) {
    const PendingRectangle& r = pending_[i];
    cut(r.Top);
    cut(r.Bottom);
    if (r.Pen != r.Brush) {  // outline rows differ from the middle ones
      cut(r.Top + 1);
      cut(r.Bottom - 1);
    }
  }
  Span covered[MaxPending];
  for (int k = 0; k + 1 < cutCount; ++k) {
    const int y = cuts[k], end = cuts[k + 1];
    if (y == end) continue;
    Pixel* row = pixels_.data() + static_cast<std::size_t>(y) * width_;
    int coveredCount = 0;
    for (int i = 0; i < n; ++i) {
      const PendingRectangle& r = pending_[i];
      if (y < r.Top || y >= r.Bottom) continue;
      const Span c{std::max(r.Left, 0), std::min(r.Right, width_)};
      if (r.Pen == r.Brush || y == r.Top || y == r.Bottom - 1) {
        std::fill(row + c.left, row + c.right, r.Pen);
      } else {
        const int from = std::max(r.Left + 1, 0), to = std::min(r.Right - 1, width_);
        if (from < to) std::fill(row + from, row + to, r.Brush);
        if (r.Left >= 0) row[r.Left] = r.Pen;
        if (r.Right - 1 < width_) row[r.Right - 1] = r.Pen;
      }
      int at = coveredCount++;
      for (; at > 0 && covered[at - 1].left > c.left; --at) covered[at] = covered[at - 1];
      covered[at] = c;
    }
    if (coveredCount == 0 || end - y == 1) continue;
    // Touching spans become one, so a row of rectangles side by side is one copy.
    int merged = 0;
    for (int s = 0; s < coveredCount; ++s) {
      if (merged > 0 && covered[s].left <= covered[merged - 1].right)
        covered[merged - 1].right = std::max(covered[merged - 1].right, covered[s].right);
      else
        covered[merged++] = covered[s];
    }
    const std::size_t rowBytes = static_cast<std::size_t>(width_) * sizeof(Pixel);
    if (merged == 1 && covered[0].left == 0 && covered[0].right == width_) {
      // Whole rows lie end to end: copy the band's filled part onto the rest, doubling each time.
      for (int done = 1; done < end - y;) {
        const int more = std::min(done, end - y - done);
        std::memcpy(row + static_cast<std::size_t>(done) * width_, row, more * rowBytes);
        done += more;
      }
      continue;
    }
    for (int below = y + 1; below < end; ++below)
      for (int s = 0; s < merged; ++s)
        std::memcpy(row + static_cast<std::size_t>(below - y) * width_ + covered[s].left, row + covered[s].left,
                    static_cast<std::size_t>(covered[s].right - covered[s].left) * sizeof(Pixel));
  }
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
