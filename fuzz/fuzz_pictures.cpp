// Fuzz target: the BMP and icon readers on arbitrary bytes; a PictureError is the only fair outcome.
#include <cstddef>
#include <cstdint>
#include <span>

#include "Picture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  for (auto* read : {&ReadBmp, &ReadIco}) {
    try {
      const Picture p = read(bytes, "fuzz");
      // A picture that claims a size must hold every pixel of it.
      if (p.Width <= 0 || p.Height <= 0 ||
          p.Pixels.size() != static_cast<std::size_t>(p.Width) * static_cast<std::size_t>(p.Height))
        __builtin_trap();
    } catch (const PictureError&) {
    }
  }
  return 0;
}
