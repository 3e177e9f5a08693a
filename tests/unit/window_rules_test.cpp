// The window rules every front end carries out as the core decides them: label fitting, the keyboard on
// show, the modal display's order, session end, centring and the whole-number scales.
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <string>
#include <vector>

#include "FormParser.h"
#include "GameFixture.h"
#include "Resources.h"
#include "Placement.h"
#include "Scaling.h"

namespace {

class WindowRulesTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    StartGame();
    Application->CreateForm(Form2);
  }
  void TearDown() override {
    headless::MeasureTextWith(nullptr);
    GameTest::TearDown();
  }
  headless::WindowRecord& About() { return headless::Record(*Form2); }
};

// Measures each label's caption as a font would: the text's extent by caption, the rest as described.
struct Measured {
  std::map<std::string, TTextExtent> byCaption;
  int calls = 0;
  TTextExtent operator()(const TControl& control) {
    ++calls;
    const auto it = byCaption.find(control.Caption);
    return it != byCaption.end() ? it->second : TTextExtent{control.Width, control.Height, 0};
  }
};

}  // namespace

TEST_F(WindowRulesTest, ALabelWiderThanDescribedGrowsTheBoxAndKeepsItsMargin) {
  // The About box is 263 x 89; "Version 0.01" stands at (192, 32), 63 x 12, 8 px from the right edge.
  struct Case {
    const char* what;
    std::map<std::string, TTextExtent> text;
    int boxWidth, boxHeight;
    int versionWidth;
  };
  const Case cases[] = {
      {"every text fits its described box", {}, 263, 89, 63},
      {"a face 8 px wider, with a 1 px blank after the last character",
       {{"Version 0.01", {71, 12, 1}}}, 192 + 70 + 8, 89, 71},
      {"wider than described but short of the edge: the margin is kept all the same",
       {{"Version 0.01", {66, 12, 0}}}, 192 + 66 + 8, 89, 66},
      {"only the blank after the ink passes the described box", {{"ぬべらぽ！", {122, 24, 3}}}, 263, 89, 63},
      {"a taller line whose leading alone passes the box", {{"Version 0.01", {63, 14, 0}}}, 263, 89, 63},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    Measured measure{c.text};
    headless::MeasureTextWith(std::ref(measure));
    Form2->Show();
    EXPECT_EQ(Form2->ClientWidth, c.boxWidth);
    EXPECT_EQ(Form2->ClientHeight, c.boxHeight);
    EXPECT_EQ(About().ClientWidth, c.boxWidth) << "the window is sized as the form";
    EXPECT_EQ(About().ClientHeight, c.boxHeight);
    EXPECT_EQ(Form2->Label2->Width, c.versionWidth) << "the label takes its whole text, so none is cut";
    EXPECT_EQ(Form2->Label2->Left, 192);
  }
}

TEST_F(WindowRulesTest, ABiggerFaceGrowsTheBoxDownwardsKeepingTheGapBelow) {
  Form2->Label3->Font.Height = -16;  // 4 px taller than its 12 px box at (16, 64); 13 px left below it
  headless::MeasureTextWith([](const TControl& c) {
    return c.Caption == Form2->Label3->Caption ? TTextExtent{142, 18, 0} : TTextExtent{c.Width, c.Height, 0};
  });
  Form2->Show();
  EXPECT_EQ(Form2->Label3->Height, 18);
  EXPECT_EQ(Form2->ClientHeight, 64 + 16 + 13);
  EXPECT_EQ(Form2->ClientWidth, 263) << "as wide as described: the width stays";
}

TEST_F(WindowRulesTest, LabelsAreMeasuredOnceWhenTheFormFirstShowsAndHiddenOnesNever) {
  Measured measure;
  headless::MeasureTextWith(std::ref(measure));
  EXPECT_EQ(measure.calls, 0) << "made at start-up, but nothing measured before it shows";
  Form2->Label3->Visible = false;
  Form2->Show();
  EXPECT_EQ(measure.calls, 2);
  Form2->Hide();
  Form2->Show();
  EXPECT_EQ(measure.calls, 2);
  Form1->Show();
  EXPECT_EQ(measure.calls, 2) << "the main window has no label to fit";
}

TEST_F(WindowRulesTest, TheFirstVisibleButtonInTabOrderTakesTheKeyboardWhenTheFormShows) {
  EXPECT_EQ(Form1->ActiveControl(), nullptr) << "the main window's button is never shown: the form keeps its keys";
  EXPECT_EQ(Form2->ActiveControl(), Form2->Button1);
  headless::WhileModal([this] {
    EXPECT_EQ(About().Focused, Form2->Button1) << "ＯＫ has the keyboard while the box waits";
    Form2->Close();
  });
  Form2->ShowModal();
  EXPECT_FALSE(About().WaitRanDry);

  // Labels and images never take it, and a hidden button does not either.
  Form2->Button1->Visible = false;
  EXPECT_EQ(Form2->ActiveControl(), nullptr);
}

TEST_F(WindowRulesTest, EscapeAndReturnEndTheModalDisplayFromInsideItsWait) {
  struct Case { Word key; bool clicked; };
  for (const Case c : {Case{VK_ESCAPE, false}, Case{VK_RETURN, true}}) {
    bool clicked = false;
    Form2->Button1->OnClick = [&clicked](TObject*) {
      clicked = true;
      Form2->Close();
    };
    headless::WhileModal([&] {
      EXPECT_TRUE(Form2->Modal());
      EXPECT_TRUE(About().Modal);
      EXPECT_TRUE(About().Visible);
      Form1->DoKeyDown(VK_RIGHT, 0);  // the main window takes no keys meanwhile
      Form2->DoKeyDown(c.key, 0);
    });
    Form2->ShowModal();
    EXPECT_FALSE(About().WaitRanDry) << "key " << c.key << " left the box waiting";
    EXPECT_EQ(clicked, c.clicked) << "key " << c.key;
    EXPECT_FALSE(Form2->Visible());
    EXPECT_FALSE(About().Visible);
    EXPECT_FALSE(About().Modal) << "modal no longer once it returns";
    EXPECT_EQ(Pos, 0);
  }
}

TEST_F(WindowRulesTest, AFormClosedOnItsWayUpIsNeverWaitedOn) {
  // Closing while it appears (here from the label measure, as an OnPaint could) ends the display
  // before the wait would start: the front end is never asked to wait for an end that has come.
  headless::MeasureTextWith([](const TControl& c) {
    if (Form2->Modal()) Form2->Close();
    return TTextExtent{c.Width, c.Height, 0};
  });
  Form2->ShowModal();
  EXPECT_EQ(About().ModalWaits, 0);
  EXPECT_FALSE(Form2->Visible());
  EXPECT_FALSE(About().Modal);
}

TEST_F(WindowRulesTest, EndingTheSessionRunsTheMainWindowsClosePath) {
  Form1->Show();
  bool allowed = false;
  Form1->OnCloseQuery = [&allowed](TObject*, bool& canClose) { canClose = allowed; };
  EXPECT_FALSE(Application->EndSession()) << "the window chose to stay open";
  EXPECT_TRUE(Form1->Visible());
  allowed = true;
  EXPECT_TRUE(Application->EndSession());
  EXPECT_FALSE(Form1->Visible());
  EXPECT_TRUE(Application->EndSession()) << "already closed: nothing left to ask";
}

// Where the desktop asks every window, the main window answers for the game, and the box never asks it.
TEST_F(WindowRulesTest, ASessionEndAskedOfEachWindowIsAnsweredByTheMainOne) {
  struct Case {
    const char* what;
    bool askMain;
    bool mainAgrees;
    bool answer;
    bool mainOpen;
  };
  const Case cases[] = {
      {"the box, the main window refusing", false, false, true, true},
      {"the box, the main window agreeing", false, true, true, true},
      {"the main window, refusing", true, false, false, true},
      {"the main window, agreeing", true, true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Form1->Show();
    int asked = 0;
    Form1->OnCloseQuery = [&](TObject*, bool& canClose) {
      ++asked;
      canClose = c.mainAgrees;
    };
    const TForm& askedOf = c.askMain ? static_cast<TForm&>(*Form1) : *Form2;
    EXPECT_EQ(Application->EndSessionAskedOf(askedOf), c.answer);
    EXPECT_EQ(asked, c.askMain ? 1 : 0);
    EXPECT_EQ(Form1->Visible(), c.mainOpen);
  }
}

TEST_F(WindowRulesTest, TheFirstFormMadeIsTheMainWindow) {
  EXPECT_EQ(Application->MainForm, Form1);
}

TEST(Placement, AFrameIsCentredAndItsTitleBarNeverLeavesTheScreen) {
  struct Case { TRect work; int width, height; TPoint at; };
  const Case cases[] = {
      {{0, 0, 1280, 800}, 306, 84, {487, 358}},
      {{0, 0, 1280, 800}, 307, 85, {486, 357}},       // odd spare pixels go right and below
      {{64, 30, 1344, 830}, 306, 84, {64 + 487, 30 + 358}},  // a work area beside a panel
      {{0, 0, 200, 40}, 306, 84, {0, 0}},             // a screen smaller than the window
      {{0, 0, 1280, 40}, 306, 84, {487, 0}},
  };
  for (const Case& c : cases) EXPECT_EQ(CentredOrigin(c.work, c.width, c.height), c.at) << c.width << " x " << c.height;
}

TEST(Scaling, OnlyWholeRatiosScaleAndTheRestTakeTheWholeNumberBelow) {
  struct Case { double ratio; int whole; int atMost; };
  const Case cases[] = {{1.0, 1, 1}, {2.0, 2, 2}, {3.0, 3, 3},   {1.5, 0, 1},         {1.25, 0, 1},
                        {2.75, 0, 2}, {0.5, 0, 1}, {0.0, 0, 1}, {1.9999999999, 2, 2}, {144.0 / 96, 0, 1}};
  for (const Case& c : cases) {
    EXPECT_EQ(WholeScale(c.ratio), c.whole) << c.ratio;
    EXPECT_EQ(WholeScaleAtMost(c.ratio), c.atMost) << c.ratio;
  }
}

TEST(Scaling, APictureWindowTakesTheWholeRatioBelowAndThePageTheLargestWholeStepThatFits) {
  for (const double ratio : {1.0, 1.25, 1.5, 2.0, 2.75, 3.0})
    EXPECT_EQ(PictureScale(ratio), WholeScaleAtMost(ratio)) << ratio;
  struct Case { const char* what; double width, height, ratio; int k; };
  const Case cases[] = {
      // A phone in portrait, 320 CSS pixels wide less the border: 300 x 55 fits at ratios 2 and 3.
      {"portrait phone at 2", 318, 432, 2, 2},
      {"portrait phone at 3", 318, 432, 3, 3},
      // Three steps would be 450 x 82.5 CSS pixels: browsers draw half CSS pixels as uneven blocks.
      {"landscape phone at 2", 566, 184, 2, 2},
      {"desktop at 1", 974, 452, 1, 3},
      {"desktop at 2, an odd step is passed over", 824, 452, 2, 4},
      {"the height is the limit", 2000, 120, 1, 2},
      // At 1.5, four steps would be 146.67 CSS pixels high: three (600 x 110) lands on device pixels.
      {"zoomed to 150 %", 974, 452, 1.5, 3},
      {"too small for one step still shows one", 100, 20, 1, 1},
      {"no ratio", 974, 452, 0, 1},
  };
  for (const Case& c : cases) EXPECT_EQ(FitPictureScale(c.width, c.height, c.ratio, 300, 55), c.k) << c.what;
}

TEST(Scaling, EachPixelOfTheAreaBecomesASquareBlockAndNothingElseChanges) {
  // A 3 x 2 picture with every pixel its own colour, into a 9 x 6 target at scale 3.
  const Pixel from[] = {1, 2, 3, 4, 5, 6};
  for (const auto& [left, top, width, height] : {std::array{0, 0, 3, 2}, std::array{1, 1, 2, 1}}) {
    std::vector<Pixel> to(9 * 6, 0);
    Enlarge(from, 3, left, top, width, height, 3, to.data(), 9);
    for (int y = 0; y < 6; ++y)
      for (int x = 0; x < 9; ++x) {
        const bool inside = x / 3 >= left && x / 3 < left + width && y / 3 >= top && y / 3 < top + height;
        EXPECT_EQ(to[y * 9 + x], inside ? from[(y / 3) * 3 + x / 3] : 0u) << "at " << x << ", " << y;
      }
  }
}

TEST(Fonts, APixelSizeFromTheDescribedHeight) {
  struct Case { int height; int pixels; };
  for (const Case c : {Case{-12, 12}, Case{-24, 24}, Case{16, 16}, Case{0, 12}}) {
    TFont font;
    font.Height = c.height;
    EXPECT_EQ(font.PixelSize(), c.pixels) << c.height;
  }
}

// What each entry point does for a form under a modal one: input is dropped, a paint still paints, a
// timer still fires, and a close of the owner closes the box first.
TEST_F(WindowRulesTest, UnderAModalBoxInputIsDroppedButPaintsAndTimersRun) {
  Form1->Show();
  bool clicked = false;
  Form1->Button1->OnClick = [&clicked](TObject*) { clicked = true; };
  int ticks = 0;
  Form1->Timer1->OnTimer = [&ticks](TObject*) { ++ticks; };
  Form1->Timer1->SetEnabled(true);
  headless::WhileModal([&] {
    const int presents = Window().Presents;
    EXPECT_FALSE(Form1->DoKeyDown(VK_RIGHT, 0));
    Form1->DoMouseDown(mbLeft, 0, 10, 10);
    Form1->Button1->Click();
    EXPECT_EQ(Window().Presents, presents) << "neither the key nor the press reached the game";
    EXPECT_FALSE(clicked) << "a button of the form under the box is not pressed";
    EXPECT_EQ(About().ModalWaits, 1) << "the press opened no second box";
    Form1->DoPaint();
    EXPECT_EQ(Window().Presents, presents + 1) << "the main window still paints";
    EXPECT_EQ(headless::FireTimers(), 1);
    EXPECT_EQ(ticks, 1) << "the timer still fires";
    Form2->Close();
  });
  Form2->ShowModal();
  EXPECT_EQ(Pos, 0);
}

TEST_F(WindowRulesTest, ClosingTheOwnerWhileTheBoxWaitsClosesTheBoxFirst) {
  struct Case {
    const char* what;
    bool boxAgrees, ownerAgrees;
    bool ownerOpen;
  };
  const Case cases[] = {
      {"both agree: the box ends, then the main window", true, true, false},
      {"the box refuses: nothing closes", false, true, true},
      {"the main window refuses: the box ends all the same", true, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    Form1->Show();
    Form2->OnCloseQuery = [&c](TObject*, bool& canClose) { canClose = c.boxAgrees; };
    Form1->OnCloseQuery = [&c](TObject*, bool& canClose) { canClose = c.ownerAgrees; };
    bool boxEnded = false;
    headless::WhileModal([&] {
      Form1->Close();
      EXPECT_EQ(Form1->Visible(), c.ownerOpen);
      EXPECT_EQ(Window().Visible, c.ownerOpen);
      boxEnded = !About().WaitRanDry;
    });
    headless::WhileModal([] {});  // a refused close leaves the box up: the script then runs dry
    Form2->ShowModal();
    EXPECT_EQ(About().WaitRanDry, !c.boxAgrees) << "the box ended only when it agreed";
    EXPECT_FALSE(Form2->Visible());
  }
}

TEST_F(WindowRulesTest, TheSessionEndsWithTheBoxUp) {
  Form1->Show();
  headless::WhileModal([] { EXPECT_TRUE(Application->EndSession()); });
  Form2->ShowModal();
  EXPECT_FALSE(About().WaitRanDry) << "the session's end ended the box's wait";
  EXPECT_FALSE(Form1->Visible());
}

// The page has one keyboard for every window: the core picks the form.
TEST_F(WindowRulesTest, AKeyForNoWindowGoesToTheBoxWhileItIsUpElseToTheMainWindow) {
  Form1->Show();
  Application->DoKeyDown(VK_RIGHT, 0);
  EXPECT_EQ(Pos, 1) << "no box: the main window";
  headless::WhileModal([] {
    Application->DoKeyDown(VK_RIGHT, 0);
    EXPECT_EQ(Pos, 1) << "the game behind the box takes no key";
    EXPECT_TRUE(Application->DoKeyDown(VK_ESCAPE, 0));
  });
  Form2->ShowModal();
  EXPECT_FALSE(About().WaitRanDry) << "Escape reached the box and closed it";
}

// The dialog keys a form keeps for itself, with what the front end must then stop its toolkit doing.
TEST_F(WindowRulesTest, SpacePressesTheButtonHoldingTheKeyboardAndTabKeepsItInTheBox) {
  struct Case {
    const char* what;
    Word key;
    TShiftState shift;
    bool taken;
    bool closes;
  };
  const Case cases[] = {
      {"Space presses ＯＫ", VK_SPACE, 0, true, true},
      {"Return presses the default button", VK_RETURN, 0, true, true},
      {"Tab: the one tab stop keeps the keyboard", VK_TAB, 0, true, false},
      {"Shift+Tab the same", VK_TAB, ssShift, true, false},
      {"Ctrl+Tab is no dialog key", VK_TAB, ssCtrl, false, false},
      {"a letter is no dialog key", 'A', 0, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int focusCalls = 0;
    bool taken = false;
    headless::WhileModal([&] {
      focusCalls = About().FocusCalls;
      taken = Form2->DoKeyDown(c.key, c.shift);
      if (Form2->Modal()) {
        EXPECT_EQ(About().Focused, Form2->Button1) << "the keyboard stays on ＯＫ";
        EXPECT_EQ(Form2->Focused(), Form2->Button1);
      }
    });
    Form2->ShowModal();
    EXPECT_EQ(taken, c.taken);
    EXPECT_EQ(About().WaitRanDry, !c.closes);
    if (c.key == VK_TAB && c.taken) {
      EXPECT_EQ(About().FocusCalls, focusCalls + 1) << "Tab gave the keyboard again";
    }
  }

  // On the main window, whose only button is hidden, Space and Tab are the game's.
  Form1->Show();
  const int presents = Window().Presents;
  EXPECT_FALSE(Form1->DoKeyDown(VK_SPACE, 0));
  EXPECT_FALSE(Form1->DoKeyDown(VK_TAB, 0));
  EXPECT_EQ(Window().Presents, presents + 2) << "both reached the game and redrew";
}

TEST_F(WindowRulesTest, TabWalksTheTabStopsInTabOrderAndWraps) {
  // The About box with a second button, before ＯＫ in the list but after it in tab order.
  std::string json(reinterpret_cast<const char*>(EmbeddedResource("Form2.json").data()),
                   EmbeddedResource("Form2.json").size());
  const std::string second = R"({"class": "TButton", "name": "Button2", "Caption": "B", "Left": 100, "Top": 56,
     "Width": 67, "Height": 25, "TabOrder": 1},
    )";
  json.insert(json.find("{\"class\": \"TButton\""), second);
  OverrideFormDescription("Form2.json", std::vector<std::uint8_t>(json.begin(), json.end()));
  TForm2* box = nullptr;
  Application->CreateForm(box);
  RestoreFormDescriptions();
  const TControl* button2 = nullptr;
  for (const auto& c : box->Components())
    if (c->Name == "Button2") button2 = dynamic_cast<const TControl*>(c.get());
  ASSERT_NE(button2, nullptr);

  std::vector<const TControl*> walked;
  headless::WhileModal([&] {
    walked.push_back(headless::Record(*box).Focused);
    for (TShiftState shift : {TShiftState{0}, TShiftState{0}, TShiftState{ssShift}}) {
      box->DoKeyDown(VK_TAB, shift);
      walked.push_back(headless::Record(*box).Focused);
    }
    box->Close();
  });
  box->ShowModal();
  EXPECT_EQ(walked, (std::vector<const TControl*>{box->Button1, button2, box->Button1, button2}));
}

TEST_F(WindowRulesTest, ActivatedAgainTheBoxGivesTheKeyboardBackToTheButtonHoldingIt) {
  headless::WhileModal([&] {
    About().Focused = nullptr;  // the window system moved it elsewhere meanwhile
    Form2->DoActivate();
    EXPECT_EQ(About().Focused, Form2->Button1);
    Form2->Close();
  });
  Form2->ShowModal();
  const int calls = About().FocusCalls;
  Form2->DoActivate();
  EXPECT_EQ(About().FocusCalls, calls) << "a hidden form gives no keyboard";
  Form1->Show();
  Form1->DoActivate();
  EXPECT_EQ(Window().Focused, nullptr) << "the main window keeps its keys";
}

TEST_F(WindowRulesTest, TheOwnerActivatedUnderAModalBoxHandsTheKeyboardBackToTheBox) {
  Form1->Show();
  headless::WhileModal([&] {
    const int focusCalls = About().FocusCalls;
    Form1->DoActivate();  // the player clicked the main window's title bar
    EXPECT_EQ(About().Activations, 1) << "the box is asked to take the keyboard back";
    EXPECT_EQ(Window().Activations, 0);
    EXPECT_EQ(Window().Focused, nullptr);
    Form2->DoActivate();  // the window system did so
    EXPECT_EQ(About().Focused, Form2->Button1);
    EXPECT_GT(About().FocusCalls, focusCalls);
    EXPECT_EQ(About().Activations, 1) << "the box itself activated asks nothing more";
    Form2->Close();
  });
  Form2->ShowModal();
  Form1->DoActivate();
  EXPECT_EQ(About().Activations, 1) << "once the box is closed the main window keeps the keyboard";
}

TEST_F(WindowRulesTest, LaterFormsBelongToTheMainWindowAndAPictureIsAFormThatPaints) {
  EXPECT_EQ(Application->OwnerOf(*Form1), nullptr);
  EXPECT_EQ(Application->OwnerOf(*Form2), Form1);
  EXPECT_TRUE(Form1->IsPicture());
  EXPECT_FALSE(Form2->IsPicture());
}

TEST(MouseButtons, FiveButtonsInTheDomsOrderReachAFormAndNoOthers) {
  const TMouseButton expected[] = {mbLeft, mbMiddle, mbRight, mbExtra1, mbExtra2};
  for (int i = -1; i <= 6; ++i) {
    TMouseButton button = mbLeft;
    EXPECT_EQ(MouseButtonAt(i, button), i >= 0 && i < 5) << i;
    if (i >= 0 && i < 5) {
      EXPECT_EQ(button, expected[i]) << i;
    }
  }
}
