// The main window TForm1 and the game state it plays on.
#pragma once

#include <array>
#include <cassert>
#include <cstdint>
#include <memory>

#include "Forms.h"

// Cell kinds double as sprite indices.
enum : std::uint8_t { ckEmpty = 0, ckMound = 1, ckSkeleton = 2, ckSnake = 3, ckGiantFace = 4 };
constexpr int PlayerImage = 0;
constexpr int ItemImage = 5;

constexpr int FirstPosition = -5;
constexpr int LastPosition = 260;
constexpr int GiantFacePosition = 249;
constexpr int LastPlayerPosition = 250;  // also the "/250" of the caption
constexpr int ItemPositions = 245;       // the item lies at 0 to 244
constexpr int ObstaclesPerKind = 7;
constexpr int StepCycle = 30;  // moves are counted modulo this; the item moves on the last

// The view: twelve columns of sky, each one position wide, over a ground band.
constexpr int StripWidth = 300;
constexpr int StripHeight = 55;
constexpr int ViewColumns = 12;
constexpr int ColumnWidth = 25;
constexpr int SkyHeight = 50;
constexpr int PlayerColumn = 2;  // column i shows position Pos + i - PlayerColumn

// An array indexed by course position, -5 to 260.
template <class T>
class CourseArray {
 public:
  T& operator[](int pos) {
    assert(pos >= FirstPosition && pos <= LastPosition);
    return cells_[static_cast<std::size_t>(pos - FirstPosition)];
  }

 private:
  std::array<T, LastPosition - FirstPosition + 1> cells_{};
};

extern CourseArray<std::uint8_t> Course;
extern CourseArray<int> HitPoints;
extern CourseArray<int> Bounty;
extern int Pos;
extern int Energy;
extern int ItemPos;
extern int StepCount;
extern std::unique_ptr<TBitmap> Strip;

class TForm1 : public TForm {
 public:
  TButton* Button1 = nullptr;
  TImageList* ImageList1 = nullptr;
  TTimer* Timer1 = nullptr;

  TForm1();

  void FormCreate(TObject* Sender);
  void FormKeyDown(TObject* Sender, Word& Key, TShiftState Shift);
  void Button1Click(TObject* Sender);
  void FormPaint(TObject* Sender);
  void Timer1Timer(TObject* Sender);
  void FormMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void FormCloseQuery(TObject* Sender, bool& CanClose);
};

extern TForm1* Form1;
