// Ten thousand new games and a few hundred whole windows made and released: nothing may be left
// behind. The sanitizer build's LeakSanitizer and a valgrind run check the heap at exit; these
// tests check what the game itself holds.
#include <gtest/gtest.h>

#include "GameFixture.h"
#include "Front.h"
#include "Random.h"
#include "Unit1.h"
#include "Unit2.h"

namespace {

class Leaks : public GameSessionTest {
 protected:
  RandomSource* source() override { return &random_; }
  SeededRandom random_{77};
};

}  // namespace

TEST_F(Leaks, TenThousandNewGamesLeaveOneStripAndOneArmedTimer) {
  Application->CreateForm(Form1);
  const Word keys[] = {VK_RIGHT, VK_RIGHT, VK_LEFT, VK_RIGHT, 13};
  for (int game = 0; game < 10'000; ++game) {
    Form1->FormCreate(Form1);
    for (Word key : keys) Form1->DoKeyDown(key, 0);
    ASSERT_EQ(headless::ArmedTimerCount(), 1) << "after game " << game;
    ASSERT_EQ(Strip->Width(), 300);
    ASSERT_EQ(Strip->Height(), 55);
  }
  headless::FireTimers();
  EXPECT_EQ(headless::ArmedTimerCount(), 0) << "the one-shot timer stays armed";
}

// Closing runs the release path the game takes at exit: the strip goes, keys after it do nothing.
TEST_F(Leaks, WindowsMadeAndClosedAgainAndAgainReleaseEverything) {
  for (int round = 0; round < 300; ++round) {
    Application->CreateForm(Form1);
    Application->CreateForm(Form2);
    Form1->DoKeyDown(VK_RIGHT, 0);
    Form1->Close();
    ASSERT_EQ(Strip, nullptr) << "the strip outlives the close in round " << round;
    Form1->DoKeyDown(VK_RIGHT, 0);
    Application->DestroyForms();
    ASSERT_EQ(headless::ArmedTimerCount(), 0) << "a timer outlives its window in round " << round;
  }
}
