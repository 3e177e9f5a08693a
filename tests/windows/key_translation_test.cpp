// Win32 key messages reach the game as the same key codes as on every other front end.
#include <gtest/gtest.h>

#include "KeyCases.h"
#include "Keys.h"

TEST(Win32Keys, EveryNamedKeyBecomesTheSameCodeAsOnEveryFrontEnd) {
  // A key message carries the key's virtual-key code, which is the code the game reads.
  for (const KeyCase& c : KeyCases) EXPECT_EQ(win32::ToVirtualKey(c.vk), c.vk) << c.name;
}

TEST(Win32Keys, SideSpecificModifiersBecomeThePlainKey) {
  struct Case { WPARAM sent; Word vk; };
  for (const Case& c : {Case{VK_LSHIFT, VK_SHIFT}, Case{VK_RSHIFT, VK_SHIFT}, Case{VK_LCONTROL, VK_CONTROL},
                        Case{VK_RCONTROL, VK_CONTROL}, Case{VK_LMENU, VK_MENU}, Case{VK_RMENU, VK_MENU},
                        Case{VK_SHIFT, VK_SHIFT}})
    EXPECT_EQ(win32::ToVirtualKey(c.sent), c.vk) << "sent 0x" << std::hex << c.sent;
}

TEST(Win32Keys, OnlyTheLowWordIsTheKey) { EXPECT_EQ(win32::ToVirtualKey(0x10000 | VK_LEFT), VK_LEFT); }
