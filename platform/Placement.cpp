// Centring a window's frame on the screen.
#include "Placement.h"

#include <algorithm>

TPoint CentredOrigin(const TRect& work, int outerWidth, int outerHeight) {
  return {work.Left + std::max(0, (work.Width() - outerWidth) / 2),
          work.Top + std::max(0, (work.Height() - outerHeight) / 2)};
}
