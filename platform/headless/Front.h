// The front end with no display: what tests and benchmarks can see of its windows and timers.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "Forms.h"
#include "Placement.h"

namespace headless {

struct WindowRecord {
  std::vector<std::string> Captions;  // every caption the window was given, oldest first
  int Presents = 0;                   // bitmaps put on the window
  std::vector<std::string> CaptionAtPresent;  // the caption on show as each bitmap went on
  TBitmap Screen;                     // the client area as the player would see it
  bool Visible = false;
  bool Modal = false;
  int ModalWaits = 0;
  bool WaitRanDry = false;  // the last wait ran out of steps before anything closed the form
  int ClientWidth = 0;  // as the core last sized the window
  int ClientHeight = 0;
  const TControl* Focused = nullptr;  // the control last given the keyboard
  int FocusCalls = 0;                 // how often the core gave a control the keyboard
  int Activations = 0;                // how often the core asked the window to take the keyboard
  std::map<const TControl*, TRect> Bounds;  // where the core last placed each control
};

WindowRecord& Record(const TForm& form);
// Fires every armed timer once, as if its period had passed; returns how many fired.
int FireTimers();
int ArmedTimerCount();
// Presses the key of that name on the form, as a keyboard would (see Keys.h for the names).
void PressKey(TForm& form, std::string_view name);
// The toolkit gives the control the keyboard on its own, as a click on a button does, and tells its
// form (TForm::DoFocus).
void FocusNatively(TControl& control);

// What happens while a modal form waits, as the player's events would: each step runs in turn inside
// the wait, until one closes the form. A wait with nothing left to run returns, as if closed.
void WhileModal(std::function<void()> step);
// How this front end measures a control's text; by default every text fits its described size.
void MeasureTextWith(std::function<TTextExtent(const TControl&)> measure);

}  // namespace headless
