// The front end with no display: what tests and benchmarks can see of its windows and timers.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "Forms.h"

namespace headless {

struct WindowRecord {
  std::vector<std::string> Captions;  // every caption the window was given, oldest first
  int Presents = 0;                   // bitmaps put on the window
  std::vector<std::string> CaptionAtPresent;  // the caption on show as each bitmap went on
  TBitmap Screen;                     // the client area as the player would see it
  bool Visible = false;
  int ModalRuns = 0;
};

WindowRecord& Record(const TForm& form);
// Fires every armed timer once, as if its period had passed; returns how many fired.
int FireTimers();
int ArmedTimerCount();
// Presses the key of that name on the form, as a keyboard would (see Keys.h for the names).
void PressKey(TForm& form, std::string_view name);

}  // namespace headless
