// The real forms on the Win32 front end: the About box owned by the main window, opened by any
// button, ＯＫ with the keyboard, Space, Escape and Return; centred outer frames; the session ending.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include "GameSession.h"
#include "WindowHandles.h"

namespace {

// Runs once from the message loop in charge (a modal one included) after `ms` milliseconds.
std::function<void()> pending;
void CALLBACK RunPending(HWND, UINT, UINT_PTR id, DWORD) {
  KillTimer(nullptr, id);
  auto job = std::move(pending);
  pending = nullptr;
  if (job) job();
}
void Later(unsigned ms, std::function<void()> job) {
  pending = std::move(job);
  SetTimer(nullptr, 0, ms, RunPending);
}

void PostKey(HWND to, WPARAM vk) {
  PostMessageW(to, WM_KEYDOWN, vk, 1);
  PostMessageW(to, WM_KEYUP, vk, 1 | (1u << 30) | (1u << 31));
}

// Within a pixel: twice the rectangle's centre against twice the work area's.
void ExpectCentred(HWND hwnd) {
  MONITORINFO mi{};
  mi.cbSize = sizeof mi;
  ASSERT_TRUE(GetMonitorInfoW(MonitorFromWindow(hwnd, MONITOR_DEFAULTTOPRIMARY), &mi));
  RECT w;
  ASSERT_TRUE(GetWindowRect(hwnd, &w));
  const RECT& a = mi.rcWork;
  EXPECT_LE(std::abs((w.left + w.right) - (a.left + a.right)), 2) << "x " << w.left << ".." << w.right;
  EXPECT_LE(std::abs((w.top + w.bottom) - (a.top + a.bottom)), 2) << "y " << w.top << ".." << w.bottom;
}

class Win32GameTest : public GameSessionTest {
 protected:
  void SetUp() override {
    if (GetEnvironmentVariableW(L"DISPLAY", nullptr, 0) == 0) GTEST_SKIP() << "needs Wine's X display";
    GameSessionTest::SetUp();
    course.AppendTo(random);
    Application->CreateForm(Form1);
    Application->CreateForm(Form2);
    Form1->Show();
    main = HandleOf(*Form1);
    ASSERT_NE(main, nullptr);
  }
  void TearDown() override {
    GameSessionTest::TearDown();
    MSG msg;
    while (PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {  // a closed main window's
    }
  }
  RandomSource* source() override { return &random; }

  CourseScript course;
  ScriptedRandom random;
  HWND main = nullptr;
};

}  // namespace

TEST_F(Win32GameTest, AnyButtonOpensTheOwnedAboutBoxWithTheKeyboardOnOk) {
  struct Case {
    UINT message;
    WPARAM wParam;
    WPARAM closingKey;
    const char* name;
  };
  const Case cases[] = {{WM_XBUTTONDOWN, MAKEWPARAM(0, XBUTTON1), VK_SPACE, "back side button, Space"},
                        {WM_XBUTTONDOWN, MAKEWPARAM(0, XBUTTON2), VK_ESCAPE, "forward side button, Escape"},
                        {WM_RBUTTONDOWN, MK_RBUTTON, VK_RETURN, "right button, Return"}};
  const HWND about = HandleOf(*Form2);
  const HWND ok = HandleOf(*Form2->Button1);
  ASSERT_NE(about, nullptr);
  ASSERT_NE(ok, nullptr);
  EXPECT_EQ(GetWindow(about, GW_OWNER), main);
  EXPECT_EQ(GetWindow(main, GW_OWNER), nullptr);

  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string title = Form1->Caption();
    bool upAndModal = false, focusOnOk = false, focusKept = false, rescued = false;
    Later(100, [&] {
      upAndModal = IsWindowVisible(about) && Form2->Modal() && !IsWindowEnabled(main);
      focusOnOk = GetFocus() == ok;
      PostKey(GetFocus(), VK_RIGHT);  // the only control keeps the focus, the game sees nothing
      Later(100, [&] {
        focusKept = GetFocus() == ok;
        PostKey(GetFocus(), c.closingKey);
        Later(3000, [&] {  // if the box is still up, end it so the failure is reported
          rescued = Form2->Modal();
          if (rescued) Form2->Native()->EndModal();
        });
      });
    });
    SendMessageW(main, c.message, c.wParam, MAKELPARAM(150, 20));  // returns once the box closes
    KillTimer(nullptr, 0);
    pending = nullptr;

    EXPECT_TRUE(upAndModal);
    EXPECT_TRUE(focusOnOk);
    EXPECT_TRUE(focusKept);
    EXPECT_FALSE(rescued);
    EXPECT_FALSE(Form2->Modal());
    EXPECT_FALSE(IsWindowVisible(about));
    EXPECT_TRUE(IsWindowEnabled(main));
    EXPECT_EQ(Form1->Caption(), title);
  }
}

TEST_F(Win32GameTest, BothWindowsAreCentredByTheirOuterFrame) {
  ExpectCentred(main);
  const HWND about = HandleOf(*Form2);
  Later(100, [&] {
    ExpectCentred(about);
    Form2->Close();
  });
  SendMessageW(main, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
  EXPECT_FALSE(Form2->Modal());
}

// Logging off asks the main window as closing it does: the close handler runs, and decides.
TEST_F(Win32GameTest, TheSessionEndingRunsTheMainWindowsClosePath) {
  int asked = 0;
  bool agree = false;
  Form1->OnCloseQuery = [&](TObject* sender, bool& canClose) {
    ++asked;
    if (agree) Form1->FormCloseQuery(sender, canClose);
    else canClose = false;
  };
  // The About box answers for itself only: yes, without asking the game.
  ASSERT_NE(HandleOf(*Form2), nullptr);
  EXPECT_TRUE(SendMessageW(HandleOf(*Form2), WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF));
  SendMessageW(HandleOf(*Form2), WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF);
  EXPECT_EQ(asked, 0);
  EXPECT_TRUE(IsWindowVisible(main));
  EXPECT_FALSE(SendMessageW(main, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF));
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(IsWindowVisible(main));
  ASSERT_NE(Strip, nullptr);

  agree = true;
  EXPECT_TRUE(SendMessageW(main, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF));
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(Strip, nullptr);
  EXPECT_FALSE(IsWindowVisible(main));
  // Once the game has agreed, it is not asked again.
  EXPECT_TRUE(SendMessageW(HandleOf(*Form2), WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF));
  SendMessageW(main, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF);
  EXPECT_EQ(asked, 2);
}

// A forced log-off ends the session without asking first: the close handler still runs.
TEST_F(Win32GameTest, AnEndingSessionThatDidNotAskStillClosesTheMainWindow) {
  SendMessageW(main, WM_ENDSESSION, FALSE, ENDSESSION_LOGOFF);  // called off: nothing happens
  EXPECT_TRUE(IsWindowVisible(main));
  ASSERT_NE(Strip, nullptr);
  SendMessageW(main, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF);
  EXPECT_EQ(Strip, nullptr);
  EXPECT_FALSE(IsWindowVisible(main));
}

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  backend::Initialize();
  const int result = RUN_ALL_TESTS();
  backend::Shutdown();
  return result;
}
