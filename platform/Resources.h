// The files the build embeds into the program (form descriptions, sprite sheets, icon), by file name.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "Picture.h"

struct EmbeddedFile {
  const char* Name;
  const unsigned char* Data;
  std::size_t Size;
};

// Called by the build's generated table before main.
bool RegisterEmbeddedFiles(const EmbeddedFile* files, std::size_t count);

// The bytes of a resource; throws Error naming it when there is none.
std::span<const std::uint8_t> EmbeddedResource(const std::string& name);

// A picture file the build has read and checked already (make_pictures --compile), so the program
// carries no file reader: its pixels, rows top-down, as runs of one palette index, each two bytes (the
// index, then the run's length less one). Runs, not rows of indices, as a sprite sheet is mostly long
// runs of its background, which the link would otherwise cut into hundreds of data segments.
struct CompiledPicture {
  const char* Name;
  bool Icon;  // read from an ICO file, else a BMP
  int Width, Height;
  const Pixel* Palette;
  const unsigned char* Runs;
  std::size_t RunCount;
};

// The picture again, pixel by pixel.
Picture UnpackPicture(const CompiledPicture& picture);

// Called by the build's generated table before main.
bool RegisterCompiledPictures(const CompiledPicture* pictures, std::size_t count);

// The picture of a BMP resource, or an ICO one with `icon`: a test's override read as the file it is,
// else the build's. Throws Error naming the resource when there is none or it is of the other kind.
Picture EmbeddedPicture(const std::string& name, bool icon);

// Tests put a damaged copy in place of a resource, and put the real ones back.
void OverrideResource(const std::string& name, std::vector<std::uint8_t> bytes);
void RestoreResources();
