// Builds small BMP and ICO files in memory for reader and image-list tests.
#pragma once

#include <cstdint>
#include <vector>

namespace fixture {

inline void Put16(std::vector<std::uint8_t>& b, std::uint32_t v) {
  b.push_back(v & 0xFF);
  b.push_back((v >> 8) & 0xFF);
}
inline void Put32(std::vector<std::uint8_t>& b, std::uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}

// A bottom-up BMP; `rows` are top-down and already packed (each padded to 4 bytes).
inline std::vector<std::uint8_t> Bmp(int width, int height, int bits,
                                     const std::vector<std::vector<std::uint8_t>>& rows,
                                     const std::vector<std::uint32_t>& palette = {}) {
  std::vector<std::uint8_t> b = {'B', 'M'};
  std::size_t dataSize = 0;
  for (const auto& r : rows) dataSize += r.size();
  const std::uint32_t offset = 14 + 40 + 4 * static_cast<std::uint32_t>(palette.size());
  Put32(b, offset + static_cast<std::uint32_t>(dataSize));
  Put32(b, 0);
  Put32(b, offset);
  Put32(b, 40);
  Put32(b, static_cast<std::uint32_t>(width));
  Put32(b, static_cast<std::uint32_t>(height));
  Put16(b, 1);
  Put16(b, static_cast<std::uint32_t>(bits));
  for (int i = 0; i < 6; ++i) Put32(b, i == 4 ? static_cast<std::uint32_t>(palette.size()) : 0);
  for (std::uint32_t c : palette) Put32(b, c);
  for (auto r = rows.rbegin(); r != rows.rend(); ++r) b.insert(b.end(), r->begin(), r->end());
  return b;
}

}  // namespace fixture
