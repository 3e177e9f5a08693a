// Colours, fonts and the whole-number enlargement of the browser front end.
#include "Look.h"

#include <algorithm>
#include <cmath>

namespace webfront {

std::string CssColor(TColor color) {
  const TColor c = IsSystemColor(color) ? DefaultSystemColor(color) : color;
  // #rrggbb by hand: snprintf would bring printf's whole engine into the program.
  static constexpr char kHex[] = "0123456789abcdef";
  std::string css = "#";
  for (int shift : {0, 8, 16}) {
    const unsigned byte = (c >> shift) & 0xFFu;
    css += kHex[byte >> 4];
    css += kHex[byte & 0xF];
  }
  return css;
}

std::string CssFontFamilies(const TFont& font) {
  std::string families = "\"" + font.Name + "\"";
  // The Windows face under its English name, then the Gothic faces of other desktops.
  if (font.Name == "ＭＳ Ｐゴシック" || font.Charset == "SHIFTJIS_CHARSET")
    families += ", \"MS PGothic\", \"IPAPGothic\", \"Noto Sans CJK JP\", \"Hiragino Kaku Gothic ProN\", "
                "\"Yu Gothic\", \"Meiryo\", \"Droid Sans Fallback\"";
  return families + ", sans-serif";
}

int DevicePixelsPerPixel(double avail_width, double avail_height, double device_pixel_ratio, int width,
                         int height) {
  if (width <= 0 || height <= 0 || !(device_pixel_ratio > 0)) return 1;
  // A little slack, so rounding in the layout never pushes a fitting size over the edge.
  const double across = std::floor((avail_width * device_pixel_ratio + 0.01) / width);
  const double down = std::floor((avail_height * device_pixel_ratio + 0.01) / height);
  const int most = static_cast<int>(std::clamp(std::min(across, down), 1.0, 64.0));
  // Prefer a size that is whole in CSS pixels too: the page then lays the frame out on whole device
  // pixels, where the browser never moves it by one when it rounds.
  const auto whole = [](double v) { return std::abs(v - std::round(v)) < 1e-6; };
  for (int k = most; k >= 1; --k)
    if (whole(k * width / device_pixel_ratio) && whole(k * height / device_pixel_ratio)) return k;
  return most;
}

}  // namespace webfront
