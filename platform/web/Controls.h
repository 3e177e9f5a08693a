// NativeControl in the page: buttons, labels and images as elements of their window's client area.
#pragma once

#include "Forms.h"

namespace webfront {

// Clicks the form's visible default button (tab order 0); false when it has none.
bool PressDefaultButton(TForm& form);

}  // namespace webfront
