// The least a Win32 program can do to show a 300 x 55 window: the yardstick for the .exe's start-up.
// It fills its client area with the colour of the game's ground at its first paint, so both are
// timed by the same pixel, and quits soon after (or at once when asked to close, as the game does).
// With --keys it stays open and, on every key, sets a new title and then blits a 300 x 55 picture of
// the other of two colours straight from GetDC, as the game sets its score and presents its frame:
// the yardstick for key to screen.
#ifndef UNICODE
#define UNICODE
#endif
#include <windows.h>

#include <cstring>

namespace {

constexpr UINT_PTR kQuitTimer = 1;
// Not at once: a window gone within a millisecond of its paint cannot be seen from outside.
constexpr UINT kQuitAfterMs = 500;
constexpr DWORD kStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;  // the game's bsSingle
constexpr DWORD kExStyle = 0;

bool painted = false;
bool keys = false;
bool flipped = false;

// Two 300 x 55 top-down 32-bit pictures, one per colour.
constexpr int kWidth = 300, kHeight = 55;
DWORD pictures[2][kWidth * kHeight];

void Blit(HWND window) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = kWidth;
  info.bmiHeader.biHeight = -kHeight;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  HDC dc = GetDC(window);
  SetDIBitsToDevice(dc, 0, 0, kWidth, kHeight, 0, 0, 0, kHeight, pictures[flipped], &info, DIB_RGB_COLORS);
  ReleaseDC(window, dc);
}

// A title that differs on every key, as the game's score does.
void SetTitle(HWND window) {
  static unsigned count = 0;
  wchar_t title[16];
  wchar_t* p = title + 15;
  *p = L'\0';
  unsigned n = ++count;
  do *--p = static_cast<wchar_t>(L'0' + n % 10); while ((n /= 10) != 0);
  SetWindowTextW(window, p);
}

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(window, &ps);
      RECT client;
      GetClientRect(window, &client);
      HBRUSH ground = CreateSolidBrush(RGB(255, 200, 200));
      FillRect(dc, &client, ground);
      DeleteObject(ground);
      EndPaint(window, &ps);
      if (!painted && !keys) SetTimer(window, kQuitTimer, kQuitAfterMs, nullptr);
      painted = true;
      return 0;
    }
    case WM_KEYDOWN:
      if (!keys) break;
      flipped = !flipped;
      SetTitle(window);
      Blit(window);
      return 0;
    case WM_ERASEBKGND:
      return 1;  // the paint covers it all; erasing first would flash the class colour
    case WM_TIMER:
      if (wParam == kQuitTimer) DestroyWindow(window);
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int show) {
  keys = commandLine != nullptr && std::strstr(commandLine, "--keys") != nullptr;
  for (int i = 0; i < kWidth * kHeight; ++i) {
    pictures[0][i] = 0xFFC8C8;  // 0x00RRGGBB in a DIB
    pictures[1][i] = 0xC8FFC8;
  }
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = WindowProc;
  wc.hInstance = instance;
  wc.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
  wc.lpszClassName = L"BareWin32Window";
  if (!RegisterClassExW(&wc)) return 1;

  RECT frame{0, 0, 300, 55};
  AdjustWindowRectEx(&frame, kStyle, FALSE, kExStyle);
  const int width = frame.right - frame.left, height = frame.bottom - frame.top;
  const int x = (GetSystemMetrics(SM_CXSCREEN) - width) / 2;
  const int y = (GetSystemMetrics(SM_CYSCREEN) - height) / 2;
  HWND window = CreateWindowExW(kExStyle, wc.lpszClassName, L"bare", kStyle, x, y, width, height, nullptr,
                                nullptr, instance, nullptr);
  if (!window) return 1;
  ShowWindow(window, show);
  UpdateWindow(window);

  MSG msg;
  BOOL got;
  while ((got = GetMessageW(&msg, nullptr, 0, 0)) != 0) {
    if (got == -1) return 1;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  return static_cast<int>(msg.wParam);
}
