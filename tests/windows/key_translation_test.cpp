// Keys pressed as a PC keyboard sends them reach a real window as the same key codes as on every other front end.
#include <gtest/gtest.h>

#include <cstring>
#include <iomanip>
#include <sstream>
#include <string>
#include <vector>

#include "KeyCases.h"
#include "Keys.h"

namespace {

// How a PC keyboard sends each key: its set-1 scan code, and whether the E0 prefix comes with it.
// `given` is the key's code only where the desktop's layout cannot name it from the scan code.
struct ScanCode {
  const char* name;
  WORD scan;
  bool extended;
  Word given = 0;
};
constexpr ScanCode ScanCodes[] = {
    {"Left", 0x4B, true},
    {"Right", 0x4D, true},
    {"Up", 0x48, true},
    {"Down", 0x50, true},
    {"Return", 0x1C, false},
    {"Esc", 0x01, false},
    {"Space", 0x39, false},
    {"Tab", 0x0F, false},
    {"Backspace", 0x0E, false},
    {"Ins", 0x52, true},
    {"Del", 0x53, true},
    {"Home", 0x47, true},
    {"End", 0x4F, true},
    {"PgUp", 0x49, true},
    {"PgDown", 0x51, true},
    // Pause comes as E1 1D 45, which Windows reports as 45 without E0; NumLock is the E0 45.
    // Wine 8's scan-code lookup ignores E0 and names both NumLock (Windows' own lookup also
    // calls 45 NumLock), so Pause has to be named for it.
    {"Pause", 0x45, false, VK_PAUSE},
    {"Print", 0x37, true},
    {"NumLock", 0x45, true},
    {"ScrollLock", 0x46, false},
    {"CapsLock", 0x3A, false},
    {"Menu", 0x5D, true},
    {"A", 0x1E, false},
    {"Z", 0x2C, false},
    {"0", 0x0B, false},
    {"9", 0x0A, false},
    {"F1", 0x3B, false},
    {"F12", 0x58, false},
    // Xvfb's keymap has no F24, so Wine's layout has no key for 76.
    {"F24", 0x76, false, VK_F24},
    {"-", 0x0C, false},
    {",", 0x33, false},
    {".", 0x34, false},
    // The keys a keyboard has twice.
    {"Shift_L", 0x2A, false},
    {"Shift_R", 0x36, false},
    {"Control_L", 0x1D, false},
    {"Control_R", 0x1D, true},
    {"Alt_L", 0x38, false},
    {"Alt_R", 0x38, true},
    {"KP_Enter", 0x1C, true},
};
// Either of a pair reads as the plain key, as on every other front end.
constexpr KeyCase PairedKeys[] = {
    {"Shift_L", VK_SHIFT}, {"Shift_R", VK_SHIFT}, {"Control_L", VK_CONTROL}, {"Control_R", VK_CONTROL},
    {"Alt_L", VK_MENU},    {"Alt_R", VK_MENU},    {"KP_Enter", VK_RETURN},
};

const ScanCode* ScanCodeOf(const char* name) {
  for (const ScanCode& k : ScanCodes)
    if (std::strcmp(k.name, name) == 0) return &k;
  return nullptr;
}

UINT ExtendedScan(const ScanCode& k) { return k.scan | (k.extended ? 0xE000 : 0); }

// The key messages the window procedure was handed.
struct KeyMessage {
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};
std::vector<KeyMessage> received;

LRESULT CALLBACK RecordKeys(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
      received.push_back({message, wParam, lParam});
      return 0;  // so Alt let go does not open the system menu, which would take the keyboard
    case WM_SYSCHAR:
      return 0;
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

bool IsDown(UINT message) { return message == WM_KEYDOWN || message == WM_SYSKEYDOWN; }
bool IsUp(UINT message) { return message == WM_KEYUP || message == WM_SYSKEYUP; }
WORD ScanOf(LPARAM lParam) { return (lParam >> 16) & 0xFF; }
bool ExtendedOf(LPARAM lParam) { return (lParam >> 24) & 1; }

std::string Describe(const std::vector<KeyMessage>& messages) {
  std::ostringstream out;
  out << std::hex;
  for (const KeyMessage& m : messages)
    out << (IsDown(m.message) ? " down" : " up") << "(vk " << m.wParam << ", scan " << ScanOf(m.lParam)
        << (ExtendedOf(m.lParam) ? " E0" : "") << ")";
  return messages.empty() ? " nothing" : out.str();
}

// Pumps the window's messages until `done` holds, or for at most five seconds.
template <typename Condition>
bool PumpUntil(Condition done) {
  const DWORD start = GetTickCount();
  for (;;) {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    if (done()) return true;
    if (GetTickCount() - start > 5000) return false;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
  }
}

// A plain top-level window of the test's own, in front with the keyboard.
class Win32KeysTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (GetEnvironmentVariableW(L"DISPLAY", nullptr, 0) == 0) GTEST_SKIP() << "needs Wine's X display";
    WNDCLASSW wc{};
    wc.lpfnWndProc = RecordKeys;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"KeyTestWindow";
    RegisterClassW(&wc);
    hwnd = CreateWindowExW(0, wc.lpszClassName, L"key test", WS_OVERLAPPEDWINDOW, 100, 100, 300, 100, nullptr,
                           nullptr, wc.hInstance, nullptr);
    ASSERT_NE(hwnd, nullptr);
    ShowWindow(hwnd, SW_SHOW);
    SetForegroundWindow(hwnd);
    ASSERT_TRUE(PumpUntil([&] { return GetForegroundWindow() == hwnd && GetFocus() == hwnd; }))
        << "the window never came to the front with the keyboard";
    for (int vk : {VK_CAPITAL, VK_NUMLOCK, VK_SCROLL}) locks.push_back(GetKeyState(vk) & 1);
    received.clear();
  }
  void TearDown() override {
    if (!hwnd) return;
    // The lock keys pressed here are the whole Wine session's: leave them as they were.
    const char* lockNames[] = {"CapsLock", "NumLock", "ScrollLock"};
    const int lockKeys[] = {VK_CAPITAL, VK_NUMLOCK, VK_SCROLL};
    for (size_t i = 0; i < locks.size(); ++i)
      if ((GetKeyState(lockKeys[i]) & 1) != locks[i]) Press(*ScanCodeOf(lockNames[i]));
    DestroyWindow(hwnd);
  }

  // Presses and lets go of the key as the keyboard sends it, and returns what the window got.
  // Windows derives the virtual key from the scan code itself and ignores wVk; Wine 8 does not
  // (every key arrives as 0), so wVk carries the layout's own reading of the scan code.
  std::vector<KeyMessage> Press(const ScanCode& k) {
    INPUT in[2]{};
    for (int i = 0; i < 2; ++i) {
      in[i].type = INPUT_KEYBOARD;
      in[i].ki.wScan = k.scan;
      in[i].ki.wVk = k.given ? k.given : static_cast<WORD>(MapVirtualKeyW(ExtendedScan(k), MAPVK_VSC_TO_VK_EX));
      in[i].ki.dwFlags = KEYEVENTF_SCANCODE | (k.extended ? KEYEVENTF_EXTENDEDKEY : 0) | (i ? KEYEVENTF_KEYUP : 0);
    }
    received.clear();
    EXPECT_EQ(SendInput(2, in, sizeof in[0]), 2u) << k.name << ": SendInput refused, error " << GetLastError();
    const bool letGo = PumpUntil([&] {
      for (const KeyMessage& m : received)
        if (IsUp(m.message) && ScanOf(m.lParam) == k.scan) return true;
      return false;
    });
    EXPECT_TRUE(letGo) << k.name << ": the window never saw the key let go; it got" << Describe(received);
    return received;
  }

  // The key must come down once, as this key, and read as `vk`.
  void ExpectKey(const ScanCode& k, Word vk, const std::vector<KeyMessage>& got) {
    std::vector<KeyMessage> downs;
    for (const KeyMessage& m : got)
      if (IsDown(m.message)) downs.push_back(m);
    ASSERT_EQ(downs.size(), 1u) << k.name << ": got" << Describe(got);
    const KeyMessage& down = downs[0];
    EXPECT_EQ(ScanOf(down.lParam), k.scan) << k.name << ": got" << Describe(got);
    EXPECT_EQ(ExtendedOf(down.lParam), k.extended) << k.name << ": got" << Describe(got);
    EXPECT_EQ(win32::ToVirtualKey(down.wParam), vk)
        << k.name << " (scan " << std::hex << ExtendedScan(k) << ") came as vk " << down.wParam;
  }

  HWND hwnd = nullptr;
  std::vector<bool> locks;
};

}  // namespace

TEST(Win32KeyTable, EveryKeyHasOneScanCode) {
  for (const KeyCase& c : KeyCases) EXPECT_NE(ScanCodeOf(c.name), nullptr) << c.name;
  for (const KeyCase& c : PairedKeys) EXPECT_NE(ScanCodeOf(c.name), nullptr) << c.name;
  for (const ScanCode& a : ScanCodes)
    for (const ScanCode& b : ScanCodes)
      if (&a != &b) {
        EXPECT_FALSE(a.scan == b.scan && a.extended == b.extended) << a.name << " and " << b.name;
      }
}

TEST_F(Win32KeysTest, EveryKeyPressedByItsScanCodeBecomesTheSameCodeAsOnEveryFrontEnd) {
  for (const KeyCase& c : KeyCases) {
    const ScanCode* k = ScanCodeOf(c.name);
    ASSERT_NE(k, nullptr) << c.name;
    ExpectKey(*k, c.vk, Press(*k));
  }
}

TEST_F(Win32KeysTest, EitherKeyOfAPairBecomesThePlainKey) {
  for (const KeyCase& c : PairedKeys) {
    const ScanCode* k = ScanCodeOf(c.name);
    ASSERT_NE(k, nullptr) << c.name;
    ExpectKey(*k, c.vk, Press(*k));
  }
}

// A program that posts keys to the window, as on-screen keyboards and automation tools do,
// sends the layout's side-specific code where Windows itself would send the plain one.
TEST_F(Win32KeysTest, EitherKeyOfAPairPostedWithItsSideSpecificCodeBecomesThePlainKey) {
  for (const KeyCase& c : PairedKeys) {
    const ScanCode* k = ScanCodeOf(c.name);
    ASSERT_NE(k, nullptr) << c.name;
    const LPARAM lParam = 1 | (LPARAM{k->scan} << 16) | (LPARAM{k->extended} << 24);
    const WPARAM wParam = MapVirtualKeyW(ExtendedScan(*k), MAPVK_VSC_TO_VK_EX);
    received.clear();
    PostMessageW(hwnd, WM_KEYDOWN, wParam, lParam);
    PostMessageW(hwnd, WM_KEYUP, wParam, lParam | (1u << 30) | (1u << 31));
    ASSERT_TRUE(PumpUntil([] { return received.size() == 2; })) << c.name << ": got" << Describe(received);
    ExpectKey(*k, c.vk, received);
  }
}
