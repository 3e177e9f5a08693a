// Windows and their components, built from form descriptions and wired to handlers by name.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "Backend.h"
#include "Classes.h"
#include "Graphics.h"
#include "ImageList.h"
#include "Picture.h"
#include "Types.h"

struct TFont {
  std::string Name = "Tahoma";
  std::string Charset = "DEFAULT_CHARSET";
  int Height = -11;  // negative: character height in pixels
  TColor Color = clWindowText;
  // The character height in pixels, for toolkits that take a pixel size: a negative Height is the
  // character height itself, a positive one includes the leading and is taken as it stands.
  int PixelSize() const;
};

enum TBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog };
enum TBorderIconFlag : unsigned { biSystemMenu = 1, biMinimize = 2, biMaximize = 4, biHelp = 8 };
enum TPosition { poDesigned, poScreenCenter };

// The pointer buttons that reach a form, in the order the DOM counts them (0 left, 1 middle, 2 right,
// 3 back, 4 forward); false for any other, as Windows knows no more than these five.
bool MouseButtonAt(int index, TMouseButton& button);

class TControl : public TComponent {
 public:
  int Left = 0;
  int Top = 0;
  int Width = 0;
  int Height = 0;
  bool Visible = true;
  int TabOrder = -1;
  std::string Caption;
  bool ParentFont = true;
  TFont Font;  // the owner's font unless ParentFont is false

  // Whether the control can take the keyboard: only controls the player can press, and only when seen.
  virtual bool TabStop() const { return false; }

  std::unique_ptr<NativeControl> Native;
};

class TButton : public TControl {
 public:
  TNotifyEvent OnClick;
  // A press of the button; none while another form than its own is modal.
  void Click();
  // The button Return presses: the first in tab order, when it can be seen.
  bool Default() const { return Visible && TabOrder == 0; }
  bool TabStop() const override { return Visible && TabOrder >= 0; }
};

class TLabel : public TControl {};

class TImage : public TControl {
 public:
  ::Picture Picture;
};

class TTimer : public TComponent {
 public:
  TNotifyEvent OnTimer;

  // Interval 0 means idle, not "as soon as possible".
  void SetInterval(unsigned milliseconds);
  unsigned Interval() const { return interval_; }
  void SetEnabled(bool enabled);
  bool Enabled() const { return enabled_; }
  bool Armed() const { return enabled_ && interval_ > 0 && OnTimer; }

  void Loaded() override { Update(); }
  // Called by the front end when the period has passed.
  void Fire();

 private:
  void Update();

  unsigned interval_ = 1000;
  bool enabled_ = true;
  std::unique_ptr<NativeTimer> native_;
};

// A form's canvas: drawing a bitmap on it puts the bitmap on the screen at once.
class TFormCanvas {
 public:
  explicit TFormCanvas(TForm& form) : form_(form) {}
  void Draw(int x, int y, const TBitmap* bitmap);

 private:
  TForm& form_;
};

class TForm : public TComponent {
 public:
  explicit TForm(std::string className);
  ~TForm() override;
  TForm(const TForm&) = delete;
  TForm& operator=(const TForm&) = delete;

  const std::string& ClassName() const { return className_; }

  // Paints its whole client area itself (it has an OnPaint): a picture, enlarged only by whole numbers,
  // with no background to fill under it.
  bool IsPicture() const { return static_cast<bool>(OnPaint); }

  // Properties read from the form description.
  int ClientWidth = 0;
  int ClientHeight = 0;
  TBorderStyle BorderStyle = bsSizeable;
  unsigned BorderIcons = biSystemMenu | biMinimize | biMaximize;
  TPosition Position = poDesigned;
  TColor Color = clBtnFace;
  TFont Font;
  ::Picture Icon;
  bool KeyPreview = false;

  TNotifyEvent OnCreate;
  TNotifyEvent OnPaint;
  TKeyEvent OnKeyDown;
  TMouseEvent OnMouseDown;
  TCloseQueryEvent OnCloseQuery;

  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& caption);

  TFormCanvas* const Canvas;

  void Show();
  void Hide();
  bool Visible() const { return visible_; }
  bool Modal() const { return modal_; }
  // Shows the form modally and returns once it closes.
  int ShowModal();
  // Asks OnCloseQuery; if it agrees, hides the form (ends the modal display, or the program for
  // the main form). While another form is modal, that one closes first, and this one only once it has:
  // the program never ends, nor its owner hides, under a box still waiting.
  void Close();

  const std::vector<std::unique_ptr<TComponent>>& Components() const { return components_; }
  NativeWindow* Native() const { return native_.get(); }

  // The form's default button, or nullptr.
  TButton* DefaultButton() const;
  // The control that gets the keyboard when the form shows: the tab stop first in tab order. Without
  // one (the main window) the form keeps the keys itself.
  TControl* ActiveControl() const;
  // The control holding the keyboard: the one the core last gave it (NativeControl::TakeFocus) or that
  // took it in the toolkit since (DoFocus); nullptr before the form first shows with a tab stop.
  TControl* Focused() const { return focused_; }

  // Entry points for the front ends. Keys and mouse presses for a form other than the modal one are
  // dropped; a paint always paints. Return presses the default button, Escape closes a modal form,
  // Space presses the button holding the keyboard and Tab moves the keyboard to the next tab stop
  // (Shift+Tab the one before), as in any dialog; other keys go to OnKeyDown. True when a rule of
  // the form took the key, so the front end keeps the toolkit from acting on it too.
  void DoPaint();
  bool DoKeyDown(Word key, TShiftState shift);
  void DoMouseDown(TMouseButton button, TShiftState shift, int x, int y);
  // The form's window got the keyboard (activated again): the control holding it gets it back, so a
  // modal box's button keeps it whatever the window system did meanwhile. While another form is
  // modal, that form's window is activated instead (NativeWindow::Activate).
  void DoActivate();
  // One of the form's controls took the keyboard in the toolkit (the player clicked a button): it holds
  // the keyboard from now, so Space presses it and Tab goes on from it. A control that is no tab stop, or
  // any control while another form is modal, leaves the holder as it was.
  void DoFocus(TControl& control);

 protected:
  // Handlers and component fields the form description may name.
  template <class C>
  void Publish(const std::string& name, void (C::*handler)(TObject*)) {
    handlers_[name] = TNotifyEvent([this, handler](TObject* s) { (static_cast<C*>(this)->*handler)(s); });
  }
  template <class C>
  void Publish(const std::string& name, void (C::*handler)(TObject*, Word&, TShiftState)) {
    handlers_[name] = TKeyEvent([this, handler](TObject* s, Word& k, TShiftState sh) {
      (static_cast<C*>(this)->*handler)(s, k, sh);
    });
  }
  template <class C>
  void Publish(const std::string& name,
               void (C::*handler)(TObject*, TMouseButton, TShiftState, int, int)) {
    handlers_[name] = TMouseEvent([this, handler](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
      (static_cast<C*>(this)->*handler)(s, b, sh, x, y);
    });
  }
  template <class C>
  void Publish(const std::string& name, void (C::*handler)(TObject*, bool&)) {
    handlers_[name] = TCloseQueryEvent([this, handler](TObject* s, bool& c) {
      (static_cast<C*>(this)->*handler)(s, c);
    });
  }
  template <class T>
  void PublishComponent(const std::string& name, T*& field) {
    fields_[name] = [&field](TComponent* c) {
      field = dynamic_cast<T*>(c);
      return field != nullptr;
    };
  }

  // Reads the description, makes the native window and the components, binds the events,
  // then runs OnCreate. Throws Error naming the resource and the fault.
  void LoadFromDescription(const std::string& resource);

 private:
  friend class FormLoader;
  using Handler = std::variant<TNotifyEvent, TKeyEvent, TMouseEvent, TCloseQueryEvent>;

  bool CloseQuery();
  // Shows the native window: labels fitted to their text the first time, then the keyboard given.
  void Appear();
  // Each visible label grows to its text, so none is cut off, and the client area grows by as much as
  // a label's ink passes its described box, keeping the gap the description left between the label
  // and the edge; the described size stays where the text fits.
  void FitLabels();
  void GiveKeyboard(TControl* control);
  // The tab stop after (or before) the one holding the keyboard, wrapping; nullptr without any.
  TControl* NextTabStop(bool backwards) const;

  std::string className_;
  std::string caption_;
  bool visible_ = false;
  bool modal_ = false;
  bool modalEnded_ = false;   // closed since ShowModal began, perhaps before its wait started
  bool waitingModal_ = false;
  bool labelsFitted_ = false;
  TControl* focused_ = nullptr;
  std::unique_ptr<TFormCanvas> canvas_;
  std::unique_ptr<NativeWindow> native_;
  std::vector<std::unique_ptr<TComponent>> components_;
  std::map<std::string, Handler> handlers_;
  std::map<std::string, std::function<bool(TComponent*)>> fields_;
};

class TApplication {
 public:
  TForm* MainForm = nullptr;

  // Opens the window system; throws BackendError when it cannot.
  void Initialize();
  // Makes a form of class T and stores it in `reference`; the first one becomes the main form.
  template <class T>
  void CreateForm(T*& reference) {
    auto form = std::make_unique<T>();
    reference = form.get();
    if (MainForm == nullptr) MainForm = reference;
    forms_.push_back(std::move(form));
  }
  // Shows the main form and runs the message loop until it closes; then every form is released.
  void Run();
  void Terminate();
  // Releases every form, last made first.
  void DestroyForms();
  // Any form shown modally right now, else nullptr.
  TForm* ModalForm() const;
  // The form a later form belongs to (kept above it, no taskbar entry of its own): the main form. The
  // first form has none, even inside its own constructor, before CreateForm makes it the main form.
  TForm* OwnerOf(const TForm& form) const;
  // A key from a front end with one keyboard for every window (the page): it goes to the form the
  // player sees on top, the modal one, else the main form. As TForm::DoKeyDown returns.
  bool DoKeyDown(Word key, TShiftState shift);
  // The desktop session is ending: the main form closes as if the player had closed it. False when it
  // chose to stay open.
  bool EndSession();
  // The same, asked of one form's window where the desktop asks every window (Win32): the main form
  // answers for the game as EndSession does; any other form says yes, as it goes with the main form.
  bool EndSessionAskedOf(const TForm& form);

 private:
  std::vector<std::unique_ptr<TForm>> forms_;
};

extern TApplication* Application;
