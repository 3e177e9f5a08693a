// The process-wide generator behind Randomize and Random.
#include "Random.h"

#include <chrono>

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#endif

namespace {
// Advances x in place, so calling it again on the same variable gives the next word of the
// sequence.
std::uint64_t SplitMix64(std::uint64_t& x) {
  std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// Built on first use with seed 0, so draws follow the same sequence in each run until Randomize is
// called.
Pcg32& DefaultSource() {
  static Pcg32 generator(0);
  return generator;
}
// Null stands for the default generator. The pointer is not owned, so an installed source must
// outlive its use here.
RandomSource* current = nullptr;

RandomSource& Current() { return current != nullptr ? *current : DefaultSource(); }
}  // namespace

void Pcg32::Seed(std::uint64_t seed) {
  std::uint64_t x = seed;
  const std::uint64_t initState = SplitMix64(x);
  // The increment must be odd for the generator to run through all 2^64 states. It is set before
  // the NextU32 calls because they add it to the state.
  inc_ = (SplitMix64(x) << 1) | 1u;
  state_ = 0;
  NextU32();
  state_ += initState;
  NextU32();
}

void Pcg32::Reseed() {
#ifdef __EMSCRIPTEN__
  // The same clock libc++'s would read, without its std::system_error, whose messages would bring
  // printf's engine into the wasm.
  SeedFromClock(static_cast<std::uint64_t>(emscripten_get_now() * 1e6));
#else
  const auto now = std::chrono::high_resolution_clock::now().time_since_epoch();
  SeedFromClock(static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));
#endif
}

void Pcg32::SeedFromClock(std::uint64_t ticks) {
  static std::uint64_t reseeds = 0;
  // The count is shared by all generators. Its multiplier is odd, so different counts give
  // different products, and equal ticks still give different seeds.
  Seed(ticks ^ (++reseeds * 0xD1B54A32D192ED03ull));
}

std::uint32_t Pcg32::NextU32() {
  const std::uint64_t old = state_;
  state_ = old * 6364136223846793005ull + inc_;
  const auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
  const auto rot = static_cast<std::uint32_t>(old >> 59u);
  // A rotation right by the old state's top five bits. The & 31 turns the left shift into 0 when
  // rot is 0, as shifting 32 bits by 32 is undefined.
  return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

int Pcg32::Next(int n) {
  if (n <= 1) return 0;
  // Lemire: multiply into 64 bits, reject the few low products that would bias the result.
  const auto range = static_cast<std::uint32_t>(n);
  std::uint64_t m = static_cast<std::uint64_t>(NextU32()) * range;
  auto low = static_cast<std::uint32_t>(m);
  if (low < range) {
    // This is 2^32 mod range, 4 for a range of 6, so low words 0 to 3 are drawn again and each
    // result keeps equally many. It is less than range, so the outer test usually spares the
    // division.
    const std::uint32_t threshold = (0u - range) % range;
    while (low < threshold) {
      m = static_cast<std::uint64_t>(NextU32()) * range;
      low = static_cast<std::uint32_t>(m);
    }
  }
  return static_cast<int>(m >> 32);
}

void Randomize() { Current().Reseed(); }

int Random(int n) { return n <= 1 ? 0 : Current().Next(n); }

// Pass the returned pointer back in to undo the installation.
RandomSource* SetRandomSource(RandomSource* source) {
  RandomSource* previous = current;
  current = source;
  return previous;
}
