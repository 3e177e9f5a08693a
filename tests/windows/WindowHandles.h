// The Win32 window behind a form or a control, for the tests that drive Wine's windows directly.
#pragma once

#include "Controls.h"
#include "Window.h"

inline HWND HandleOf(const TForm& form) {
  const auto* window = dynamic_cast<const win32::FormWindow*>(form.Native());
  return window ? window->Handle() : nullptr;
}
inline HWND HandleOf(const TControl& control) {
  const auto* native = dynamic_cast<const win32::ControlWindow*>(control.Native.get());
  return native ? native->Handle() : nullptr;
}
