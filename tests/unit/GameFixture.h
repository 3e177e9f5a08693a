// Test fixture: the real TForm1 on the headless front end, fed from a scripted random source.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <utility>
#include <vector>

#include "Headless.h"
#include "Random.h"
#include "Unit1.h"
#include "Unit2.h"

// Hands out the values a test wrote down, in order, and remembers each range asked for.
class ScriptedRandom : public RandomSource {
 public:
  void Reseed() override { ++reseeds; }
  int Next(int n) override {
    asked.push_back(n);
    if (values.empty()) {
      ADD_FAILURE() << "random draw " << asked.size() << " (of 0.." << n - 1 << ") was not scripted";
      return 0;
    }
    const int v = values.front();
    values.pop_front();
    EXPECT_GE(v, 0) << "scripted value out of range 0.." << n - 1;
    EXPECT_LT(v, n) << "scripted value out of range 0.." << n - 1;
    return v;
  }
  void Add(std::initializer_list<int> more) { values.insert(values.end(), more); }

  std::deque<int> values;
  std::vector<int> asked;
  int reseeds = 0;
};

// The draws of one new game: the item, then seven (position, strength) pairs for each of
// mounds, skeletons and snakes, as offsets from the bottom of each range.
struct CourseScript {
  int item = 100;
  std::vector<std::pair<int, int>> mounds = {{5, 0}, {10, 1}, {15, 2}, {20, 3}, {25, 4}, {30, 0}, {35, 1}};
  std::vector<std::pair<int, int>> skeletons = {{15, 0}, {25, 1}, {35, 2}, {45, 3}, {55, 4}, {65, 0}, {75, 1}};
  std::vector<std::pair<int, int>> snakes = {{0, 0}, {7, 1}, {14, 2}, {21, 3}, {28, 4}, {35, 0}, {42, 1}};

  void AppendTo(ScriptedRandom& r) const {
    r.values.push_back(item);
    for (const auto* group : {&mounds, &skeletons, &snakes})
      for (const auto& [pos, strength] : *group) r.Add({pos, strength});
  }
};

// One test's game: its random source in place, and afterwards no window, strip or source left
// over for the next test to trip on.
class GameSessionTest : public ::testing::Test {
 protected:
  void SetUp() override { previous_ = SetRandomSource(source()); }
  void TearDown() override {
    Application->DestroyForms();
    Form1 = nullptr;
    Form2 = nullptr;
    Strip.reset();
    SetRandomSource(previous_);
  }
  virtual RandomSource* source() = 0;

 private:
  RandomSource* previous_ = nullptr;
};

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
