// The headless front end's key names reach the game as the same key codes as on every other front end.
#include <gtest/gtest.h>

#include "GameFixture.h"
#include "KeyCases.h"
#include "Keys.h"

TEST(HeadlessKeys, EveryNamedKeyBecomesItsWindowsCode) {
  for (const KeyCase& c : KeyCases) EXPECT_EQ(headless::ToVirtualKey(c.name), c.vk) << c.name;
}

TEST(HeadlessKeys, NamesWithoutAKeyBecomeNoKey) {
  for (const char* name : {"", "left", "F0", "F25", "F1x", "AB", "Hyper"})
    EXPECT_EQ(headless::ToVirtualKey(name), 0) << '"' << name << '"';
}

class HeadlessKeyPressTest : public GameTest {};

TEST_F(HeadlessKeyPressTest, APressedKeyRunsTheKeyRules) {
  StartGame();
  headless::PressKey(*Form1, "Right");
  EXPECT_EQ(Pos, 1);
  headless::PressKey(*Form1, "Left");
  EXPECT_EQ(Pos, 0);
  EXPECT_EQ(Window().Captions.back(), "20 [0/250]");
}
