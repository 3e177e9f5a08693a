// The one translation from the browser's key codes to Windows virtual-key codes, as a table.
#include "Keys.h"

#include <array>
#include <utility>

namespace webfront {

namespace {

// Firefox gives a few keys codes of its own; every other code already is the virtual-key code.
constexpr std::array<std::pair<int, Word>, 4> kBrowserOnlyCodes{{
    {59, VK_OEM_1},       // ; and :
    {61, VK_OEM_PLUS},    // = and +
    {173, VK_OEM_MINUS},  // - and _
    {224, VK_LWIN},       // Meta (Command on a Mac)
}};

}  // namespace

Word ToVirtualKey(int keyCode) {
  for (const auto& [code, vk] : kBrowserOnlyCodes)
    if (code == keyCode) return vk;
  // 0xFF and above are not virtual-key codes; 0 is "unknown" in every browser.
  if (keyCode <= 0 || keyCode >= 0xFF) return 0;
  return static_cast<Word>(keyCode);
}

TShiftState ToShiftState(int bits) {
  // page.js packs shift, alt, ctrl, then the left, right and middle buttons, in TShiftFlag order.
  return static_cast<TShiftState>(bits & (ssShift | ssAlt | ssCtrl | ssLeft | ssRight | ssMiddle));
}

}  // namespace webfront
