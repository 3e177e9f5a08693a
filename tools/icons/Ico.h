// The Windows program icon: the sizes Explorer and the title bar ask for, in one .ico file.
#pragma once

#include <cstdint>
#include <vector>

#include "Picture.h"

// Half the size: each 2 x 2 block becomes the colour most of its opaque pixels have (ties to the
// darker, so one-pixel outlines survive), and transparent only where all four are.
Picture Halve(const Picture& picture);

// The whole .ico file. Images of 256 pixels are stored as PNG, as Windows Vista and later read
// them; smaller ones as 32-bit bitmaps with their mask.
std::vector<std::uint8_t> EncodeIco(const std::vector<Picture>& images);
