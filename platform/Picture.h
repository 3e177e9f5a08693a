// Reading the picture files the program carries: uncompressed BMP (1, 4, 8, 16, 24, 32 bits) and ICO.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "Colors.h"
#include "Error.h"

// Top-down rows of 0xAARRGGBB; alpha is 0xFF except where an icon's mask makes a pixel transparent.
struct Picture {
  int Width = 0;
  int Height = 0;
  std::vector<Pixel> Pixels;

  Pixel At(int x, int y) const { return Pixels[static_cast<std::size_t>(y) * Width + x]; }
};

// Thrown for a file that is not what it claims to be; the message names the file and the fault.
class PictureError : public Error {
 public:
  using Error::Error;
};

Picture ReadBmp(std::span<const std::uint8_t> bytes, const std::string& name);
// The first image of an icon file, with its AND mask applied as alpha.
Picture ReadIco(std::span<const std::uint8_t> bytes, const std::string& name);
