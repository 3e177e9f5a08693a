// A million seeded key presses against the real TForm1, every game invariant checked after each one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "GameFixture.h"
#include "Front.h"
#include "Random.h"
#include "Unit1.h"

namespace {

// Sanitizer builds run every check at a fraction of the speed; they still see a long game.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define NUBERAPO_UNDER_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(NUBERAPO_UNDER_ASAN)
constexpr int KeyCount = 250'000;
#else
constexpr int KeyCount = 1'000'000;
#endif

// 45% Right, 35% Left, the rest any 16-bit code with any modifiers.
struct KeyStream {
  Pcg32 random{0x5EED0F6E75ull};
  Word Next(TShiftState& shift) {
    const int pick = random.Next(100);
    shift = static_cast<TShiftState>(random.Next(64));
    if (pick < 45) return VK_RIGHT;
    if (pick < 80) return VK_LEFT;
    return static_cast<Word>(random.Next(65536));
  }
};

Pixel SkyAt(int column) {
  const int a = std::clamp(Pos + column - 2, 0, 255);
  return ColorToPixel(RGB(a, 0, 255 - a));
}

// The first rule the game state or its picture breaks, or "" when all hold.
std::string BrokenRule(const headless::WindowRecord& window) {
  if (Pos < 0 || Pos > 250) return "Pos " + std::to_string(Pos) + " outside 0..250";
  for (int p = FirstPosition; p <= Pos + 1; ++p)
    if (Course[p] != ckEmpty) return "cell " + std::to_string(p) + " behind or beside the player is not empty";
  if (Course[GiantFacePosition] != ckGiantFace) return "the giant face is gone from 249";
  if (Energy < 1) return "Energy " + std::to_string(Energy) + " below 1";
  const std::string caption = std::to_string(Energy) + " [" + std::to_string(Pos) + "/250]";
  if (Form1->Caption() != caption) return "caption '" + Form1->Caption() + "', expected '" + caption + "'";
  if (window.Captions.empty() || window.Captions.back() != caption) return "the window's title lags the caption";
  if (StepCount < 0 || StepCount > 29) return "StepCount " + std::to_string(StepCount) + " outside 0..29";
  if (ItemPos < 0 || ItemPos > 244) return "ItemPos " + std::to_string(ItemPos) + " outside 0..244";
  for (int i = 0; i < 12; ++i) {
    const int x = 25 * i + 12;
    if (Strip->ScanLine(2)[x] != SkyAt(i)) return "sky column " + std::to_string(i) + " does not match Pos";
    if (window.Screen.ScanLine(2)[x] != SkyAt(i)) return "the screen's sky column " + std::to_string(i) + " is stale";
  }
  return "";
}

class Soak : public GameSessionTest {
 protected:
  RandomSource* source() override { return &game_random_; }
  SeededRandom game_random_{20240601};
};

}  // namespace

TEST_F(Soak, EveryRuleHoldsAfterEachOfAMillionKeys) {
  Application->CreateForm(Form1);
  headless::WindowRecord& window = headless::Record(*Form1);
  headless::FireTimers();  // the new game's frame reaches the screen on the timer's tick
  ASSERT_EQ(BrokenRule(window), "") << "at the start";

  KeyStream keys;
  int newGames = 0, atTheFace = 0;
  for (int n = 1; n <= KeyCount; ++n) {
    TShiftState shift = 0;
    const Word key = keys.Next(shift);
    const int before = Pos;
    Form1->DoKeyDown(key, shift);
    if (Pos == 0 && before > 1) ++newGames;
    if (Pos == GiantFacePosition - 2 && before != Pos) ++atTheFace;
    const std::string broken = BrokenRule(window);
    ASSERT_EQ(broken, "") << "after key " << n << " (code " << key << ", shift " << int(shift) << ")";
    if (n % 4096 == 0) window.Captions.erase(window.Captions.begin(), window.Captions.end() - 1);
  }
  // The stream must reach the far end and start over, or the rules there were never tried.
  EXPECT_GT(atTheFace, 0) << "no game reached the giant face";
  EXPECT_GT(newGames, 0) << "no game ended";
  std::printf("%d games ended, the giant face was reached %d times\n", newGames, atTheFace);
}
