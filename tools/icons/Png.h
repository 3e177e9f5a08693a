// A small PNG writer: 8-bit RGBA, no filtering, the pixels deflated by zlib.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "Picture.h"

std::uint32_t Crc32(std::span<const std::uint8_t> bytes);

// The whole file; the picture's alpha channel becomes the PNG's.
std::vector<std::uint8_t> EncodePng(const Picture& picture);
