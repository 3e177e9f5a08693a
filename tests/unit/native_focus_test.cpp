// A button the toolkit focuses itself (the player clicks it) holds the keyboard for the core's rules too.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "FormParser.h"
#include "Front.h"

namespace {

// Three buttons in tab order A, B, C, so a Tab from B is told apart from a Tab from A either way.
const char* const ButtonsJson = R"({
  "class": "TButtons", "name": "Buttons", "Caption": "Buttons", "ClientWidth": 240, "ClientHeight": 40,
  "BorderStyle": "bsDialog", "BorderIcons": ["biSystemMenu"],
  "components": [
    {"class": "TButton", "name": "A", "Caption": "A", "Left": 8, "Top": 8, "Width": 67, "Height": 25,
     "TabOrder": 0, "OnClick": "Pressed"},
    {"class": "TButton", "name": "B", "Caption": "B", "Left": 84, "Top": 8, "Width": 67, "Height": 25,
     "TabOrder": 1, "OnClick": "Pressed"},
    {"class": "TButton", "name": "C", "Caption": "C", "Left": 160, "Top": 8, "Width": 67, "Height": 25,
     "TabOrder": 2, "OnClick": "Pressed"},
    {"class": "TButton", "name": "Hidden", "Caption": "H", "Left": 0, "Top": 0, "Width": 10, "Height": 10,
     "TabOrder": 3, "Visible": false, "OnClick": "Pressed"},
    {"class": "TLabel", "name": "Note", "Caption": "note", "Left": 8, "Top": 34, "Width": 40, "Height": 6}
  ]
})";

class TButtons : public TForm {
 public:
  TButton* A = nullptr;
  TButton* B = nullptr;
  TButton* C = nullptr;
  TButton* Hidden = nullptr;
  TLabel* Note = nullptr;
  std::vector<std::string> pressed;

  TButtons() : TForm("TButtons") {
    Publish("Pressed", &TButtons::Pressed);
    PublishComponent("A", A);
    PublishComponent("B", B);
    PublishComponent("C", C);
    PublishComponent("Hidden", Hidden);
    PublishComponent("Note", Note);
    LoadFromDescription("Buttons.json");
  }
  void Pressed(TObject* sender) { pressed.push_back(static_cast<TButton*>(sender)->Name); }
  TControl* Named(const std::string& name) const {
    const std::map<std::string, TControl*> controls{{"A", A}, {"B", B}, {"C", C}};
    return controls.at(name);
  }
};

class NativeFocusTest : public ::testing::Test {
 protected:
  void SetUp() override { OverrideFormDescription("Buttons.json", {ButtonsJson, ButtonsJson + std::strlen(ButtonsJson)}); }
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
  headless::WhileModal([&] {
    headless::FocusNatively(*owner->B);
    box->Close();
  });
  box->ShowModal();
  EXPECT_EQ(owner->Focused(), owner->A) << "a focus under the box is dropped, as its keys are";
  owner->DoKeyDown(VK_SPACE, 0);
  EXPECT_EQ(owner->pressed, std::vector<std::string>{"A"});
}

}  // namespace
