// Return and Escape as every front end's forms take them: the default button, closing a dialog.
#include <gtest/gtest.h>

#include "GameFixture.h"

class DialogKeysTest : public GameTest {};

TEST_F(DialogKeysTest, ReturnPressesTheDefaultButtonAndOnlyAVisibleFirstInTabOrderIsOne) {
  StartGame();
  Application->CreateForm(Form2);
  EXPECT_EQ(Form2->DefaultButton(), Form2->Button1);
  // The main window's Button1 is tab order 0 too, but never shown.
  EXPECT_EQ(Form1->DefaultButton(), nullptr);

  Form2->Show();
  Form2->DoKeyDown(VK_RETURN, 0);
  EXPECT_FALSE(Form2->Visible()) << "ＯＫ closed the box";

  // Without a default button, Return is an ordinary key for the game: no rule, a redraw.
  const int presents = Window().Presents;
  Form1->DoKeyDown(VK_RETURN, 0);
  EXPECT_EQ(Window().Presents, presents + 1);
  EXPECT_EQ(Pos, 0);
}

TEST_F(DialogKeysTest, EscapeOutsideAModalDisplayIsAnOrdinaryKeyForTheGame) {
  StartGame();
  Form1->Show();
  const int presents = Window().Presents;
  Form1->DoKeyDown(VK_ESCAPE, 0);
  EXPECT_TRUE(Form1->Visible()) << "Escape closes only a modal form";
  EXPECT_EQ(Window().Presents, presents + 1) << "the key reached the game and redrew";
}
