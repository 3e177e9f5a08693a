// Colours and fonts of the browser front end.
#include "Look.h"

#include <cstdio>

namespace webfront {

std::string CssColor(TColor color) {
  const TColor c = IsSystemColor(color) ? DefaultSystemColor(color) : color;
  char css[8];
  std::snprintf(css, sizeof css, "#%02x%02x%02x", c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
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
