// The one translation from key names to Windows virtual-key codes, for scripted key presses.
#include "Keys.h"

#include <array>
#include <utility>

#include "Front.h"

namespace headless {
namespace {

// Translates key names into virtual-key codes and feeds them to a form. ToVirtualKey tries single
// letters and digits, then function keys, then this table, whose size must match its entries.
constexpr std::array<std::pair<std::string_view, Word>, 28> Named = {{
    {"Backspace", VK_BACK}, {"Tab", VK_TAB},      {"Return", VK_RETURN}, {"Shift", VK_SHIFT},
    {"Ctrl", VK_CONTROL},   {"Alt", VK_MENU},     {"Pause", VK_PAUSE},   {"CapsLock", VK_CAPITAL},
    {"Esc", VK_ESCAPE},     {"Space", VK_SPACE},  {"PgUp", VK_PRIOR},    {"PgDown", VK_NEXT},
    {"End", VK_END},        {"Home", VK_HOME},    {"Left", VK_LEFT},     {"Up", VK_UP},
    {"Right", VK_RIGHT},    {"Down", VK_DOWN},    {"Print", VK_SNAPSHOT}, {"Ins", VK_INSERT},
    {"Del", VK_DELETE},     {"Meta", VK_LWIN},    {"Menu", VK_APPS},     {"NumLock", VK_NUMLOCK},
    {"ScrollLock", VK_SCROLL}, {"-", VK_OEM_MINUS}, {",", VK_OEM_COMMA}, {".", VK_OEM_PERIOD},
}};

}  // namespace

Word ToVirtualKey(std::string_view name) {
  // Virtual-key codes for these equal their ASCII codes. Lowercase letters are not matched and end
  // up as 0.
  if (name.size() == 1 && ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= '0' && name[0] <= '9')))
    return static_cast<Word>(name[0]);
  if (name.size() >= 2 && name.size() <= 3 && name[0] == 'F') {
    int n = 0;
    for (char c : name.substr(1)) {
      if (c < '0' || c > '9') return 0;
      n = n * 10 + (c - '0');
    }
    // The function key codes are consecutive, so F12 is VK_F1 + 11; F0 and F25 give 0.
    return n >= 1 && n <= 24 ? static_cast<Word>(VK_F1 + n - 1) : 0;
  }
  for (const auto& [key, vk] : Named)
    if (key == name) return vk;
  return 0;
}

// No shift state is sent, and an unknown name still reaches the form, as key 0.
void PressKey(TForm& form, std::string_view name) { form.DoKeyDown(ToVirtualKey(name), 0); }

}  // namespace headless
