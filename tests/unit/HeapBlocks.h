// What the test program's heap holds, counted by the program's own operator new and delete, so a
// leak shows in every build, not only under a sanitizer.
#pragma once

#include <cstddef>

namespace heap {
// Blocks of exactly `size` bytes allocated and not yet released.
long BlocksHeld(std::size_t size);
}  // namespace heap
