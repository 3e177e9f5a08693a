// .ico writer and the 2:1 reduction of pixel art the 16-pixel icon is made with.
#include "Ico.h"

#include <array>
#include <stdexcept>

#include "Png.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Least significant byte first, as .ico and bitmap fields are stored; bits above the low 16 are
// dropped, so 0x0120 goes out as 20 01.
void PutU16(Bytes& out, unsigned v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}

// Low byte first also turns a pixel held as 0xAARRGGBB into the B, G, R, A order the colour rows
// need.
void PutU32(Bytes& out, std::uint32_t v) {
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

// Partly transparent counts as opaque: such a pixel keeps its alpha in the colour rows and its
// mask bit stays 0.
bool Opaque(Pixel p) { return (p >> 24) != 0; }

// The usual 0.299, 0.587 and 0.114 weights times 1000, so integers suffice: white gives 255000.
// Alpha plays no part.
int Luminance(Pixel p) { return 299 * ((p >> 16) & 0xFF) + 587 * ((p >> 8) & 0xFF) + 114 * (p & 0xFF); }

// BITMAPINFOHEADER, bottom-up BGRA rows, then the AND mask (1 = transparent), rows padded to 32 bits.
Bytes Bitmap(const Picture& p) {
  Bytes out;
  PutU32(out, 40);
  PutU32(out, static_cast<std::uint32_t>(p.Width));
  PutU32(out, static_cast<std::uint32_t>(p.Height * 2));  // the colour rows and the mask's
  PutU16(out, 1);
  PutU16(out, 32);
  // Compression, image size, two resolutions and two colour counts; zero is valid for each in an
  // uncompressed 32-bit bitmap.
  for (int i = 0; i < 6; ++i) PutU32(out, 0);
  for (int y = p.Height - 1; y >= 0; --y)
    for (int x = 0; x < p.Width; ++x) {
      const Pixel v = p.At(x, y);
      // A transparent pixel is black with no alpha, as Windows' own icons have it.
      PutU32(out, Opaque(v) ? v : 0);
    }
  // One bit a pixel, rounded up to whole 4-byte units: 16 pixels take 4 bytes, 48 take 8.
  const int maskRow = (p.Width + 31) / 32 * 4;
  for (int y = p.Height - 1; y >= 0; --y) {
    Bytes row(static_cast<std::size_t>(maskRow), 0);
    // The leftmost pixel is the highest bit: x = 10 sets 0x20 in byte 1.
    for (int x = 0; x < p.Width; ++x)
      if (!Opaque(p.At(x, y))) row[static_cast<std::size_t>(x / 8)] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
    out.insert(out.end(), row.begin(), row.end());
  }
  return out;
}

}  // namespace

Picture Halve(const Picture& picture) {
  // Zero passes the remainder test, so it needs its own check.
  if (picture.Width % 2 || picture.Height % 2 || picture.Width <= 0 || picture.Height <= 0)
    throw std::invalid_argument("Halve: the picture's sides must be even");
  Picture out{picture.Width / 2, picture.Height / 2, {}};
  out.Pixels.reserve(static_cast<std::size_t>(out.Width) * out.Height);
  for (int y = 0; y < out.Height; ++y)
    for (int x = 0; x < out.Width; ++x) {
      const std::array<Pixel, 4> block = {picture.At(2 * x, 2 * y), picture.At(2 * x + 1, 2 * y),
                                          picture.At(2 * x, 2 * y + 1), picture.At(2 * x + 1, 2 * y + 1)};
      // Stands only when all four pixels are transparent, since the first opaque candidate beats a
      // count of 0.
      Pixel best = block[0];
      int bestCount = 0;
      for (Pixel candidate : block) {
        if (!Opaque(candidate)) continue;
        int count = 0;
        for (Pixel other : block) count += Opaque(other) && other == candidate;
        // Two black and two white pixels tie at 2, and black wins with luminance 0 against 255000;
        // four different colours give the darkest.
        if (count > bestCount || (count == bestCount && Luminance(candidate) < Luminance(best))) {
          best = candidate;
          bestCount = count;
        }
      }
      out.Pixels.push_back(best);
    }
  return out;
}

std::vector<std::uint8_t> EncodeIco(const std::vector<Picture>& images) {
  if (images.empty() || images.size() > 0xFFFF) throw std::invalid_argument("EncodeIco: no images");
  std::vector<Bytes> bodies;
  for (const Picture& p : images) {
    if (p.Width <= 0 || p.Width > 256 || p.Height <= 0 || p.Height > 256 ||
        p.Pixels.size() != static_cast<std::size_t>(p.Width) * p.Height)
      throw std::invalid_argument("EncodeIco: an icon image is 1 to 256 pixels a side");
    // No palette, so the PNG matches the 32 bits a pixel its directory entry states.
    bodies.push_back(p.Width == 256 ? EncodePng(p, false) : Bitmap(p));
  }
  Bytes out;
  PutU16(out, 0);
  PutU16(out, 1);  // an icon, not a cursor
  PutU16(out, static_cast<unsigned>(images.size()));
  // Bodies start after the 6-byte header and a 16-byte entry per image: at 54 for three images.
  std::uint32_t at = 6 + 16 * static_cast<std::uint32_t>(images.size());
  for (std::size_t i = 0; i < images.size(); ++i) {
    // 0 stands for 256 in the one-byte sizes.
    out.push_back(static_cast<std::uint8_t>(images[i].Width & 0xFF));
    out.push_back(static_cast<std::uint8_t>(images[i].Height & 0xFF));
    out.push_back(0);  // no palette
    out.push_back(0);
    PutU16(out, 1);
    PutU16(out, 32);
    PutU32(out, static_cast<std::uint32_t>(bodies[i].size()));
    PutU32(out, at);
    at += static_cast<std::uint32_t>(bodies[i].size());
  }
  // Must keep the order of the entries, whose offsets were summed in that order.
  for (const Bytes& body : bodies) out.insert(out.end(), body.begin(), body.end());
  return out;
}
