// Colours, fonts and the whole-number enlargement of the browser front end.
#pragma once

#include <string>

#include "Forms.h"

namespace webfront {

// A CSS colour; system colours are those of the classic desktop palette.
std::string CssColor(TColor color);
// A CSS font-family list that finds the named face or an installed Japanese Gothic one.
std::string CssFontFamilies(const TFont& font);
// The largest whole number of device pixels per game pixel that lets a width x height client
// fit in avail_width x avail_height CSS pixels at `device_pixel_ratio`, preferring one that makes
// the client a whole number of CSS pixels; at least 1.
int DevicePixelsPerPixel(double avail_width, double avail_height, double device_pixel_ratio, int width,
                         int height);

}  // namespace webfront
