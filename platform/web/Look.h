// Colours and fonts of the browser front end.
#pragma once

#include <string>

#include "Forms.h"

namespace webfront {

// A CSS colour; system colours are those of the classic desktop palette.
std::string CssColor(TColor color);
// A CSS font-family list that finds the named face or an installed Japanese Gothic one.
std::string CssFontFamilies(const TFont& font);

}  // namespace webfront
