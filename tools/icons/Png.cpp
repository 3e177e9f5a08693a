// PNG writer: each row filtered as PNG allows, zlib does the compressing.
#include "Png.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <stdexcept>
#include <string_view>

namespace {

using Bytes = std::vector<std::uint8_t>;

void PutU32(Bytes& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

void PutChunk(Bytes& out, std::string_view type, const Bytes& data) {
  PutU32(out, static_cast<std::uint32_t>(data.size()));
  const std::size_t typeAt = out.size();
  out.insert(out.end(), type.begin(), type.end());
  out.insert(out.end(), data.begin(), data.end());
  // The checksum covers the type and the data, not the length.
  PutU32(out, Crc32(std::span(out).subspan(typeAt)));
}

// At the strongest level: the enlarged icons are long runs of one colour, which deflate to almost nothing.
Bytes Zlib(const Bytes& raw) {
  uLongf size = compressBound(static_cast<uLong>(raw.size()));
  Bytes out(size);
  if (compress2(out.data(), &size, raw.data(), static_cast<uLong>(raw.size()), Z_BEST_COMPRESSION) != Z_OK)
    throw std::runtime_error("EncodePng: zlib could not compress the pixels");
  out.resize(size);
  return out;
}

std::uint8_t Paeth(int left, int up, int upLeft) {
  const int p = left + up - upLeft;
  const int pa = std::abs(p - left), pb = std::abs(p - up), pc = std::abs(p - upLeft);
  if (pa <= pb && pa <= pc) return static_cast<std::uint8_t>(left);
  return static_cast<std::uint8_t>(pb <= pc ? up : upLeft);
}

// One row under one filter; `prior` is the row above (zeros above the first), `step` the bytes of a
// pixel (at least one), which a filter's "left" goes back.
void FilterRow(PngFilter filter, const std::uint8_t* row, const std::uint8_t* prior, std::size_t size,
               std::size_t step, std::uint8_t* out) {
  for (std::size_t i = 0; i < size; ++i) {
    const int left = i >= step ? row[i - step] : 0;
    const int upLeft = i >= step ? prior[i - step] : 0;
    int predicted = 0;
    switch (filter) {
      case PngFilter::None: break;
      case PngFilter::Sub: predicted = left; break;
      case PngFilter::Up: predicted = prior[i]; break;
      case PngFilter::Average: predicted = (left + prior[i]) / 2; break;
      case PngFilter::Paeth: predicted = Paeth(left, prior[i], upLeft); break;
    }
    out[i] = static_cast<std::uint8_t>(row[i] - predicted);
  }
}

// The usual choice: the filter whose bytes, read as signed, sum to the least magnitude; the first on a tie.
Bytes FilterRows(const Bytes& pixels, std::size_t stride, std::size_t rows, std::size_t step) {
  Bytes out;
  out.reserve(rows * (stride + 1));
  const Bytes zeros(stride, 0);
  Bytes trial(stride);
  for (std::size_t y = 0; y < rows; ++y) {
    const std::uint8_t* row = pixels.data() + y * stride;
    const std::uint8_t* prior = y ? row - stride : zeros.data();
    PngFilter best = PngFilter::None;
    Bytes bestBytes;
    long bestSum = -1;
    for (PngFilter filter : {PngFilter::None, PngFilter::Sub, PngFilter::Up, PngFilter::Average, PngFilter::Paeth}) {
      FilterRow(filter, row, prior, stride, step, trial.data());
      long sum = 0;
      for (std::uint8_t b : trial) sum += std::abs(static_cast<int>(static_cast<std::int8_t>(b)));
      if (bestSum < 0 || sum < bestSum) {
        best = filter;
        bestSum = sum;
        bestBytes = trial;
      }
    }
    out.push_back(static_cast<std::uint8_t>(best));
    out.insert(out.end(), bestBytes.begin(), bestBytes.end());
  }
  return out;
}

Bytes Unfiltered(const Bytes& pixels, std::size_t stride, std::size_t rows) {
  Bytes out;
  out.reserve(rows * (stride + 1));
  for (std::size_t y = 0; y < rows; ++y) {
    out.push_back(static_cast<std::uint8_t>(PngFilter::None));
    out.insert(out.end(), pixels.begin() + static_cast<long>(y * stride),
               pixels.begin() + static_cast<long>((y + 1) * stride));
  }
  return out;
}

}  // namespace

std::uint32_t Crc32(std::span<const std::uint8_t> bytes) {
  return static_cast<std::uint32_t>(::crc32(0, bytes.data(), static_cast<uInt>(bytes.size())));
}

std::vector<std::uint8_t> EncodePng(const Picture& picture, bool allowPalette) {
  if (picture.Width <= 0 || picture.Height <= 0 ||
      picture.Pixels.size() != static_cast<std::size_t>(picture.Width) * picture.Height)
    throw std::invalid_argument("EncodePng: picture size and pixel count disagree");

  // A picture of few colours goes as indices into a palette: an icon of 16 is half a byte a pixel
  // instead of four.
  std::vector<Pixel> palette;
  std::vector<std::uint8_t> indices;
  if (allowPalette) {
    for (const Pixel p : picture.Pixels) {
      const auto at = std::find(palette.begin(), palette.end(), p);
      if (at == palette.end()) {
        if (palette.size() == 256) break;
        palette.push_back(p);
      }
      indices.push_back(static_cast<std::uint8_t>(std::find(palette.begin(), palette.end(), p) - palette.begin()));
    }
    if (indices.size() != picture.Pixels.size()) palette.clear();
  }
  const bool indexed = !palette.empty();
  const int depth = !indexed ? 8 : palette.size() <= 2 ? 1 : palette.size() <= 4 ? 2 : palette.size() <= 16 ? 4 : 8;
  const std::size_t width = static_cast<std::size_t>(picture.Width);
  const std::size_t stride = indexed ? (width * depth + 7) / 8 : width * 4;
  const std::size_t rows = static_cast<std::size_t>(picture.Height);

  Bytes pixels(stride * rows, 0);
  for (std::size_t i = 0; i < picture.Pixels.size(); ++i) {
    const std::size_t y = i / width, x = i % width;
    if (indexed) {
      const std::size_t bit = x * depth;
      pixels[y * stride + bit / 8] |= static_cast<std::uint8_t>(indices[i] << (8 - depth - bit % 8));
    } else {
      const Pixel p = picture.Pixels[i];
      std::uint8_t* out = &pixels[y * stride + x * 4];
      out[0] = static_cast<std::uint8_t>(p >> 16);
      out[1] = static_cast<std::uint8_t>(p >> 8);
      out[2] = static_cast<std::uint8_t>(p);
      out[3] = static_cast<std::uint8_t>(p >> 24);
    }
  }

  Bytes header;
  PutU32(header, static_cast<std::uint32_t>(picture.Width));
  PutU32(header, static_cast<std::uint32_t>(picture.Height));
  // The depth, RGBA (6) or palette (3), deflate, adaptive filtering, no interlace.
  header.insert(header.end(), {static_cast<std::uint8_t>(depth), static_cast<std::uint8_t>(indexed ? 3 : 6), 0, 0, 0});

  // The heuristic only guesses at what deflates best: an icon enlarged by a small factor repeats whole
  // rows, which deflate finds as well unfiltered, so both are tried.
  Bytes data = Zlib(FilterRows(pixels, stride, rows, indexed ? 1 : 4));
  if (Bytes plain = Zlib(Unfiltered(pixels, stride, rows)); plain.size() < data.size()) data = std::move(plain);

  Bytes out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  PutChunk(out, "IHDR", header);
  if (indexed) {
    Bytes colours, alphas;
    for (const Pixel p : palette) {
      colours.insert(colours.end(), {static_cast<std::uint8_t>(p >> 16), static_cast<std::uint8_t>(p >> 8),
                                     static_cast<std::uint8_t>(p)});
      alphas.push_back(static_cast<std::uint8_t>(p >> 24));
    }
    PutChunk(out, "PLTE", colours);
    // Entries past the last one that is not opaque are opaque without saying so.
    while (!alphas.empty() && alphas.back() == 0xFF) alphas.pop_back();
    if (!alphas.empty()) PutChunk(out, "tRNS", alphas);
  }
  PutChunk(out, "IDAT", data);
  PutChunk(out, "IEND", {});
  return out;
}
