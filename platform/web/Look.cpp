// Colours and fonts of the browser front end.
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

}  // namespace webfront
