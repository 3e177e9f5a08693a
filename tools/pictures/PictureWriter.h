// The picture files written out as the C++ data the program carries (CompiledPicture, Resources.h).
#pragma once

#include <string>
#include <vector>

#include "Picture.h"

struct NamedPicture {
  std::string Name;
  bool Icon;
  Picture Pixels;
};

// A picture's distinct pixels become its palette, in the order they first appear, and its pixels runs
// of one index (CompiledPicture); throws PictureError naming it past 256 of them.
struct PackedPicture {
  std::vector<Pixel> Palette;
  std::vector<unsigned char> Runs;  // index, length less one
};
PackedPicture PackPicture(const Picture& picture, const std::string& name);

std::string WriteCompiledPictures(const std::vector<NamedPicture>& pictures);
