// A set of equal-sized sprites cut from one sheet, drawn through a 1-bit mask.
#pragma once

#include <string>
#include <vector>

#include "Classes.h"
#include "Graphics.h"
#include "Picture.h"

class TImageList : public TComponent {
 public:
  int Width = 16;
  int Height = 16;
  bool Masked = true;  // false: every pixel of a cell is drawn and the mask is not looked at

  // Cuts the sheet into Width x Height cells, row by row. In the mask, white is transparent.
  // Throws PictureError naming `name` when the two do not fit together.
  void Load(const Picture& sheet, const Picture& mask, const std::string& name);

  int Count() const { return static_cast<int>(images_.size()); }
  // Draws image `index` with its top-left corner at (x, y), clipped to the canvas's bitmap.
  void Draw(TCanvas* canvas, int x, int y, int index) const;

 private:
  // Each image row is kept as runs of drawn pixels, so drawing is a few straight copies.
  struct Run {
    int Row;
    int Start;
    int Length;
    std::size_t From;  // index of the first pixel in pixels_
  };
  struct Image {
    std::vector<Run> Runs;
  };
  std::vector<Image> images_;
  std::vector<Pixel> pixels_;
};
