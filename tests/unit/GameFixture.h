// Test fixture: the real TForm1 on the headless front end, fed from a scripted random source.
#pragma once

#include "Front.h"
#include "GameSession.h"

class GameTest : public GameSessionTest {
 protected:
  RandomSource* source() override { return &random; }

  // Starts the program's main window on the given course.
  void StartGame(const CourseScript& course = {}) {
    course.AppendTo(random);
    Application->CreateForm(Form1);
    ASSERT_TRUE(random.values.empty()) << "the new game drew fewer values than scripted";
  }
  void Press(Word key, TShiftState shift = 0) { Form1->DoKeyDown(key, shift); }
  headless::WindowRecord& Window() { return headless::Record(*Form1); }

  ScriptedRandom random;
};
