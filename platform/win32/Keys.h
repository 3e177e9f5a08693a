// Win32 key messages and mouse-key flags as the Windows key codes and shift state the game reads.
#pragma once

#include "WindowsApi.h"

namespace win32 {

// The key of a WM_KEYDOWN or WM_SYSKEYDOWN.
Word ToVirtualKey(WPARAM wParam);
// Shift, Ctrl and Alt as they are held now.
TShiftState KeyShift();
// The same, with the mouse buttons a mouse message says are down.
TShiftState MouseShift(WPARAM keys);

}  // namespace win32
