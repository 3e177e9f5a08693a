// A small PNG writer: a palette of up to 256 colours (1, 2, 4 or 8 bits a pixel) or 8-bit RGBA, each
// row filtered, the pixels deflated by zlib.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "Picture.h"

// The filter types a row starts with, as PNG numbers them.
enum class PngFilter : std::uint8_t { None = 0, Sub = 1, Up = 2, Average = 3, Paeth = 4 };

std::uint32_t Crc32(std::span<const std::uint8_t> bytes);

// The whole file; the picture's alpha channel becomes the PNG's. Without `allowPalette`, RGBA whatever
// the colours (the PNG inside a Windows icon, which Windows' own readers have long wanted so).
std::vector<std::uint8_t> EncodePng(const Picture& picture, bool allowPalette = true);
