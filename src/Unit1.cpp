// The main window's handlers: a new game, the key rules, drawing the strip, and showing it.
#include "Unit1.h"

#include <algorithm>

#include "Random.h"
#include "Unit2.h"

// Plays a walking game on a one-dimensional course held in these globals. FormCreate sets up a
// game, and FormKeyDown calls it again after a win or a loss. Button1Click only renders the state
// into Strip and the caption; the key, paint and timer handlers copy Strip to the form.
// FormCloseQuery frees Strip, so those three test it before drawing.
CourseArray<std::uint8_t> Course;
CourseArray<int> HitPoints;
CourseArray<int> Bounty;
int Pos = 0;
int Energy = 0;
int ItemPos = 0;
int StepCount = 0;
std::unique_ptr<TBitmap> Strip;

TForm1* Form1 = nullptr;

TForm1::TForm1() : TForm("TForm1") {
  Publish("FormCreate", &TForm1::FormCreate);
  Publish("FormKeyDown", &TForm1::FormKeyDown);
  Publish("Button1Click", &TForm1::Button1Click);
  Publish("FormPaint", &TForm1::FormPaint);
  Publish("Timer1Timer", &TForm1::Timer1Timer);
  Publish("FormMouseDown", &TForm1::FormMouseDown);
  Publish("FormCloseQuery", &TForm1::FormCloseQuery);
  PublishComponent("Button1", Button1);
  PublishComponent("ImageList1", ImageList1);
  PublishComponent("Timer1", Timer1);
  LoadFromDescription("Form1.json");
}

// Two draws may hit the same position; the later overwrites the earlier, so fewer than
// ObstaclesPerKind may remain. With first 5 and spread 50, mounds land on 5 to 54.
static void PlaceObstacles(std::uint8_t kind, int first, int spread, int strength) {
  for (int i = 0; i < ObstaclesPerKind; ++i) {
    const int p = first + Random(spread);
    HitPoints[p] = strength + Random(5);
    Course[p] = kind;
  }
}

void TForm1::FormCreate(TObject*) {
  Randomize();
  Strip = std::make_unique<TBitmap>();
  Strip->SetWidth(StripWidth);
  Strip->SetHeight(StripHeight);

  Pos = 0;
  Energy = 20;
  StepCount = 0;
  ItemPos = Random(ItemPositions);

  for (int p = FirstPosition; p <= LastPosition; ++p) Course[p] = ckEmpty;
  PlaceObstacles(ckMound, 5, 50, 10);
  PlaceObstacles(ckSkeleton, 45, 120, 15);
  PlaceObstacles(ckSnake, 190, 50, 20);
  Course[GiantFacePosition] = ckGiantFace;
  HitPoints[GiantFacePosition] = 80;
  // Copied once everything is placed, because fights wear HitPoints down while the reward is the
  // starting strength.
  for (int p = FirstPosition; p <= LastPosition; ++p) Bounty[p] = HitPoints[p];

  Button1Click(this);
  Timer1->SetInterval(10);
}

void TForm1::FormKeyDown(TObject*, Word& Key, TShiftState) {
  if (!Strip) return;  // the window is closing; there is no game left to play

  const int p0 = Pos;
  if (Key == VK_LEFT) Pos = Pos - 1;
  if (Pos < 0) Pos = 0;

  if (Key == VK_RIGHT) {
    // The target is two cells ahead, so one free cell stays between player and obstacle. A blow
    // takes 1 to 4 points; only a survivor strikes back, for 1 to 5.
    const int c = Pos + 2;
    if (Course[c] == ckEmpty) {
      Pos = Pos + 1;
    } else {
      HitPoints[c] = HitPoints[c] - (1 + Random(4));
      if (HitPoints[c] > 0) {
        Energy = Energy - (1 + Random(5));
        if (Energy <= 0) FormCreate(this);  // lost
      } else {
        Course[c] = ckEmpty;
        Energy = Energy + Bounty[c];
        if (c == GiantFacePosition) FormCreate(this);  // won
      }
    }
  }

  if (Pos > LastPlayerPosition) Pos = LastPlayerPosition;
  if (Pos == ItemPos) {
    Energy = Energy + 5 + Random(10);
    ItemPos = Random(ItemPositions);
  }
  if (Pos != p0) {
    // Pressing left at 0 changes nothing and is not counted. Going from 28 to 29 moves the item;
    // the next move wraps to 0.
    StepCount = (StepCount + 1) % StepCycle;
    if (StepCount == StepCycle - 1) ItemPos = Random(ItemPositions);
  }

  Button1Click(this);
  Canvas->Draw(0, 0, Strip.get());
}

void TForm1::Button1Click(TObject*) {
  TCanvas* canvas = Strip->Canvas;
  for (int i = 0; i < ViewColumns; ++i) {
    // Blue turns to red along the course; the clamp keeps positions such as -2 and 259 within a
    // colour channel.
    const int a = std::clamp(Pos + i - PlayerColumn, 0, 255);
    const TColor sky = RGB(a, 0, 255 - a);
    canvas->Pen->Color = sky;
    canvas->Brush->Color = sky;
    canvas->Rectangle(ColumnWidth * i, 0, ColumnWidth * i + ColumnWidth, SkyHeight);
  }

  canvas->Pen->Color = clBlack;
  canvas->Brush->Color = RGB(255, 200, 200);
  canvas->Rectangle(0, SkyHeight, StripWidth, StripHeight);

  for (int i = 0; i < ViewColumns; ++i) {
    // Spans -2 (Pos 0) to 259 (Pos 250), within the array's bounds.
    const int p = Pos + i - PlayerColumn;
    if (ItemPos == p) ImageList1->Draw(canvas, ColumnWidth * i, 0, ItemImage);
    if (Course[p] != ckEmpty) ImageList1->Draw(canvas, ColumnWidth * i, 0, Course[p]);
  }

  ImageList1->Draw(canvas, ColumnWidth * PlayerColumn, 0, PlayerImage);

  SetCaption(IntToStr(Energy) + " [" + IntToStr(Pos) + "/" + IntToStr(LastPlayerPosition) + "]");
}

void TForm1::FormPaint(TObject*) {
  if (Strip) Canvas->Draw(0, 0, Strip.get());
}

void TForm1::Timer1Timer(TObject*) {
  // Interval 0 stops the timer, so it fires once per FormCreate.
  Timer1->SetInterval(0);
  if (Strip) Canvas->Draw(0, 0, Strip.get());
}

void TForm1::FormMouseDown(TObject*, TMouseButton, TShiftState, int, int) {
  if (Form2 != nullptr) Form2->ShowModal();
}

void TForm1::FormCloseQuery(TObject*, bool&) { Strip.reset(); }
