// A click on a button gives it the keyboard in Qt, and the form's Space and Tab go on from there.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include "ButtonsForm.h"
#include "Front.h"

namespace {

class QtNativeFocusTest : public ::testing::Test {
 protected:
  void SetUp() override {
    UseButtonsDescription();
    Application->CreateForm(form);
    form->Show();
    window = qtfront::Widget(*form);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
  }
  void TearDown() override {
    Application->DestroyForms();
    RestoreFormDescriptions();
  }
  // A key as the window system delivers it: to the window, which Qt routes to the focused button.
  void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(window->windowHandle(), key, modifiers);
  }

  TButtons* form = nullptr;
  QWidget* window = nullptr;
};

TEST_F(QtNativeFocusTest, SpaceAndTabStartFromTheClickedButton) {
  ASSERT_EQ(QApplication::focusWidget(), qtfront::Widget(*form->A));
  QTest::mouseClick(qtfront::Widget(*form->B), Qt::LeftButton);
  ASSERT_EQ(QApplication::focusWidget(), qtfront::Widget(*form->B)) << "Qt gave the clicked button the keyboard";
  EXPECT_EQ(form->Focused(), form->B) << "and told the form";
  Press(Qt::Key_Space);
  EXPECT_EQ(form->pressed, (std::vector<std::string>{"B", "B"})) << "the click, then Space on the same button";
  Press(Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), qtfront::Widget(*form->C));
  Press(Qt::Key_Backtab, Qt::ShiftModifier);
  Press(Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_EQ(QApplication::focusWidget(), qtfront::Widget(*form->A));
}

}  // namespace
