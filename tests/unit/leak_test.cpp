// Ten thousand new games and a few hundred whole windows made and released: nothing may be left
// behind. The sanitizer build's LeakSanitizer and a valgrind run check the heap at exit; these
// tests count what the game holds while it runs, in every build.
#include <gtest/gtest.h>

#include "GameFixture.h"
#include "Front.h"
#include "HeapBlocks.h"
#include "Random.h"
#include "Unit1.h"
#include "Unit2.h"

namespace {

// The pixels of one 300 x 55 picture: the strip's, and the headless window's copy of the screen.
constexpr std::size_t PictureBytes = 300 * 55 * sizeof(Pixel);

class Leaks : public GameSessionTest {
 protected:
  RandomSource* source() override { return &random_; }
  SeededRandom random_{77};
};

}  // namespace

TEST_F(Leaks, TenThousandNewGamesLeaveOneStripAndOneArmedTimer) {
  const long before = heap::BlocksHeld(PictureBytes);
  Application->CreateForm(Form1);
  const long pictures = heap::BlocksHeld(PictureBytes) - before;
  EXPECT_EQ(pictures, 2) << "the strip and the window's screen";
  const Word keys[] = {VK_RIGHT, VK_RIGHT, VK_LEFT, VK_RIGHT, 13};
  for (int game = 0; game < 10'000; ++game) {
    Form1->FormCreate(Form1);
    for (Word key : keys) Form1->DoKeyDown(key, 0);
    ASSERT_EQ(headless::ArmedTimerCount(), 1) << "after game " << game;
    ASSERT_EQ(heap::BlocksHeld(PictureBytes) - before, pictures) << "a strip left behind by game " << game;
  }
  headless::FireTimers();
  EXPECT_EQ(headless::ArmedTimerCount(), 0) << "the one-shot timer stays armed";
}

// Closing runs the release path the game takes at exit: the strip goes, keys after it do nothing.
TEST_F(Leaks, WindowsMadeAndClosedAgainAndAgainReleaseEverything) {
  const long before = heap::BlocksHeld(PictureBytes);
  for (int round = 0; round < 300; ++round) {
    Application->CreateForm(Form1);
    Application->CreateForm(Form2);
    Form1->DoKeyDown(VK_RIGHT, 0);
    Form1->Close();
    ASSERT_EQ(Strip, nullptr) << "the strip outlives the close in round " << round;
    Form1->DoKeyDown(VK_RIGHT, 0);
    Application->DestroyForms();
    ASSERT_EQ(headless::ArmedTimerCount(), 0) << "a timer outlives its window in round " << round;
    ASSERT_EQ(heap::BlocksHeld(PictureBytes), before) << "a picture outlives its window in round " << round;
  }
}
