// The one translation from Win32 key messages to the game's key codes.
#include "Keys.h"

#include <array>
#include <utility>

namespace win32 {
namespace {

// Windows already speaks virtual-key codes; a few sources send the side-specific ones of the
// modifiers, which every other front end reports as the plain key.
constexpr std::array<std::pair<Word, Word>, 6> SideSpecific = {{
    {VK_LSHIFT, VK_SHIFT}, {VK_RSHIFT, VK_SHIFT}, {VK_LCONTROL, VK_CONTROL},
    {VK_RCONTROL, VK_CONTROL}, {VK_LMENU, VK_MENU}, {VK_RMENU, VK_MENU},
}};

}  // namespace

Word ToVirtualKey(WPARAM wParam) {
  const auto key = static_cast<Word>(wParam & 0xFFFF);
  for (const auto& [side, plain] : SideSpecific)
    if (key == side) return plain;
  return key;
}

// One look at the keyboard for all three: under Wine each look is a trip to its server.
TShiftState KeyShift() {
  BYTE keys[256];
  if (!GetKeyboardState(keys)) return 0;
  TShiftState shift = 0;
  if (keys[VK_SHIFT] & 0x80) shift |= ssShift;
  if (keys[VK_MENU] & 0x80) shift |= ssAlt;
  if (keys[VK_CONTROL] & 0x80) shift |= ssCtrl;
  return shift;
}

TShiftState MouseShift(WPARAM keys) {
  TShiftState shift = KeyShift();
  if (keys & MK_LBUTTON) shift |= ssLeft;
  if (keys & MK_RBUTTON) shift |= ssRight;
  if (keys & MK_MBUTTON) shift |= ssMiddle;
  return shift;
}

}  // namespace win32
