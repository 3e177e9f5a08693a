// TColor values (0x00BBGGRR), the named colours, and their conversion to 0xAARRGGBB pixels.
#pragma once

#include <cstdint>

using TColor = std::uint32_t;

// The Windows headers define RGB as a macro with this very layout; win32/WindowsApi.h includes them after us.
constexpr TColor RGB(int r, int g, int b) {
  return static_cast<TColor>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}

// System colours carry this flag and the Win32 system-colour index; front ends resolve them.
constexpr TColor clSystemColor = 0xFF000000;
constexpr TColor clBlack = 0x000000;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clBtnFace = clSystemColor | 15;     // COLOR_BTNFACE
constexpr TColor clWindowText = clSystemColor | 8;   // COLOR_WINDOWTEXT

constexpr bool IsSystemColor(TColor c) { return (c & clSystemColor) == clSystemColor; }

// What a system colour is where no desktop palette is asked (bitmaps, the headless front end).
constexpr TColor DefaultSystemColor(TColor c) {
  switch (c & 0xFF) {
    case 15: return RGB(240, 240, 240);
    case 8: return clBlack;
    default: return clBlack;
  }
}

using Pixel = std::uint32_t;  // 0xAARRGGBB, the in-memory layout of Qt's RGB32 and a Win32 32-bit DIB

constexpr Pixel ColorToPixel(TColor c) {
  if (IsSystemColor(c)) c = DefaultSystemColor(c);
  return 0xFF000000u | ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu);
}

constexpr TColor PixelToColor(Pixel p) {
  return ((p >> 16) & 0xFFu) | (p & 0xFF00u) | ((p & 0xFFu) << 16);
}
