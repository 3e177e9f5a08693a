// The real main window on the headless front end, made once per benchmark run, and the views it is measured on.
#pragma once

#include "Unit1.h"

namespace bench {

// Creates Form1 on first use, with a fixed-seed random source so every run plays the same course.
TForm1& Game();

// A fresh game at its start position.
void StartView();
// Every column in view holds an obstacle, and the item is in view too: the most sprites a frame draws.
void CrowdedView();

// The headless front end keeps every caption; call this now and then so a long run does not grow.
void ForgetCaptions();

}  // namespace bench
