// Parsing of the text picture sources and encoding of BMP, mask BMP and ICO files.
#include "PictureSource.h"

#include <array>
#include <charconv>
#include <utility>

namespace {

constexpr int MaxSide = 4096;  // the game's reader refuses anything larger

// Never returns, so callers go straight on after a failed check without an else. The message
// starts "name:line:" as the header promises.
[[noreturn]] void Fail(const std::string& name, int line, const std::string& what) {
  throw PictureSourceError(name + ":" + std::to_string(line) + ": " + what);
}

// Fills the six places from the right, one hex digit per four bits, so leading zeros stay: 0x80
// gives "000080".
std::string Hex(std::uint32_t color) {
  static const char digits[] = "0123456789ABCDEF";
  std::string s(6, '0');
  for (int i = 5; i >= 0; --i, color >>= 4) s[static_cast<std::size_t>(i)] = digits[color & 15];
  return s;
}

// The whole of `s` must be a decimal number: empty text, a leading space or plus, trailing
// characters such as "12x" and values too big for an int all return false. A minus sign is
// accepted, so the caller checks the range.
bool ParseInt(std::string_view s, int& out) {
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && end == s.data() + s.size();
}

// The length test alone would let "0x12AB" in; from_chars reads its 0 and stops at the x, and the
// end test then refuses it.
bool ParseColor(std::string_view s, std::uint32_t& out) {
  if (s.size() != 6) return false;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out, 16);
  return ec == std::errc() && end == s.data() + s.size();
}

// Collects the file's bytes in little-endian order. `U8` keeps only the low eight bits of its
// argument, which is what lets `U16` and `U32` pass shifted values without masking. A colour
// 0x00RRGGBB written with `U32` therefore comes out as blue, green, red, zero, the order of a BMP
// palette entry.
class Writer {
 public:
  void U8(std::uint32_t v) { bytes_.push_back(static_cast<std::uint8_t>(v)); }
  void U16(std::uint32_t v) { U8(v); U8(v >> 8); }
  void U32(std::uint32_t v) { U16(v); U16(v >> 16); }
  void Zeros(std::size_t n) { bytes_.insert(bytes_.end(), n, 0); }
  std::size_t Size() const { return bytes_.size(); }
  // Moves the bytes out, so this is the last call on a writer.
  std::vector<std::uint8_t> Take() { return std::move(bytes_); }

 private:
  std::vector<std::uint8_t> bytes_;
};

// Rows are padded to whole 32-bit units. The division has to come before the multiplication by 4,
// as it does the rounding: 10 pixels of 8 bits are 80 bits, (80 + 31) / 32 = 3 units, 12 bytes.
std::uint32_t RowBytes(int width, int bits) {
  return static_cast<std::uint32_t>((width * bits + 31) / 32 * 4);
}

// Writes exactly 40 bytes, the size its first field states; callers count on that when they work
// out where the pixels start.
void InfoHeader(Writer& w, int width, int height, int bits, std::uint32_t imageBytes,
                std::uint32_t colors) {
  w.U32(40);
  w.U32(static_cast<std::uint32_t>(width));
  w.U32(static_cast<std::uint32_t>(height));  // positive: rows run bottom-up
  w.U16(1);
  w.U16(static_cast<std::uint32_t>(bits));
  w.U32(0);  // BI_RGB
  w.U32(imageBytes);
  w.U32(0);
  w.U32(0);
  w.U32(colors);
  w.U32(0);
}

// Writes 14 bytes. `pixelsAt` counts from the start of the file and so includes these, the info
// header and the palette.
void FileHeader(Writer& w, std::uint32_t pixelsAt, std::uint32_t imageBytes) {
  w.U8('B');
  w.U8('M');
  w.U32(pixelsAt + imageBytes);
  w.U32(0);
  w.U32(pixelsAt);
}

// Packs one row of 1- or 4-bit values, most significant bits first, padded to 4 bytes.
void PackedRow(Writer& w, int width, int bits, auto valueAt) {
  const std::size_t start = w.Size();
  std::uint32_t byte = 0;
  int filled = 0;
  for (int x = 0; x < width; ++x) {
    // `bits` must divide 8, or `filled` would step past 8 and no byte be written; each value must
    // fit in `bits`, or it would spill into the pixel to its left.
    byte = (byte << bits) | valueAt(x);
    filled += bits;
    if (filled == 8) {
      w.U8(byte);
      byte = 0;
      filled = 0;
    }
  }
  // Moves a last partial byte up to the high bits, where the leftmost pixel belongs. Ten 1-bit
  // pixels give one full byte and two bits shifted by 6, then two zero bytes to reach 4.
  if (filled > 0) w.U8(byte << (8 - filled));
  w.Zeros(RowBytes(width, bits) - (w.Size() - start));
}

// The 16 colours every Windows display has, in their customary order.
constexpr std::array<std::uint32_t, 16> StandardColors = {
    0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
    0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};

}  // namespace

// Reads line by line through three stages that only move forward: the size, the palette entries up
// to "pixels", then the rows. Any fault throws with the line it was found on, so a returned
// picture has exactly Width * Height pixels, each a valid index into its palette.
PictureSource ParsePictureSource(std::string_view text, const std::string& name) {
  PictureSource pic;
  pic.Name = name;
  enum class Stage { Size, Palette, Rows } stage = Stage::Size;
  int lineNo = 0;
  int rows = 0;
  std::array<int, 256> indexOf;
  indexOf.fill(-1);

  while (!text.empty()) {
    const std::size_t eol = text.find('\n');
    std::string_view line = text.substr(0, eol);
    text = eol == std::string_view::npos ? std::string_view() : text.substr(eol + 1);
    ++lineNo;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // Skipped in every stage, though still counted in `lineNo`. A row starting with '#' would
    // vanish here, which is why '#' is refused as a palette character.
    if (line.empty() || line.front() == '#') continue;

    switch (stage) {
      case Stage::Size: {
        const std::size_t gap = line.find(' ', 5);
        // The test for a missing gap must come before the two substr calls that use it.
        if (line.substr(0, 5) != "size " || gap == std::string_view::npos ||
            !ParseInt(line.substr(5, gap - 5), pic.Width) || !ParseInt(line.substr(gap + 1), pic.Height))
          Fail(name, lineNo, "expected \"size WIDTH HEIGHT\"");
        if (pic.Width < 1 || pic.Height < 1 || pic.Width > MaxSide || pic.Height > MaxSide)
          Fail(name, lineNo, "size out of range");
        stage = Stage::Palette;
        break;
      }
      case Stage::Palette: {
        if (line == "pixels") {
          if (pic.Palette.empty()) Fail(name, lineNo, "no palette entries before \"pixels\"");
          pic.Pixels.reserve(static_cast<std::size_t>(pic.Width) * pic.Height);
          stage = Stage::Rows;
          break;
        }
        if (line.size() < 3 || line[1] != ' ')
          Fail(name, lineNo, "expected a palette entry \"C RRGGBB\" or \"C transparent\", or \"pixels\"");
        const char symbol = line[0];
        // A plain char may be negative, so it is made unsigned before it indexes the table.
        const auto key = static_cast<unsigned char>(symbol);
        if (symbol == ' ' || symbol == '#' || key < 0x21 || key > 0x7E)
          Fail(name, lineNo, "palette character must be printable and not '#'");
        if (indexOf[key] >= 0) Fail(name, lineNo, std::string("palette character '") + symbol + "' given twice");
        PaletteEntry entry{symbol, false, 0, lineNo};
        const std::string_view value = line.substr(2);
        if (value == "transparent") entry.Transparent = true;
        else if (!ParseColor(value, entry.Color)) Fail(name, lineNo, "colour must be six hex digits RRGGBB");
        // Taken before the push_back, while the size is still the new entry's index.
        indexOf[key] = static_cast<int>(pic.Palette.size());
        pic.Palette.push_back(entry);
        break;
      }
      case Stage::Rows: {
        if (rows == pic.Height) Fail(name, lineNo, "more than " + std::to_string(pic.Height) + " rows");
        if (line.size() != static_cast<std::size_t>(pic.Width))
          Fail(name, lineNo, "row has " + std::to_string(line.size()) + " characters, expected " +
                                 std::to_string(pic.Width));
        for (std::size_t x = 0; x < line.size(); ++x) {
          const int index = indexOf[static_cast<unsigned char>(line[x])];
          if (index < 0)
            Fail(name, lineNo, std::string("unknown palette character '") + line[x] + "' in column " +
                                   std::to_string(x + 1));
          pic.Pixels.push_back(static_cast<std::uint8_t>(index));
        }
        ++rows;
        break;
      }
    }
  }
  if (stage != Stage::Rows) Fail(name, lineNo, "no \"pixels\" section");
  // Extra rows were refused as they were read, so a difference here means too few.
  if (rows != pic.Height)
    Fail(name, lineNo, "file ends after " + std::to_string(rows) + " of " + std::to_string(pic.Height) + " rows");
  return pic;
}

std::vector<std::uint8_t> EncodeColorBmp(const PictureSource& source) {
  // One palette entry per distinct colour, transparent pixels white: a source's palette has fewer
  // symbols than 256, so every colour fits exactly.
  std::vector<std::uint32_t> colors;
  // Maps a palette index to a colour index, since several symbols may share a colour. Red,
  // transparent, red, white gives the colours red and white, and the map 0, 1, 0, 1.
  std::vector<std::uint32_t> indexOf(source.Palette.size());
  for (std::size_t i = 0; i < source.Palette.size(); ++i) {
    const PaletteEntry& e = source.Palette[i];
    const std::uint32_t c = e.Transparent ? 0xFFFFFF : e.Color;
    std::size_t k = 0;
    while (k < colors.size() && colors[k] != c) ++k;
    if (k == colors.size()) colors.push_back(c);
    indexOf[i] = static_cast<std::uint32_t>(k);
  }
  const std::uint32_t paletteBytes = 4 * static_cast<std::uint32_t>(colors.size());
  const std::uint32_t stride = RowBytes(source.Width, 8);
  const std::uint32_t imageBytes = stride * static_cast<std::uint32_t>(source.Height);
  Writer w;
  FileHeader(w, 14 + 40 + paletteBytes, imageBytes);
  InfoHeader(w, source.Width, source.Height, 8, imageBytes, static_cast<std::uint32_t>(colors.size()));
  for (std::uint32_t c : colors) w.U32(c);
  // The last row goes first, to match the positive height in the header.
  for (int y = source.Height - 1; y >= 0; --y) {
    for (int x = 0; x < source.Width; ++x) w.U8(indexOf[source.Pixels[static_cast<std::size_t>(y) * source.Width + x]]);
    w.Zeros(stride - static_cast<std::uint32_t>(source.Width));
  }
  return w.Take();
}

std::vector<std::uint8_t> EncodeMaskBmp(const PictureSource& source) {
  const std::uint32_t imageBytes = RowBytes(source.Width, 1) * static_cast<std::uint32_t>(source.Height);
  Writer w;
  // 14 + 40 + 8 = 62: both headers and the two palette entries that follow.
  FileHeader(w, 14 + 40 + 8, imageBytes);
  InfoHeader(w, source.Width, source.Height, 1, imageBytes, 2);
  w.U32(0x000000);
  w.U32(0xFFFFFF);
  for (int y = source.Height - 1; y >= 0; --y)
    PackedRow(w, source.Width, 1, [&](int x) { return source.At(x, y).Transparent ? 1u : 0u; });
  return w.Take();
}

std::vector<std::uint8_t> EncodeIco(const PictureSource& source) {
  // The icon directory gives each side one byte, in which 0 stands for 256.
  if (source.Width > 256 || source.Height > 256)
    Fail(source.Name, 1, "an icon image is at most 256 x 256");
  std::array<std::uint32_t, 256> indexOf{};
  for (std::size_t i = 0; i < source.Palette.size(); ++i) {
    const PaletteEntry& e = source.Palette[i];
    if (e.Transparent) continue;  // index 0 under a set mask bit, so the screen shows through
    std::size_t k = 0;
    while (k < StandardColors.size() && StandardColors[k] != e.Color) ++k;
    // Checks every palette entry that isn't transparent, even one no pixel uses.
    if (k == StandardColors.size())
      Fail(source.Name, e.Line, "colour " + Hex(e.Color) + " is not one of the 16 standard colours");
    indexOf[i] = static_cast<std::uint32_t>(k);
  }
  const std::uint32_t colorBytes = RowBytes(source.Width, 4) * static_cast<std::uint32_t>(source.Height);
  const std::uint32_t maskBytes = RowBytes(source.Width, 1) * static_cast<std::uint32_t>(source.Height);
  // Info header, 16 palette entries, colour rows and mask rows. For 32 x 32 that is 40 + 64 + 512
  // + 128 = 744 bytes.
  const std::uint32_t imageBytes = 40 + 16 * 4 + colorBytes + maskBytes;
  Writer w;
  w.U16(0);
  w.U16(1);  // icon
  w.U16(1);  // one image
  w.U8(source.Width == 256 ? 0 : static_cast<std::uint32_t>(source.Width));
  w.U8(source.Height == 256 ? 0 : static_cast<std::uint32_t>(source.Height));
  w.U8(16);
  w.U8(0);
  w.U16(1);
  w.U16(4);
  w.U32(imageBytes);
  // The image follows the 6-byte file header and the single 16-byte directory entry.
  w.U32(6 + 16);
  // The header's height counts the AND mask as well as the colour rows.
  InfoHeader(w, source.Width, 2 * source.Height, 4, colorBytes + maskBytes, 0);
  for (std::uint32_t c : StandardColors) w.U32(c);
  for (int y = source.Height - 1; y >= 0; --y)
    PackedRow(w, source.Width, 4, [&](int x) { return indexOf[source.Pixels[static_cast<std::size_t>(y) * source.Width + x]]; });
  // The mask comes after all the colour rows, also bottom-up and with its own padding to 4 bytes a
  // row.
  for (int y = source.Height - 1; y >= 0; --y)
    PackedRow(w, source.Width, 1, [&](int x) { return source.At(x, y).Transparent ? 1u : 0u; });
  return w.Take();
}
