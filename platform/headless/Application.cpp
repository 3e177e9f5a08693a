// The headless application: nothing to open, no events to wait for, errors on stderr.
//
// Implements all of Backend.h in memory (Window.cpp, Timer.cpp) and records what the core asked of each
// window and control (Front.h: captions, frames, sizes, visibility, modality, focus, bounds), and plays
// what a toolkit does on its own (a modal wait's events, a control taking the keyboard), so the core's
// rules are tested here. Leaves out: a screen (no centring, no scale), real text measure (a
// test's function, else the described size), a message loop (Run returns at once; a modal wait runs
// the steps a test queued), the desktop session.
#include <cstdio>

#include "Backend.h"

namespace backend {
void Initialize() {}
// There are no events to wait for: the loop ends at once.
void Run() {}
void Quit() {}
void ReportFatalError(const std::string& message) { std::fprintf(stderr, "%s\n", message.c_str()); }
void Shutdown() {}
}  // namespace backend
