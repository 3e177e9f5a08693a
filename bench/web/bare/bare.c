// The bare peer's whole program: fills a 300 x 55 RGBA picture (sky, ground, a dark block) for the page.
#include <stdint.h>

static uint32_t picture[300 * 55];

__attribute__((export_name("draw"))) uint32_t* draw(void) {
  for (int y = 0; y < 55; ++y)
    for (int x = 0; x < 300; ++x)
      picture[y * 300 + x] = y >= 50 ? 0xFFC8C8FFu : (x >= 50 && x < 100) ? 0xFF000000u : 0xFFFF0000u;
  return picture;
}
