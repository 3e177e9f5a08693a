// BMP and ICO readers. Every size and offset is checked before it is used, so a damaged or
// truncated file is reported rather than read past its end.
#include "Picture.h"

#include <limits>

namespace {

// Decodes the bytes of a BMP or ICO file into top-down pixels. ReadBmp and ReadIco check the
// file's outer header and locate the bitmap header inside it, then ReadDib does the shared work:
// validate the fields, load the palette, decode the rows and, for an icon, apply the mask. They
// read through one Reader, whose accessors check bounds and throw PictureError, so a caller never
// gets a half-decoded picture. Reader owns neither the bytes nor the name, and both must outlive
// it.
class Reader {
 public:
  Reader(std::span<const std::uint8_t> bytes, const std::string& name) : bytes_(bytes), name_(name) {}

  [[noreturn]] void Fail(const std::string& what) const {
    throw PictureError("resource " + name_ + ": " + what);
  }
  // Compares by subtraction because offset + count could wrap around. In a 100-byte file, 4 bytes
  // at offset 98 fail because only 2 remain.
  void Need(std::size_t offset, std::size_t count) const {
    if (offset > bytes_.size() || count > bytes_.size() - offset) Fail("truncated file");
  }
  std::uint32_t U8(std::size_t at) const { Need(at, 1); return bytes_[at]; }
  std::uint32_t U16(std::size_t at) const { Need(at, 2); return bytes_[at] | (bytes_[at + 1] << 8); }
  std::uint32_t U32(std::size_t at) const {
    Need(at, 4);
    // Little-endian. The top byte is widened before its shift, since 0x80 or more would otherwise
    // land in the sign bit of an int.
    return bytes_[at] | (bytes_[at + 1] << 8) | (bytes_[at + 2] << 16) |
           (static_cast<std::uint32_t>(bytes_[at + 3]) << 24);
  }
  std::int32_t S32(std::size_t at) const { return static_cast<std::int32_t>(U32(at)); }
  std::size_t Size() const { return bytes_.size(); }

 private:
  std::span<const std::uint8_t> bytes_;
  const std::string& name_;
};

constexpr int MaxSide = 4096;  // far above anything we carry; keeps sizes from overflowing

// Copies the top bits into the low ones so the full range is reached: 31 gives 248 | 7 = 255.
// Expects v to be at most 31.
std::uint8_t Expand5(std::uint32_t v) { return static_cast<std::uint8_t>((v << 3) | (v >> 2)); }

Pixel MakePixel(std::uint32_t r, std::uint32_t g, std::uint32_t b) {
  return 0xFF000000u | (r << 16) | (g << 8) | b;
}

// Rows are padded to whole 32-bit words: 5 pixels of 24 bits are 120 bits, so 4 words or 16 bytes.
std::size_t RowBytes(int width, int bits) {
  return ((static_cast<std::size_t>(width) * bits + 31) / 32) * 4;
}

// Reads a device-independent bitmap whose header starts at `header`. For an icon, `height`
// overrides the header's (which counts the mask too) and `pixelsAt` is 0: pixels follow the palette.
Picture ReadDib(const Reader& r, std::size_t header, std::size_t pixelsAt, bool inIcon) {
  const std::uint32_t headerSize = r.U32(header);
  if (headerSize < 40) r.Fail("unsupported bitmap header of " + std::to_string(headerSize) + " bytes");
  const std::int32_t width = r.S32(header + 4);
  std::int32_t height = r.S32(header + 8);
  const std::uint32_t planes = r.U16(header + 12);
  const int bits = static_cast<int>(r.U16(header + 14));
  const std::uint32_t compression = r.U32(header + 16);
  std::uint32_t colorsUsed = r.U32(header + 32);

  if (inIcon) {
    // The stored height counts colour and mask rows together, so 64 means a 32-row icon. It is
    // halved before the range check, which then sees the real height.
    if (height % 2 != 0) r.Fail("icon image height is not doubled for its mask");
    height /= 2;
  }
  const bool topDown = height < 0;
  // This value has no positive counterpart in 32 bits, so it must be refused before the negation.
  if (height == std::numeric_limits<std::int32_t>::min()) r.Fail("bad height");
  if (topDown) height = -height;
  if (width <= 0 || height <= 0 || width > MaxSide || height > MaxSide)
    r.Fail("bad size " + std::to_string(width) + " x " + std::to_string(height));
  if (planes != 1) r.Fail("bad plane count");
  if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
    r.Fail("unsupported " + std::to_string(bits) + " bits per pixel");

  // 16-bit pixels are X1R5G5B5 unless bit fields say otherwise; only that and 5-6-5 are taken.
  std::uint32_t greenMask = 0x03E0;
  if (compression == 3 && (bits == 16 || bits == 32)) {
    // The masks follow a 40-byte header or sit at the same offset inside a longer one, so one
    // address serves both.
    const std::size_t masks = header + 40;
    const std::uint32_t red = r.U32(masks), green = r.U32(masks + 4), blue = r.U32(masks + 8);
    if (bits == 16 && red == 0x7C00 && green == 0x03E0 && blue == 0x001F) greenMask = 0x03E0;
    else if (bits == 16 && red == 0xF800 && green == 0x07E0 && blue == 0x001F) greenMask = 0x07E0;
    else if (!(bits == 32 && red == 0xFF0000 && green == 0xFF00 && blue == 0xFF))
      r.Fail("unsupported bit fields");
  } else if (compression != 0) {
    r.Fail("compressed bitmaps are not supported");
  }

  std::vector<Pixel> palette;
  // A 40-byte header does not count the three 4-byte masks in its size, so they are stepped over
  // here; a longer header already includes them.
  std::size_t paletteAt = header + headerSize + (compression == 3 && headerSize == 40 ? 12 : 0);
  if (bits <= 8) {
    const std::uint32_t maxColors = 1u << bits;
    // Zero stands for a full palette, 16 entries at 4 bits.
    if (colorsUsed == 0) colorsUsed = maxColors;
    if (colorsUsed > maxColors) r.Fail("palette larger than the pixel depth allows");
    r.Need(paletteAt, colorsUsed * 4);
    for (std::uint32_t i = 0; i < colorsUsed; ++i)
      palette.push_back(MakePixel(r.U8(paletteAt + 4 * i + 2), r.U8(paletteAt + 4 * i + 1),
                                  r.U8(paletteAt + 4 * i)));
    if (inIcon) pixelsAt = paletteAt + colorsUsed * 4;
  } else if (inIcon) {
    pixelsAt = paletteAt;
  }

  const std::size_t stride = RowBytes(width, bits);
  // Checks all colour rows before the pixels are allocated, so a tiny file claiming a large
  // picture fails without taking the memory.
  r.Need(pixelsAt, stride * height);

  Picture pic;
  pic.Width = width;
  pic.Height = height;
  pic.Pixels.resize(static_cast<std::size_t>(width) * height);
  for (int row = 0; row < height; ++row) {
    // Rows are stored bottom-up unless the height was negative: of 10 rows, output row 0 comes
    // from stored row 9.
    const std::size_t at = pixelsAt + stride * (topDown ? row : height - 1 - row);
    Pixel* out = pic.Pixels.data() + static_cast<std::size_t>(row) * width;
    for (int x = 0; x < width; ++x) {
      switch (bits) {
        case 1: case 4: case 8: {
          const std::size_t bit = static_cast<std::size_t>(x) * bits;
          const std::uint32_t byte = r.U8(at + bit / 8);
          // The leftmost pixel is in the highest bits. At 4 bits, x = 3 starts at bit 12, so byte
          // 1 is shifted by 8 - 4 - 4 = 0 and gives its low nibble.
          const std::uint32_t index = (byte >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
          // The file may carry fewer colours than the depth allows, so an index that fits the bits
          // can still miss the palette.
          if (index >= palette.size()) r.Fail("pixel refers past the palette");
          out[x] = palette[index];
          break;
        }
        case 16: {
          const std::uint32_t v = r.U16(at + 2 * x);
          if (greenMask == 0x03E0)
            out[x] = MakePixel(Expand5((v >> 10) & 31), Expand5((v >> 5) & 31), Expand5(v & 31));
          else
            out[x] = MakePixel(Expand5((v >> 11) & 31),
                               static_cast<std::uint8_t>((((v >> 5) & 63) << 2) | (((v >> 5) & 63) >> 4)),
                               Expand5(v & 31));
          break;
        }
        case 24:
          out[x] = MakePixel(r.U8(at + 3 * x + 2), r.U8(at + 3 * x + 1), r.U8(at + 3 * x));
          break;
        case 32:
          // The fourth byte is ignored; transparency comes from an icon's mask alone.
          out[x] = MakePixel(r.U8(at + 4 * x + 2), r.U8(at + 4 * x + 1), r.U8(at + 4 * x));
          break;
      }
    }
  }

  if (inIcon) {
    // The AND mask follows the colour rows: 1 bit a pixel, set where the icon is transparent.
    const std::size_t maskAt = pixelsAt + stride * height;
    const std::size_t maskStride = RowBytes(width, 1);
    r.Need(maskAt, maskStride * height);
    for (int row = 0; row < height; ++row) {
      const std::size_t at = maskAt + maskStride * (topDown ? row : height - 1 - row);
      for (int x = 0; x < width; ++x)
        if ((r.U8(at + x / 8) >> (7 - x % 8)) & 1)
          pic.Pixels[static_cast<std::size_t>(row) * width + x] &= 0x00FFFFFFu;
    }
  }
  return pic;
}

}  // namespace

Picture ReadBmp(std::span<const std::uint8_t> bytes, const std::string& name) {
  const Reader r(bytes, name);
  if (r.U8(0) != 'B' || r.U8(1) != 'M') r.Fail("not a BMP file");
  // The bitmap header follows the 14-byte file header, whose field at 10 holds the pixels' offset
  // from the start of the file.
  return ReadDib(r, 14, r.U32(10), false);
}

Picture ReadIco(std::span<const std::uint8_t> bytes, const std::string& name) {
  const Reader r(bytes, name);
  if (r.U16(0) != 0 || r.U16(2) != 1) r.Fail("not an icon file");
  if (r.U16(4) == 0) r.Fail("icon holds no image");
  // The first directory entry starts after the 6-byte file header and keeps its image's size at 8
  // and offset at 12.
  const std::uint32_t size = r.U32(6 + 8);
  const std::uint32_t offset = r.U32(6 + 12);
  r.Need(offset, size);
  if (r.U32(offset) == 0x474E5089u) r.Fail("PNG icon images are not supported");
  return ReadDib(r, offset, 0, true);
}
