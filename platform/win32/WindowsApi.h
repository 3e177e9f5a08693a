// The one door to <windows.h>: the core's own names come first, so its macros never rewrite them.
#pragma once

#include "Colors.h"
#include "Forms.h"
#include "KeyCodes.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

// From here on RGB and VK_* are the system's macros; they must mean what the core's names mean.
static_assert(RGB(1, 2, 3) == 0x030201);
static_assert(VK_LEFT == 37 && VK_RIGHT == 39 && VK_RETURN == 13 && VK_ESCAPE == 27);
