// One full frame: ours (TForm1::Button1Click into Strip), Qt's raster painter, a plain copy and a fill.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "GameSession.h"
#include "QtFrame.h"

namespace {

using View = void (*)();

void OurFrame(benchmark::State& state, View view) {
  view();
  TForm1& game = bench::Game();
  std::size_t frames = 0;
  for (auto _ : state) {
    game.Button1Click(nullptr);
    benchmark::DoNotOptimize(Strip->ScanLine(0));
    benchmark::ClobberMemory();
    // True on frames 1024, 2048 and so on, which spreads the cost of clearing thinly over the
    // timed frames.
    if ((++frames & 1023) == 0) bench::ForgetCaptions();
  }
  bench::ForgetCaptions();
}

void QtPeerFrame(benchmark::State& state, View view) {
  view();
  // Static, so the sprites are cut once for both views and outside the timed loop.
  static bench::QtFrame qt;
  qt.Draw();
  // Strip must hold this view's frame by now, since nothing here redraws it after view().
  if (const int at = bench::FirstDifference(qt.Image(), *Strip); at >= 0) {
    const std::string where = "Qt's frame differs from ours at pixel (" + std::to_string(at % 300) +
                              ", " + std::to_string(at / 300) + ")";
    // RatioReporter passes over a run with an error, so ours/Qt prints n/a instead of timing a
    // different picture.
    state.SkipWithError(where.c_str());
    return;
  }
  for (auto _ : state) {
    qt.Draw();
    benchmark::DoNotOptimize(qt.Image().constBits());
    benchmark::ClobberMemory();
  }
}

void CopyFloor(benchmark::State& state) {
  std::vector<Pixel> from(300 * 55, 0xFF123456u), to(300 * 55);
  for (auto _ : state) {
    // The escaped pointers and ClobberMemory make the compiler assume both buffers are used
    // elsewhere, so it must keep the copy in every iteration.
    benchmark::DoNotOptimize(from.data());
    std::memcpy(to.data(), from.data(), from.size() * sizeof(Pixel));
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
}

// Writing a frame's 66,000 bytes once: what a frame that writes each pixel once would cost at best.
void MemsetFloor(benchmark::State& state) {
  std::vector<Pixel> to(300 * 55);
  for (auto _ : state) {
    benchmark::DoNotOptimize(to.data());
    std::memset(to.data(), 0x5A, to.size() * sizeof(Pixel));
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
}

}  // namespace

// PrintRatios looks times up by names such as "OurFrame/start", so a renamed function or capture
// must be renamed there too.
BENCHMARK_CAPTURE(OurFrame, start, bench::StartView);
BENCHMARK_CAPTURE(OurFrame, crowded, bench::CrowdedView);
BENCHMARK_CAPTURE(QtPeerFrame, start, bench::StartView);
BENCHMARK_CAPTURE(QtPeerFrame, crowded, bench::CrowdedView);
BENCHMARK(CopyFloor);
BENCHMARK(MemsetFloor);
