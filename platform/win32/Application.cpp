// The Win32 application: start-up, the message loop, quitting, and telling the player why it cannot start.
#include <cstdio>

#include "Window.h"

#include <commctrl.h>  // after windows.h, which Window.h brings in

namespace backend {

void Initialize() {
  INITCOMMONCONTROLSEX controls{};
  controls.dwSize = sizeof controls;
  controls.dwICC = ICC_STANDARD_CLASSES;  // the manifest's version 6 buttons
  InitCommonControlsEx(&controls);
  win32::FormWindow::RegisterWindowClass();
}

void Run() {
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

void Quit() { PostQuitMessage(0); }

void ReportFatalError(const std::string& message) {
  std::fprintf(stderr, "nuberapo: %s\n", message.c_str());
  std::fflush(stderr);
  // Started from Explorer, a GUI program has nowhere to print to.
  const HANDLE err = GetStdHandle(STD_ERROR_HANDLE);
  if (err == nullptr || err == INVALID_HANDLE_VALUE) {
    MessageBoxW(nullptr, win32::Widen(message).c_str(), L"\u306C\u3079\u3089\u307D\uFF01", MB_OK | MB_ICONERROR);
  }
}

void Shutdown() { win32::FormWindow::UnregisterWindowClass(); }

}  // namespace backend
