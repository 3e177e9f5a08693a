// Replaces the global operator new and delete of the unit tests with ones that count blocks by size.
#include "HeapBlocks.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

// Sizes counted one by one; the rest share the last slot. A picture of the game's is 66,000 bytes.
constexpr std::size_t Counted = 70'000;
std::atomic<long> held[Counted + 1];
// Each block starts with its size, so delete knows what it releases.
constexpr std::size_t Header = alignof(std::max_align_t);

void* Allocate(std::size_t size) {
  void* block = std::malloc(size + Header);
  if (block == nullptr) throw std::bad_alloc();
  *static_cast<std::size_t*>(block) = size;
  ++held[size < Counted ? size : Counted];
  return static_cast<char*>(block) + Header;
}

void Release(void* pointer) noexcept {
  if (pointer == nullptr) return;
  void* block = static_cast<char*>(pointer) - Header;
  const std::size_t size = *static_cast<std::size_t*>(block);
  --held[size < Counted ? size : Counted];
  std::free(block);
}

}  // namespace

long heap::BlocksHeld(std::size_t size) { return held[size < Counted ? size : Counted]; }

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return Allocate(size);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* pointer) noexcept { Release(pointer); }
void operator delete[](void* pointer) noexcept { Release(pointer); }
void operator delete(void* pointer, std::size_t) noexcept { Release(pointer); }
void operator delete[](void* pointer, std::size_t) noexcept { Release(pointer); }
void operator delete(void* pointer, const std::nothrow_t&) noexcept { Release(pointer); }
void operator delete[](void* pointer, const std::nothrow_t&) noexcept { Release(pointer); }
