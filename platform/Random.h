// The game's one pseudo-random generator: Randomize() reseeds it, Random(n) draws from 0 to n - 1.
#pragma once

#include <cstdint>

// Where Random draws come from; tests install a scripted or seeded source in its place.
class RandomSource {
 public:
  virtual ~RandomSource() = default;
  virtual void Reseed() = 0;  // from the clock, or ignored by a source that must stay reproducible
  virtual int Next(int n) = 0;  // uniform on 0 .. n - 1, for n >= 1
};

// PCG32 (XSH RR, 64-bit state) seeded through SplitMix64, with Lemire's unbiased range reduction.
class Pcg32 : public RandomSource {
 public:
  explicit Pcg32(std::uint64_t seed = 0) { Seed(seed); }
  void Seed(std::uint64_t seed);
  void Reseed() override;  // SeedFromClock with the high-resolution clock's reading now
  // A clock whose tick is coarse (milliseconds on some systems) can read the same for two new
  // games in a row; each reading is mixed with a count of reseeds, so they still differ.
  void SeedFromClock(std::uint64_t ticks);
  int Next(int n) override;
  std::uint32_t NextU32();

 private:
  std::uint64_t state_ = 0;
  std::uint64_t inc_ = 1;
};

// The same generator, but Reseed keeps its stream: a seed then reproduces a whole run.
class SeededRandom : public Pcg32 {
 public:
  using Pcg32::Pcg32;
  void Reseed() override {}
};

void Randomize();
int Random(int n);  // 0 for n <= 1

// Installs a source for the whole process and returns the previous one; nullptr restores the default.
RandomSource* SetRandomSource(RandomSource* source);
