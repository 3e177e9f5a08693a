// Small Win32 helpers the front end shares: text conversion, colours, DPI and fonts.
#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <memory>
#include <string>

#include "../Colors.h"
#include "../Forms.h"

namespace win32 {

constexpr int BaseDpi = 96;

std::wstring Widen(const std::string& utf8);

// A COLORREF for a colour, system colours taken from the desktop's palette.
COLORREF ToColorRef(TColor color);

// The DPI of the monitor the window is on (or of the primary monitor for no window).
int WindowDpi(HWND window);
// A length in 96-DPI units at the given DPI, as native dialogs scale.
inline int Scale(int length, int dpi) { return MulDiv(length, dpi, BaseDpi); }

// A GDI font for the description's font at the DPI; falls back to an installed Japanese
// proportional Gothic where the named face is missing. The caller deletes it.
HFONT MakeFont(const TFont& font, int dpi);

std::unique_ptr<NativeTimer> MakeTimer(TTimer& timer);

}  // namespace win32
