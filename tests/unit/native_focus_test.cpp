// A button the toolkit focuses itself (the player clicks it) holds the keyboard for the core's rules too.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ButtonsForm.h"
#include "Front.h"

namespace {

// Moves the focus from the toolkit's side with headless::FocusNatively and checks that the core
// follows. Two records of the holder matter: the form's own Focused() and the toolkit's, read
// through headless::Record. Make() relies on SetUp having put the buttons description in place,
// and a form is shown before its focus is moved.
class NativeFocusTest : public ::testing::Test {
 protected:
  void SetUp() override { UseButtonsDescription(); }
  void TearDown() override {
    Application->DestroyForms();
    RestoreFormDescriptions();
  }
  TButtons* Make() {
    TButtons* form = nullptr;
    Application->CreateForm(form);
    return form;
  }
};

TEST_F(NativeFocusTest, TheClickedButtonIsWhereSpaceAndTabStart) {
  struct Case {
    const char* what;
    Word key;
    TShiftState shift;
    std::vector<std::string> pressed;
    const char* holder;  // the button holding the keyboard afterwards, in the core and the toolkit
  };
  const Case cases[] = {
      {"Space presses the clicked button", VK_SPACE, 0, {"B"}, "B"},
      {"Tab goes to the one after it", VK_TAB, 0, {}, "C"},
      {"Shift+Tab to the one before it", VK_TAB, ssShift, {}, "A"},
      {"Return still presses the default button", VK_RETURN, 0, {"A"}, "B"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh form for each case starts with A focused and nothing pressed, so no case sees the
    // presses of the one before.
    TButtons* form = Make();
    form->Show();
    ASSERT_EQ(form->Focused(), form->A) << "the first in tab order has the keyboard when the form shows";
    headless::FocusNatively(*form->B);
    EXPECT_EQ(form->Focused(), form->B);
    EXPECT_TRUE(form->DoKeyDown(c.key, c.shift));
    EXPECT_EQ(form->pressed, c.pressed);
    EXPECT_EQ(form->Focused(), form->Named(c.holder));
    EXPECT_EQ(headless::Record(*form).Focused, form->Named(c.holder));
    Application->DestroyForms();
  }
}

TEST_F(NativeFocusTest, ActivatedAgainTheFormGivesTheKeyboardBackToTheClickedButton) {
  TButtons* form = Make();
  form->Show();
  headless::FocusNatively(*form->C);
  // With the toolkit's record cleared, only DoActivate can bring C back; left alone, C would still
  // be there and the check would prove nothing.
  headless::Record(*form).Focused = nullptr;  // the window system moved it elsewhere meanwhile
  form->DoActivate();
  EXPECT_EQ(headless::Record(*form).Focused, form->C);
}

TEST_F(NativeFocusTest, OnlyATabStopOfAFormThatTakesInputTakesTheHolderOver) {
  TButtons* owner = Make();
  owner->Show();
  headless::FocusNatively(*owner->Hidden);
  headless::FocusNatively(*owner->Note);
  EXPECT_EQ(owner->Focused(), owner->A) << "neither a hidden button nor a label holds the keyboard";

  TButtons* box = Make();
  // Handed over before ShowModal because it must run while the box is up; it also closes the box.
  headless::WhileModal([&] {
    headless::FocusNatively(*owner->B);
    box->Close();
  });
  box->ShowModal();
  EXPECT_EQ(owner->Focused(), owner->A) << "a focus under the box is dropped, as its keys are";
  // Space presses A, so the focus dropped under the box was not applied later either.
  owner->DoKeyDown(VK_SPACE, 0);
  EXPECT_EQ(owner->pressed, std::vector<std::string>{"A"});
}

}  // namespace
