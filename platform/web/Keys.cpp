// The one translation from the browser's key codes to Windows virtual-key codes, as a table.
#include "Keys.h"

#include <array>
#include <utility>

namespace webfront {

namespace {

// Firefox gives a few keys codes of its own; every other code already is the virtual-key code.
constexpr std::array<std::pair<int, Word>, 7> kBrowserOnlyCodes{{
    {59, 0xBA},   // ; and :      -> VK_OEM_1
    {61, 0xBB},   // = and +      -> VK_OEM_PLUS
    {173, 0xBD},  // - and _      -> VK_OEM_MINUS
    {224, 0x5B},  // Meta         -> VK_LWIN
    {181, 0xAD},  // volume mute  -> VK_VOLUME_MUTE
    {182, 0xAE},  // volume down  -> VK_VOLUME_DOWN
    {183, 0xAF},  // volume up    -> VK_VOLUME_UP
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
