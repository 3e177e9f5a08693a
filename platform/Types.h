// Basic types the game's handlers are written in: key codes, shift state, mouse buttons, events.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "KeyCodes.h"

enum TShiftFlag : std::uint8_t {
  ssShift = 1 << 0,
  ssAlt = 1 << 1,
  ssCtrl = 1 << 2,
  ssLeft = 1 << 3,
  ssRight = 1 << 4,
  ssMiddle = 1 << 5,
};
using TShiftState = std::uint8_t;  // a set of TShiftFlag

enum TMouseButton { mbLeft, mbRight, mbMiddle, mbExtra1, mbExtra2 };  // mbExtra: the side buttons

class TObject {
 public:
  virtual ~TObject() = default;
};

using TNotifyEvent = std::function<void(TObject* Sender)>;
using TKeyEvent = std::function<void(TObject* Sender, Word& Key, TShiftState Shift)>;
using TMouseEvent =
    std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TCloseQueryEvent = std::function<void(TObject* Sender, bool& CanClose)>;

std::string IntToStr(int value);
