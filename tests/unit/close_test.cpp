// Closing the main window: the strip is released and nothing afterwards touches it.
#include "GameFixture.h"

TEST_F(GameTest, ClosingReleasesTheStripAndLaterEventsLeaveItAlone) {
  StartGame();
  bool canClose = true;
  Form1->FormCloseQuery(Form1, canClose);
  EXPECT_TRUE(canClose);
  EXPECT_EQ(Strip, nullptr);

  // The close may still be called off by the system: the window then lives on without a strip.
  const int presents = Window().Presents;
  const std::size_t captions = Window().Captions.size();
  const int pos = Pos;
  for (Word key : {VK_RIGHT, VK_LEFT, Word{32}}) Press(key);
  Form1->DoPaint();
  headless::FireTimers();  // the tick armed by the new game is still due
  EXPECT_EQ(Window().Presents, presents);
  EXPECT_EQ(Window().Captions.size(), captions);
  EXPECT_EQ(Pos, pos);
  EXPECT_EQ(Strip, nullptr);
  EXPECT_EQ(headless::ArmedTimerCount(), 0);
}

TEST_F(GameTest, ClosingTheMainWindowEndsTheProgramOnlyWhenTheQueryAgrees) {
  StartGame();
  Form1->Show();
  Form1->Close();
  EXPECT_FALSE(Form1->Visible());
  EXPECT_EQ(Strip, nullptr);

  Form1->Show();
  Form1->OnCloseQuery = [](TObject*, bool& canClose) { canClose = false; };
  Form1->Close();
  EXPECT_TRUE(Form1->Visible());
}
