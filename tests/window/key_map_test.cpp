// Qt keys, modifiers and buttons as the Windows key codes and shift state the game reads.
#include <gtest/gtest.h>

#include <QKeySequence>

#include "KeyCases.h"
#include "Keys.h"

// Checks the two pure translations between Qt input and the game: a key with its modifiers to a
// virtual key code, and modifiers with held buttons to a shift state. The first test takes its
// names and codes from the shared KeyCases table, so Qt is held to the same codes as the other
// front ends. The other two use local tables for what that table's names cannot express, such as
// keypad and Shift variants.
TEST(QtKeyMap, EveryNamedKeyBecomesTheSameCodeAsOnEveryFrontEnd) {
  for (const KeyCase& c : KeyCases) {
    // PortableText keeps the parsing independent of the locale, so the names need no translation.
    const QKeySequence sequence = QKeySequence::fromString(QString::fromLatin1(c.name), QKeySequence::PortableText);
    // Exactly one key must parse before sequence[0] is read; a failure here ends the whole test,
    // while a wrong code below lets the remaining names run.
    ASSERT_EQ(sequence.count(), 1) << "Qt has no key named " << c.name;
    EXPECT_EQ(qtfront::ToVirtualKey(sequence[0].key(), {}), c.vk) << c.name;
  }
}

// The keypad flag matters only for some keys: minus gives 0xBD plain but 0x6D with it, while Left
// stays 37 either way. Keys without a code must give 0.
TEST(QtKeyMap, KeysBecomeWindowsVirtualKeyCodes) {
  struct Case {
    int key;
    Qt::KeyboardModifiers modifiers;
    Word vk;
  };
  const Case cases[] = {
      {Qt::Key_Left, {}, 37},       {Qt::Key_Up, {}, 38},           {Qt::Key_Right, {}, 39},
      {Qt::Key_Down, {}, 40},       {Qt::Key_Left, Qt::KeypadModifier, 37},
      {Qt::Key_A, {}, 'A'},         {Qt::Key_Z, Qt::ShiftModifier, 'Z'},
      {Qt::Key_0, {}, '0'},         {Qt::Key_9, {}, '9'},           {Qt::Key_5, Qt::KeypadModifier, 0x65},
      {Qt::Key_F1, {}, 0x70},       {Qt::Key_F12, {}, 0x7B},        {Qt::Key_Space, {}, 0x20},
      {Qt::Key_Return, {}, 0x0D},   {Qt::Key_Enter, Qt::KeypadModifier, 0x0D},
      {Qt::Key_Escape, {}, 0x1B},   {Qt::Key_Tab, {}, 0x09},        {Qt::Key_Backtab, Qt::ShiftModifier, 0x09},
      {Qt::Key_Backspace, {}, 0x08}, {Qt::Key_Shift, Qt::ShiftModifier, 0x10},
      {Qt::Key_Control, {}, 0x11},  {Qt::Key_Alt, {}, 0x12},        {Qt::Key_Home, {}, 0x24},
      {Qt::Key_End, {}, 0x23},      {Qt::Key_PageUp, {}, 0x21},     {Qt::Key_PageDown, {}, 0x22},
      {Qt::Key_Insert, {}, 0x2D},   {Qt::Key_Delete, {}, 0x2E},     {Qt::Key_Minus, {}, 0xBD},
      {Qt::Key_Minus, Qt::KeypadModifier, 0x6D},
      {Qt::Key_unknown, {}, 0},     {Qt::Key_VolumeUp, {}, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(qtfront::ToVirtualKey(c.key, c.modifiers), c.vk) << "Qt key 0x" << std::hex << c.key;
}

// Both inputs merge into one set of flags, so Shift with the right button held gives ssShift |
// ssRight. The keypad flag has no counterpart and must add nothing.
TEST(QtKeyMap, ModifiersAndHeldButtonsBecomeTheShiftState) {
  struct Case {
    Qt::KeyboardModifiers modifiers;
    Qt::MouseButtons buttons;
    TShiftState shift;
  };
  const Case cases[] = {
      {{}, {}, 0},
      {Qt::ShiftModifier, {}, ssShift},
      {Qt::ControlModifier | Qt::AltModifier, {}, ssCtrl | ssAlt},
      {Qt::KeypadModifier, {}, 0},
      {{}, Qt::LeftButton | Qt::MiddleButton, ssLeft | ssMiddle},
      {Qt::ShiftModifier, Qt::RightButton, ssShift | ssRight},
  };
  for (const Case& c : cases)
    EXPECT_EQ(qtfront::ToShiftState(c.modifiers, c.buttons), c.shift)
        << "modifiers 0x" << std::hex << c.modifiers.toInt() << " buttons 0x" << c.buttons.toInt();
}
