// Nearest-neighbour enlargement.
#include "Enlarge.h"

#include <stdexcept>

// Each output pixel copies the source pixel at its own coordinates divided by factor, rounded
// down: with factor 3, output columns 3 to 5 all read source column 1.
Picture Enlarge(const Picture& picture, int factor) {
  if (factor < 1) throw std::invalid_argument("Enlarge: factor must be at least 1");
  Picture out;
  out.Width = picture.Width * factor;
  out.Height = picture.Height * factor;
  out.Pixels.resize(static_cast<std::size_t>(out.Width) * out.Height);
  for (int y = 0; y < out.Height; ++y)
    for (int x = 0; x < out.Width; ++x)
      out.Pixels[static_cast<std::size_t>(y) * out.Width + x] = picture.At(x / factor, y / factor);
  return out;
}
