// The browser's key codes reach the game as the same key codes as on every other front end.
#include <gtest/gtest.h>

#include "KeyCases.h"
#include "Keys.h"

TEST(WebKeys, EveryNamedKeyBecomesTheSameCodeAsOnEveryFrontEnd) {
  // KeyboardEvent.keyCode is the key's virtual-key code in every browser for these keys.
  for (const KeyCase& c : KeyCases) EXPECT_EQ(webfront::ToVirtualKey(c.vk), c.vk) << c.name;
}

TEST(WebKeys, FirefoxsOwnCodesBecomeTheVirtualKeyCodes) {
  struct Case { int keyCode; Word vk; };
  for (const Case& c : {Case{59, VK_OEM_1}, Case{61, VK_OEM_PLUS}, Case{173, VK_OEM_MINUS}, Case{224, VK_LWIN}})
    EXPECT_EQ(webfront::ToVirtualKey(c.keyCode), c.vk) << "keyCode " << c.keyCode;
}

TEST(WebKeys, CodesThatAreNoKeyBecomeNoKey) {
  for (int keyCode : {0, -1, 0xFF, 0x100, 0xFFFF}) EXPECT_EQ(webfront::ToVirtualKey(keyCode), 0) << keyCode;
}
