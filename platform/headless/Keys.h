// Key names, the headless front end's native key events, as the Windows key codes the game reads.
#pragma once

#include <string_view>

#include "Types.h"

namespace headless {

// Names as a keyboard's keys are labelled: "Left", "Return", "Esc", "A", "F1", ...; 0 for none.
Word ToVirtualKey(std::string_view name);

}  // namespace headless
