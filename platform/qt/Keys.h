// Qt key codes, modifiers and mouse buttons as the Windows key codes and shift state the game reads.
#pragma once

#include <Qt>

#include "Types.h"

namespace qtfront {

// 0 for a key that has no Windows code.
Word ToVirtualKey(int key, Qt::KeyboardModifiers modifiers);
TShiftState ToShiftState(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons);

}  // namespace qtfront
