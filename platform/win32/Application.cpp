// The Win32 application: start-up, the message loop, quitting, and telling the player why it cannot start.
//
// Implements all of Backend.h on the Win32 API: Window.cpp (the form's window, its messages, Present,
// the modal loop, centring, per-monitor DPI with PictureScale for a picture form), Controls.cpp,
// Timer.cpp, Keys.cpp, Look.cpp (text, colours, DPI, font fallback); the session's end
// (WM_QUERYENDSESSION). Leaves out: nothing of the contract; Front.h (no test looks inside it: the
// window tests under Wine drive the real windows).
#include <cstdio>
#include <cstdlib>
#include <exception>

#include "Window.h"

#if defined(__GLIBCXX__)
// In place of the library's own handler, which names the exception's type and so brings the whole
// C++ demangler into the .exe: the message alone says as much to a player.
namespace __gnu_cxx {
void __verbose_terminate_handler() {
  if (const std::exception_ptr current = std::current_exception()) {
    try {
      std::rethrow_exception(current);
    } catch (const std::exception& e) {
      // fputs, not fprintf: mingw's printf engine alone is 20 KB of the .exe.
      std::fputs("nuberapo: terminated by an uncaught exception: ", stderr);
      std::fputs(e.what(), stderr);
      std::fputs("\n", stderr);
    } catch (...) {
      std::fputs("nuberapo: terminated by an uncaught exception\n", stderr);
    }
  } else {
    std::fputs("nuberapo: terminated\n", stderr);
  }
  std::abort();
}
}  // namespace __gnu_cxx
#endif

namespace backend {

void Initialize() {
  // The common controls are loaded when the first form with controls shows (Controls.cpp).
  win32::FormWindow::RegisterWindowClass();
}

void Run() {
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) win32::Dispatch(msg);
}

void Quit() { PostQuitMessage(0); }

void ReportFatalError(const std::string& message) {
  std::fputs("nuberapo: ", stderr);
  std::fputs(message.c_str(), stderr);
  std::fputs("\n", stderr);
  std::fflush(stderr);
  // Started from Explorer, a GUI program has nowhere to print to.
  const HANDLE err = GetStdHandle(STD_ERROR_HANDLE);
  if (err == nullptr || err == INVALID_HANDLE_VALUE) {
    MessageBoxW(nullptr, win32::ToUtf16(message).c_str(), L"\u306C\u3079\u3089\u307D\uFF01", MB_OK | MB_ICONERROR);
  }
}

void Shutdown() { win32::FormWindow::UnregisterWindowClass(); }

}  // namespace backend
