// The browser's key codes reach the game as the same key codes as on every other front end.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "KeyCases.h"
#include "Keys.h"

TEST(WebKeys, EveryNamedKeyPressedInARealBrowserBecomesTheSameCodeAsOnEveryFrontEnd) {
  // What page.js handed the game for a real press of each key, in Chromium and Firefox
  // (tests/web/keys.test.mjs records it, and checks the browsers still send it).
  std::ifstream in(NUBERAPO_KEY_EVENTS);
  ASSERT_TRUE(in) << "cannot read " << NUBERAPO_KEY_EVENTS;
  const auto browsers = nlohmann::json::parse(in);
  std::set<std::string> pressed;
  for (const auto& [browser, events] : browsers.items())
    for (const KeyCase& c : KeyCases) {
      if (!events.contains(c.name)) continue;  // a key that browser's driver cannot press
      pressed.insert(c.name);
      const auto& e = events[c.name];
      EXPECT_EQ(webfront::ToVirtualKey(e["received"].get<int>()), c.vk)
          << c.name << " in " << browser << " (key \"" << e["key"].get<std::string>() << "\", keyCode " << e["keyCode"] << ")";
    }
  EXPECT_GE(browsers.size(), 2u) << "Chromium and Firefox";
  // Neither Playwright nor Firefox's WebDriver BiDi can press F13 to F24.
  const std::set<std::string> unpressable = {"F24"};
  for (const KeyCase& c : KeyCases)
    EXPECT_TRUE(pressed.count(c.name) || unpressable.count(c.name)) << c.name << " was pressed in no browser";
}

TEST(WebKeys, FirefoxsOwnCodesBecomeTheVirtualKeyCodes) {
  struct Case { int keyCode; Word vk; };
  for (const Case& c : {Case{59, VK_OEM_1}, Case{61, VK_OEM_PLUS}, Case{173, VK_OEM_MINUS}, Case{224, VK_LWIN}})
    EXPECT_EQ(webfront::ToVirtualKey(c.keyCode), c.vk) << "keyCode " << c.keyCode;
}

TEST(WebKeys, CodesThatAreNoKeyBecomeNoKey) {
  for (int keyCode : {0, -1, 0xFF, 0x100, 0xFFFF}) EXPECT_EQ(webfront::ToVirtualKey(keyCode), 0) << keyCode;
}
