// What a front end provides: native windows, controls and timers, and the message loop.
// Exactly one front end (headless, qt or win32) is linked into a program.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>

class TBitmap;
class TControl;
class TForm;
class TTimer;

class NativeWindow {
 public:
  virtual ~NativeWindow() = default;
  // The form's Caption() changed.
  virtual void CaptionChanged() = 0;
  // Puts the bitmap on the client area at (x, y) now: through the paint in progress when called
  // from inside one, otherwise by an immediate repaint that does not call the form's OnPaint again.
  virtual void Present(const TBitmap& bitmap, int x, int y) = 0;
  virtual void SetVisible(bool visible) = 0;
  // Shows the window application-modal and returns when EndModal is called.
  virtual void RunModal() = 0;
  virtual void EndModal() = 0;
};

class NativeControl {
 public:
  virtual ~NativeControl() = default;
};

class NativeTimer {
 public:
  virtual ~NativeTimer() = default;
  // Calls TTimer::Fire every `milliseconds` until Stop; Start again replaces the period.
  virtual void Start(unsigned milliseconds) = 0;
  virtual void Stop() = 0;
};

// Thrown by Initialize when the window system cannot be reached.
class BackendError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

namespace backend {
void Initialize();
// Called once the form's properties are read and before its components are made.
std::unique_ptr<NativeWindow> CreateNativeWindow(TForm& form);
// Called for each TButton, TLabel and TImage once its properties are read.
std::unique_ptr<NativeControl> CreateNativeControl(TForm& form, TControl& control);
std::unique_ptr<NativeTimer> CreateNativeTimer(TTimer& timer);
// Runs the message loop until Quit.
void Run();
void Quit();
// Tells the player why the program cannot start (stderr, and a message box where there is no console).
void ReportFatalError(const std::string& message);
// Releases the window system after every form is gone.
void Shutdown();
}  // namespace backend
