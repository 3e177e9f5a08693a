// A click on a button gives it the keyboard in Windows, and the form's Space and Tab go on from there.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ButtonsForm.h"
#include "WindowHandles.h"

namespace {

class Win32NativeFocusTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (GetEnvironmentVariableW(L"DISPLAY", nullptr, 0) == 0) GTEST_SKIP() << "needs Wine's X display";
    UseButtonsDescription();
    Application->CreateForm(form);
    form->Show();
    window = HandleOf(*form);
    ASSERT_NE(window, nullptr);
  }
  void TearDown() override {
    Application->DestroyForms();
    RestoreFormDescriptions();
    MSG msg;
    while (PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {  // the closed main window's
    }
  }
  // A key as the message loop hands a control's key to its form.
  void Press(WPARAM vk) { SendMessageW(window, WM_KEYDOWN, vk, 1); }

  TButtons* form = nullptr;
  HWND window = nullptr;
};

TEST_F(Win32NativeFocusTest, SpaceAndTabStartFromTheClickedButton) {
  ASSERT_EQ(GetFocus(), HandleOf(*form->A));
  const HWND b = HandleOf(*form->B);
  // The button takes the keyboard itself on the press, as under the mouse.
  SendMessageW(b, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(4, 4));
  SendMessageW(b, WM_LBUTTONUP, 0, MAKELPARAM(4, 4));
  ASSERT_EQ(GetFocus(), b) << "the clicked button has the keyboard";
  EXPECT_EQ(form->Focused(), form->B) << "and its form knows";
  Press(VK_SPACE);
  EXPECT_EQ(form->pressed, (std::vector<std::string>{"B", "B"})) << "the click, then Space on the same button";
  Press(VK_TAB);
  EXPECT_EQ(GetFocus(), HandleOf(*form->C));
}

}  // namespace
