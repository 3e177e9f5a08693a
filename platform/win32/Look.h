// How the descriptions look on Win32: text conversion, colours, DPI and fonts.
#pragma once

#include <string>

#include "WindowsApi.h"

namespace win32 {

constexpr int BaseDpi = 96;

// UTF-8, as the game keeps its text, to the UTF-16 the W calls take.
std::wstring ToUtf16(const std::string& utf8);

// A COLORREF for a colour, system colours taken from the desktop's palette.
COLORREF ToColorRef(TColor color);

// The DPI of the monitor the window is on (or of the primary monitor for no window).
int WindowDpi(HWND window);
// A length in 96-DPI units at the given DPI, as native dialogs scale.
inline int Scale(int length, int dpi) { return MulDiv(length, dpi, BaseDpi); }

// A GDI font for the description's font at the DPI, in a face that has a glyph for every
// character of the text it will show: where the named face is missing or lacks some, the
// Japanese Gothics, then the fallback and the Latin faces installed. The caller deletes it.
HFONT MakeFont(const TFont& font, int dpi, const std::string& text);

}  // namespace win32
