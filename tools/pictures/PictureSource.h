// Text picture sources and their encoding into the BMP, mask BMP and ICO files the game carries.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// Thrown for a source that cannot be read or encoded; the message starts "name:line:".
class PictureSourceError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct PaletteEntry {
  char Symbol = 0;
  bool Transparent = false;
  std::uint32_t Color = 0;  // 0x00RRGGBB
  int Line = 0;             // where the entry is written, for messages about its colour
};

struct PictureSource {
  std::string Name;
  int Width = 0;
  int Height = 0;
  std::vector<PaletteEntry> Palette;
  std::vector<std::uint8_t> Pixels;  // indexes into Palette, top-down rows

  const PaletteEntry& At(int x, int y) const {
    return Palette[Pixels[static_cast<std::size_t>(y) * Width + x]];
  }
};

// `name` is used only in messages.
PictureSource ParsePictureSource(std::string_view text, const std::string& name);

// 8 bits a pixel, each distinct colour once in the palette, bottom-up; transparent pixels are white.
std::vector<std::uint8_t> EncodeColorBmp(const PictureSource& source);
// 1 bit a pixel, index 0 black = drawn, index 1 white = transparent.
std::vector<std::uint8_t> EncodeMaskBmp(const PictureSource& source);
// One 16-colour image in the standard palette, with an AND mask for the transparent pixels.
std::vector<std::uint8_t> EncodeIco(const PictureSource& source);
