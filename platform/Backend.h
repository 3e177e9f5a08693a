// The contract between the core and a front end: what the core asks of native windows, controls and
// timers, and the message loop. Exactly one front end (headless, qt, win32 or web) is linked into a program;
// a new one is written from this file and docs/architecture.md alone.
//
// The core decides every window rule (Forms.h, Placement.h, Scaling.h): which control holds the keyboard
// and where Tab and Space take it, what Return and Escape do, which mouse buttons reach a form, which form
// an event reaches while one is modal, which form owns another, how a label is fitted and a box grown,
// where a window is centred and how a picture is enlarged, the modal display's order, what ending the
// session does and which window answers for it. A front end measures what only its toolkit can (a text's
// size, the screen, the frame's extents, the device scale), asks the core, and carries out what the core
// decided.
//
// The orderings a front end may rely on:
// - backend::Initialize comes first; CreateNativeWindow runs inside the form's constructor, before
//   Application->MainForm is set (ask Application->OwnerOf, never MainForm, which form owns this one),
//   with the form's description read: size, colours, caption and handlers are there.
// - CreateNativeControl follows for each control, then OnCreate runs: CaptionChanged, Present and
//   CreateNativeTimer may all come before the first SetVisible(true). A Present before the window
//   shows may be dropped: the front end calls TForm::DoPaint when the window first appears.
// - SetClientSize and the first TextExtent come only inside the first show, before SetVisible(true).
// - TakeFocus comes after SetVisible(true), never before.
// - ShowModal calls SetModal(true), the show, WaitModal (unless closed on the way), SetModal(false),
//   then SetVisible(false); EndModal comes only while WaitModal runs.
// - Run returns once Quit is called; on the web it never returns (the browser runs the loop), so
//   nothing after Application->Run in main may be needed there. Shutdown comes after every form is gone.
#pragma once

#include <memory>
#include "Error.h"
#include <string>

class TBitmap;
class TControl;
class TForm;
class TTimer;

// A text's size in client pixels, as the control's font lays it out. TrailingBlank is the part of Width
// after the last character's ink, whose right edge is rounded up to a whole pixel on its own (not
// the advance less a bearing already rounded): so the same text in the same face has the same ink
// width, and gives the same box, in every toolkit.
struct TTextExtent {
  int Width = 0;
  int Height = 0;
  int TrailingBlank = 0;
};

class NativeWindow {
 public:
  virtual ~NativeWindow() = default;
  // The form's Caption() changed. The new title is on its way to the screen before this returns:
  // the frame that follows must never overtake it.
  virtual void CaptionChanged() = 0;
  // Puts the bitmap on the client area at (x, y) now: through the paint in progress when called
  // from inside one, otherwise by an immediate repaint that does not call the form's OnPaint again.
  virtual void Present(const TBitmap& bitmap, int x, int y) = 0;
  // Shows or hides the window. A form shown with poScreenCenter is centred with CentredOrigin where
  // the program places its windows (not on Wayland, where the compositor does, nor on the page,
  // which centres its one main window with CentredOrigin too, on the viewport).
  virtual void SetVisible(bool visible) = 0;
  // The form's client size grew (a label needed the room); called only before the form is first shown.
  virtual void SetClientSize(int width, int height) = 0;
  // While modal, every other window of the program takes no input and the window stays above its owner.
  virtual void SetModal(bool modal) = 0;
  // Runs events until EndModal. The core calls it once the modal form is shown, and only when the form
  // has not been closed on the way (an OnPaint may close it); it calls EndModal only while this runs.
  virtual void WaitModal() = 0;
  virtual void EndModal() = 0;
  // Gives the window the keyboard, in front: the core asks it of a modal form whose owner was
  // activated. It may do nothing where the window system never activates a disabled owner (Win32) or
  // there is one keyboard for every window (the page), but each front end says so.
  virtual void Activate() = 0;
};

class NativeControl {
 public:
  virtual ~NativeControl() = default;
  // Gives the control the keyboard: the form's ActiveControl once the form shows, the control holding
  // it when the form is activated again (TForm::DoActivate), the next tab stop on Tab. A control that
  // takes the keyboard in the toolkit by itself (a click on a button) is told to its form with
  // TForm::DoFocus, so the core's holder is always the one the player sees.
  virtual void TakeFocus() = 0;
  // The caption's size in the control's own font, in client pixels; {} for a control without text.
  virtual TTextExtent TextExtent() const = 0;
  // The core moved or resized the control (client pixels).
  virtual void SetBounds(int left, int top, int width, int height) = 0;
};

class NativeTimer {
 public:
  virtual ~NativeTimer() = default;
  // Calls TTimer::Fire every `milliseconds` until Stop; Start again replaces the period.
  virtual void Start(unsigned milliseconds) = 0;
  virtual void Stop() = 0;
};

// Thrown by Initialize when the window system cannot be reached, and by the front end when it cannot
// make a window or control; main reports it and the program ends.
class BackendError : public Error {
 public:
  using Error::Error;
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
// Tells the player why the program cannot start: on stderr everywhere; Win32 also shows a message box
// where there is no console to print to, the page shows it in the page.
void ReportFatalError(const std::string& message);
// Releases the window system after every form is gone.
void Shutdown();
}  // namespace backend
