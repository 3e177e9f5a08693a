// One key press through FormKeyDown, redraw and present included: a step, a strike, a new game.
#include <benchmark/benchmark.h>

#include "GameSession.h"

namespace {

void Press(TForm1& game, Word key) { game.FormKeyDown(nullptr, key, 0); }

void KeyStep(benchmark::State& state) {
  bench::StartView();
  TForm1& game = bench::Game();
  for (int p = 95; p <= 105; ++p) Course[p] = ckEmpty;
  std::size_t presses = 0;
  for (auto _ : state) {
    Pos = 100;
    ItemPos = 0;  // keep the item's reward out of the measured path
    Press(game, VK_RIGHT);
    if ((++presses & 1023) == 0) bench::ForgetCaptions();
  }
  bench::ForgetCaptions();
}

// An obstacle that never falls, and energy that never runs out: every press is a blow and a counter-blow.
void KeyStrike(benchmark::State& state) {
  bench::StartView();
  TForm1& game = bench::Game();
  Pos = 100;
  Course[102] = ckSkeleton;
  std::size_t presses = 0;
  for (auto _ : state) {
    HitPoints[102] = 1 << 20;
    Energy = 1 << 20;
    Press(game, VK_RIGHT);
    if ((++presses & 1023) == 0) bench::ForgetCaptions();
  }
  bench::ForgetCaptions();
}

// The blow that fells the giant face wins, and the same key starts the next game.
void KeyNewGame(benchmark::State& state) {
  bench::StartView();
  TForm1& game = bench::Game();
  std::size_t presses = 0;
  for (auto _ : state) {
    Pos = GiantFacePosition - 2;
    HitPoints[GiantFacePosition] = 1;
    Press(game, VK_RIGHT);
    if ((++presses & 1023) == 0) bench::ForgetCaptions();
  }
  if (Pos != 0) state.SkipWithError("the winning blow did not start a new game");
  bench::ForgetCaptions();
}

}  // namespace

BENCHMARK(KeyStep);
BENCHMARK(KeyStrike);
BENCHMARK(KeyNewGame);
