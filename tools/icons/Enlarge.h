// Whole-number nearest-neighbour enlargement, so pixel art stays crisp at menu sizes.
#pragma once

#include "Picture.h"

// Every source pixel becomes a factor x factor block; factor must be at least 1.
Picture Enlarge(const Picture& picture, int factor);
