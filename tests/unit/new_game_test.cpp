// A new game: the course it generates, the player's start, the first frame and the timer.
#include "GameFixture.h"

TEST_F(GameTest, NewGameStartsAtTheBeginningWithTwentyEnergy) {
  StartGame();
  EXPECT_EQ(Pos, 0);
  EXPECT_EQ(Energy, 20);
  EXPECT_EQ(StepCount, 0);
  EXPECT_EQ(ItemPos, 100);
  EXPECT_EQ(random.reseeds, 1);
  EXPECT_EQ(Form1->Caption(), "20 [0/250]");
  // The title from the description is replaced before the window is ever shown.
  EXPECT_FALSE(Window().Visible);
}

TEST_F(GameTest, DrawsItemThenPositionAndStrengthForEachObstacleInKindOrder) {
  StartGame();
  // The item is drawn first, out of 245 values. Each of the 21 obstacles then takes two draws, an
  // offset within its kind's spread and a strength out of 5, so the list holds 1 + 3 * 7 * 2 = 43
  // entries.
  std::vector<int> expected = {245};
  for (int spread : {50, 120, 50})
    for (int i = 0; i < 7; ++i) expected.insert(expected.end(), {spread, 5});
  EXPECT_EQ(random.asked, expected);
}

TEST_F(GameTest, PlacesEachKindInItsRangeWithItsStrengthAndBounty) {
  CourseScript course;
  // Each pair holds a position draw and a strength draw. Mounds start at cell 5 with strength 10,
  // so {49, 4}, the highest draws, gives cell 54 with strength 14.
  course.mounds = {{0, 0}, {49, 4}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {6, 0}};
  // Skeletons start at cell 45, so a draw of 10 gives 55 and 119 gives 164. Draws below 10 would
  // fall among the mounds and could break the count of occupied cells below.
  course.skeletons = {{10, 0}, {119, 4}, {11, 1}, {12, 2}, {13, 3}, {14, 4}, {16, 0}};
  course.snakes = {{0, 0}, {49, 4}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {6, 0}};
  StartGame(course);

  struct Expect { int pos; std::uint8_t kind; int strength; };
  for (const Expect& e : {Expect{5, ckMound, 10}, Expect{54, ckMound, 14}, Expect{6, ckMound, 11},
                          Expect{55, ckSkeleton, 15}, Expect{164, ckSkeleton, 19}, Expect{56, ckSkeleton, 16},
                          Expect{190, ckSnake, 20}, Expect{239, ckSnake, 24}, Expect{191, ckSnake, 21},
                          Expect{249, ckGiantFace, 80}}) {
    SCOPED_TRACE(e.pos);
    EXPECT_EQ(Course[e.pos], e.kind);
    EXPECT_EQ(HitPoints[e.pos], e.strength);
    EXPECT_EQ(Bounty[e.pos], e.strength);
  }
  // The 21 scripted obstacles land on different cells, and the giant face adds one more.
  int occupied = 0;
  for (int p = FirstPosition; p <= LastPosition; ++p) occupied += Course[p] != ckEmpty;
  EXPECT_EQ(occupied, 22);
  // These cells border the ranges from outside, such as 165 after the last skeleton and 189 before
  // the first snake. Course must also be readable at -5 and 260.
  for (int p : {-5, -1, 0, 4, 165, 189, 240, 248, 250, 260}) EXPECT_EQ(Course[p], ckEmpty) << p;
}

TEST_F(GameTest, LaterDrawsOverwriteEarlierOnes) {
  CourseScript course;
  course.mounds = {{45, 0}, {46, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 0}, {5, 1}};  // 50 and 51
  // Skeletons are placed after mounds, so 45 + 5 puts one on cell 50 with 15 + 4 = 19 hit points,
  // replacing the mound's 10.
  course.skeletons = {{5, 4}, {6, 2}, {11, 1}, {12, 2}, {13, 3}, {14, 4}, {16, 0}};  // onto 50 and 51
  // All seven snakes go to 190 + 9; the last strength draw, 3, decides the final 23.
  course.snakes = {{9, 0}, {9, 1}, {9, 2}, {9, 3}, {9, 4}, {9, 0}, {9, 3}};  // all on 199
  StartGame(course);

  EXPECT_EQ(Course[50], ckSkeleton);
  EXPECT_EQ(HitPoints[50], 19);
  EXPECT_EQ(Bounty[50], 19);
  EXPECT_EQ(Course[51], ckSkeleton);
  EXPECT_EQ(Bounty[51], 17);
  EXPECT_EQ(Course[199], ckSnake);
  EXPECT_EQ(HitPoints[199], 23);
  EXPECT_EQ(Bounty[199], 23);
  int snakes = 0;
  for (int p = FirstPosition; p <= LastPosition; ++p) snakes += Course[p] == ckSnake;
  EXPECT_EQ(snakes, 1);
}

TEST_F(GameTest, ANewGameClearsTheCourseOfTheLastOne) {
  StartGame();
  CourseScript other;
  other.mounds = {{40, 0}, {41, 0}, {42, 0}, {43, 0}, {44, 0}, {45, 0}, {46, 0}};
  // The draws must be queued before FormCreate, which consumes them while it builds the course.
  other.AppendTo(random);
  Form1->FormCreate(Form1);
  EXPECT_EQ(Course[10], ckEmpty);  // a mound of the first game
  EXPECT_EQ(Course[45], ckMound);
  EXPECT_EQ(Energy, 20);
  EXPECT_EQ(Pos, 0);
}

TEST_F(GameTest, EachGameGetsAFreshStripAndArmsTheTimerOnce) {
  StartGame();
  // Only the address is kept for the comparison at the end. It must not be dereferenced once the
  // second FormCreate has replaced the strip.
  const TBitmap* first = Strip.get();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(Strip->Width(), 300);
  EXPECT_EQ(Strip->Height(), 55);
  EXPECT_EQ(Form1->Timer1->Interval(), 10u);
  EXPECT_EQ(headless::ArmedTimerCount(), 1);
  // FormCreate paints into the strip only; nothing reaches the window until the timer ticks.
  EXPECT_EQ(Window().Presents, 0);

  // The one tick shows the strip and stops the timer.
  EXPECT_EQ(headless::FireTimers(), 1);
  EXPECT_EQ(Window().Presents, 1);
  EXPECT_EQ(Form1->Timer1->Interval(), 0u);
  EXPECT_EQ(headless::FireTimers(), 0);

  CourseScript().AppendTo(random);
  Form1->FormCreate(Form1);
  EXPECT_NE(Strip.get(), first);
  EXPECT_EQ(headless::ArmedTimerCount(), 1);
}
