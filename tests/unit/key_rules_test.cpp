// The key rules: walking, striking, counter-blows, losing, winning, the item and the step count.
#include "GameFixture.h"

namespace {
// A course with one mound at 10 and nothing else before 50, the item far away.
CourseScript MoundAtTen() {
  CourseScript c;
  c.item = 200;
  c.mounds = {{5, 0}, {5, 0}, {5, 0}, {5, 0}, {5, 0}, {5, 0}, {5, 2}};  // position 10, strength 12
  return c;
}
}  // namespace

TEST_F(GameTest, RightStepsOntoAnEmptyCellAndLeftStepsBack) {
  StartGame(MoundAtTen());
  Press(VK_RIGHT);
  EXPECT_EQ(Pos, 1);
  EXPECT_EQ(StepCount, 1);
  EXPECT_EQ(Form1->Caption(), "20 [1/250]");
  Press(VK_LEFT);
  EXPECT_EQ(Pos, 0);
  EXPECT_EQ(StepCount, 2);
  Press(VK_LEFT);  // at the start already: no move
  EXPECT_EQ(Pos, 0);
  EXPECT_EQ(StepCount, 2);
  EXPECT_TRUE(random.asked.size() == 43u) << "walking must not draw";
}

TEST_F(GameTest, KeysWithoutARuleAndModifiersChangeNothingButStillRedraw) {
  StartGame(MoundAtTen());
  const int before = Window().Presents;
  for (Word key : {Word{0}, Word{32}, Word{38}, Word{40}, Word{0xFFFF}}) Press(key);
  EXPECT_EQ(Pos, 0);
  EXPECT_EQ(StepCount, 0);
  EXPECT_EQ(Window().Presents, before + 5);
  Press(VK_RIGHT, ssShift | ssCtrl | ssAlt);
  EXPECT_EQ(Pos, 1);
}

TEST_F(GameTest, StrikingASurvivorCostsEnergyAndDoesNotMove) {
  StartGame(MoundAtTen());
  Pos = 8;  // the mound at 10 is the cell ahead
  random.Add({3, 4});  // blow of 4, counter-blow of 5
  Press(VK_RIGHT);
  EXPECT_EQ(HitPoints[10], 8);
  EXPECT_EQ(Course[10], ckMound);
  EXPECT_EQ(Energy, 15);
  EXPECT_EQ(Pos, 8);
  EXPECT_EQ(StepCount, 0);  // a blow is not a move
  EXPECT_EQ(Form1->Caption(), "15 [8/250]");
}

TEST_F(GameTest, ABlowToExactlyZeroDestroysWithoutCounterBlowAndPaysTheBounty) {
  StartGame(MoundAtTen());
  Pos = 8;
  HitPoints[10] = 3;
  random.Add({2});  // blow of 3: exactly 0
  Press(VK_RIGHT);
  EXPECT_EQ(Course[10], ckEmpty);
  EXPECT_EQ(HitPoints[10], 0);
  EXPECT_EQ(Energy, 32);  // 20 + the generated 12
  EXPECT_TRUE(random.values.empty());
  Press(VK_RIGHT);  // now the cell ahead is empty: a step
  EXPECT_EQ(Pos, 9);
  EXPECT_EQ(StepCount, 1);
}

TEST_F(GameTest, ALossRestartsTheGameAndTheResetCountsAsAMove) {
  StartGame(MoundAtTen());
  Pos = 8;
  Energy = 3;
  random.Add({0, 3});  // blow of 1, counter-blow of 4: energy -1
  CourseScript next = MoundAtTen();
  next.item = 150;
  next.AppendTo(random);
  Press(VK_RIGHT);
  EXPECT_EQ(Energy, 20);
  EXPECT_EQ(Pos, 0);
  EXPECT_EQ(StepCount, 1);
  EXPECT_EQ(HitPoints[10], 12);
  EXPECT_EQ(Form1->Caption(), "20 [0/250]");
  for (const std::string& caption : Window().Captions) EXPECT_NE(caption.front(), '-') << caption;
}

TEST_F(GameTest, DestroyingTheGiantFaceWinsAndStartsAFreshGame) {
  StartGame(MoundAtTen());
  Pos = 247;
  HitPoints[249] = 2;
  random.Add({3});  // blow of 4
  CourseScript next;
  next.item = 0;  // collected at once on the fresh game
  next.AppendTo(random);
  random.Add({6, 44});  // payout 11, new item place
  Press(VK_RIGHT);
  EXPECT_EQ(Pos, 0);
  EXPECT_EQ(Energy, 31);  // the 80 paid went with the old game
  EXPECT_EQ(ItemPos, 44);
  EXPECT_EQ(StepCount, 1);
  EXPECT_EQ(Course[249], ckGiantFace);
  EXPECT_EQ(HitPoints[249], 80);
  // The 80 was paid before the restart.
  const auto& captions = Window().Captions;
  EXPECT_EQ(captions.back(), "31 [0/250]");
}

TEST_F(GameTest, WinningPaysEightyBeforeTheRestart) {
  StartGame(MoundAtTen());
  Pos = 247;
  HitPoints[249] = 1;
  random.Add({0});
  // Watch the energy when the new game begins: FormCreate sees it only after the bounty.
  int energySeenByNewGame = -1;
  struct Spy : RandomSource {
    ScriptedRandom* inner;
    int* seen;
    void Reseed() override { *seen = Energy; inner->Reseed(); }
    int Next(int n) override { return inner->Next(n); }
  } spy;
  spy.inner = &random;
  spy.seen = &energySeenByNewGame;
  SetRandomSource(&spy);
  CourseScript{}.AppendTo(random);
  Press(VK_RIGHT);
  SetRandomSource(&random);
  EXPECT_EQ(energySeenByNewGame, 100);
  EXPECT_EQ(Energy, 20);
}

TEST_F(GameTest, PositionIsBoundedAtTheEnd) {
  StartGame(MoundAtTen());
  Course[249] = ckEmpty;  // only a test can take the face away
  Pos = 250;
  Press(VK_RIGHT);
  EXPECT_EQ(Pos, 250);
  EXPECT_EQ(StepCount, 0);
  EXPECT_EQ(Form1->Caption(), "20 [250/250]");
}

TEST_F(GameTest, TheItemIsCollectedWhereThePlayerStands) {
  CourseScript c = MoundAtTen();
  c.item = 2;
  StartGame(c);
  Press(VK_RIGHT);
  random.Add({9, 77});  // payout 14, new place 77
  Press(VK_RIGHT);
  EXPECT_EQ(Energy, 34);
  EXPECT_EQ(ItemPos, 77);
  EXPECT_EQ(Pos, 2);

  // Behind the player: collected by walking back onto it.
  ItemPos = 1;
  random.Add({0, 5});
  Press(VK_LEFT);
  EXPECT_EQ(Energy, 39);
  EXPECT_EQ(ItemPos, 5);
}

TEST_F(GameTest, AnItemAtTheStartIsCollectedByTheFirstKeyOfAnyKind) {
  CourseScript c = MoundAtTen();
  c.item = 0;
  StartGame(c);
  random.Add({0, 30});
  Press(32);  // Space has no rule of its own
  EXPECT_EQ(Energy, 25);
  EXPECT_EQ(ItemPos, 30);
  EXPECT_EQ(StepCount, 0);
}

TEST_F(GameTest, TheItemMovesOnTheTwentyNinthMoveAndEveryThirtiethAfter) {
  CourseScript c = MoundAtTen();
  c.item = 240;
  StartGame(c);
  // Walk back and forth between 0 and 1: every key but a Left at 0 is a move.
  auto move = [&](int i) { Press(i % 2 == 0 ? VK_RIGHT : VK_LEFT); };
  for (int i = 0; i < 28; ++i) move(i);
  EXPECT_EQ(StepCount, 28);
  random.Add({200});
  move(28);
  EXPECT_EQ(StepCount, 29);
  EXPECT_EQ(ItemPos, 200);
  for (int i = 29; i < 58; ++i) move(i);
  EXPECT_EQ(StepCount, 28);
  random.Add({210});
  move(58);
  EXPECT_EQ(ItemPos, 210);
  EXPECT_TRUE(random.values.empty());
}

TEST_F(GameTest, AnItemUnderAnObstacleWaitsUntilTheObstacleFalls) {
  CourseScript c = MoundAtTen();
  c.item = 10;
  StartGame(c);
  Pos = 8;
  HitPoints[10] = 1;
  random.Add({0});
  Press(VK_RIGHT);  // destroys the mound; the player is still at 8
  EXPECT_EQ(ItemPos, 10);
  Press(VK_RIGHT);
  random.Add({4, 99});
  Press(VK_RIGHT);
  EXPECT_EQ(Pos, 10);
  EXPECT_EQ(ItemPos, 99);
}

TEST_F(GameTest, EveryKeyCodeIsSafeAtBothEndsOfTheCourse) {
  StartGame(MoundAtTen());
  SeededRandom seeded(7);
  SetRandomSource(&seeded);
  Course[249] = ckEmpty;
  for (int start : {0, 250}) {
    for (int key = 0; key <= 0xFFFF; ++key) {
      Pos = start;
      ItemPos = 244;
      Form1->DoKeyDown(static_cast<Word>(key), 0);
      EXPECT_GE(Pos, 0);
      EXPECT_LE(Pos, 250);
    }
  }
}

// The caption is the score: it must be on show by the time each key's frame goes out, or a desktop
// that draws the title bar with the frame would show the score one key late.
TEST_F(GameTest, EachKeysCaptionIsOnShowBeforeItsFrame) {
  StartGame(MoundAtTen());
  const std::vector<std::pair<Word, const char*>> keys = {
      {VK_RIGHT, "20 [1/250]"}, {VK_RIGHT, "20 [2/250]"}, {VK_LEFT, "20 [1/250]"}};
  for (const auto& [key, caption] : keys) {
    Press(key);
    ASSERT_FALSE(Window().CaptionAtPresent.empty());
    EXPECT_EQ(Window().CaptionAtPresent.back(), caption);
  }
}
