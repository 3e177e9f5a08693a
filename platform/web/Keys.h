// The one translation from the browser's key codes to Windows virtual-key codes.
#pragma once

#include "Types.h"

namespace webfront {

// `keyCode` is KeyboardEvent.keyCode, which is already the virtual-key code in most browsers;
// 0 for keys the game has no code for.
Word ToVirtualKey(int keyCode);
// Bits of the page's modifier and button state, as the page packs them (see page.js).
TShiftState ToShiftState(int bits);

}  // namespace webfront
