// Whole-number scales and nearest-neighbour enlargement, the same for every front end and the icon maker.
#include "Scaling.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include "Error.h"

namespace {

// A ratio a hair off a whole number (1.9999999 from a division) still counts as that number.
constexpr double Slack = 1e-6;

// One row with each pixel `Scale` times; the scale fixed at compile time where it is common.
template <int Scale>
void Repeat(const Pixel* from, int n, Pixel* to) {
  for (int x = 0; x < n; ++x, to += Scale)
    for (int k = 0; k < Scale; ++k) to[k] = from[x];
}

void Repeat(const Pixel* from, int n, Pixel* to, int scale) {
  switch (scale) {
    case 1: std::memcpy(to, from, static_cast<std::size_t>(n) * sizeof(Pixel)); return;
    case 2: Repeat<2>(from, n, to); return;
    case 3: Repeat<3>(from, n, to); return;
    case 4: Repeat<4>(from, n, to); return;
    default:
      for (int x = 0; x < n; ++x)
        for (int k = 0; k < scale; ++k) *to++ = from[x];
  }
}

}  // namespace

int WholeScale(double devicePixelRatio) {
  const double whole = std::round(devicePixelRatio);
  return whole >= 1 && std::abs(devicePixelRatio - whole) < Slack ? static_cast<int>(whole) : 0;
}

int WholeScaleAtMost(double devicePixelRatio) {
  const double whole = std::floor(devicePixelRatio + Slack);
  return whole >= 1 ? static_cast<int>(whole) : 1;
}

int PictureScale(double devicePixelRatio) { return WholeScaleAtMost(devicePixelRatio); }

int FitPictureScale(double availWidth, double availHeight, double devicePixelRatio, int width, int height) {
  if (width <= 0 || height <= 0 || !(devicePixelRatio > 0)) return 1;
  // A little slack, so rounding in the layout never pushes a fitting size over the edge.
  const double across = std::floor((availWidth * devicePixelRatio + 0.01) / width);
  const double down = std::floor((availHeight * devicePixelRatio + 0.01) / height);
  const int most = static_cast<int>(std::clamp(std::min(across, down), 1.0, 64.0));
  const auto whole = [](double v) { return std::abs(v - std::round(v)) < Slack; };
  for (int k = most; k >= 1; --k)
    if (whole(k * width / devicePixelRatio) && whole(k * height / devicePixelRatio)) return k;
  return most;
}

void Enlarge(const Pixel* from, int fromStride, int left, int top, int width, int height, int scale, Pixel* to,
             int toStride) {
  if (width <= 0 || height <= 0 || scale < 1) return;
  const std::size_t bytes = static_cast<std::size_t>(width) * scale * sizeof(Pixel);
  for (int y = top; y < top + height; ++y) {
    Pixel* first = to + static_cast<std::ptrdiff_t>(y) * scale * toStride + static_cast<std::ptrdiff_t>(left) * scale;
    Repeat(from + static_cast<std::ptrdiff_t>(y) * fromStride + left, width, first, scale);
    for (int k = 1; k < scale; ++k) std::memcpy(first + static_cast<std::ptrdiff_t>(k) * toStride, first, bytes);
  }
}

Picture Enlarge(const Picture& picture, int factor) {
  if (factor < 1) throw Error("Enlarge: factor must be at least 1");
  Picture out;
  out.Width = picture.Width * factor;
  out.Height = picture.Height * factor;
  out.Pixels.resize(static_cast<std::size_t>(out.Width) * out.Height);
  Enlarge(picture.Pixels.data(), picture.Width, 0, 0, picture.Width, picture.Height, factor, out.Pixels.data(),
          out.Width);
  return out;
}
