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
  void Click() {
    if (OnClick) OnClick(this);
  }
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
  // the main form).
  void Close();

  const std::vector<std::unique_ptr<TComponent>>& Components() const { return components_; }
  NativeWindow* Native() const { return native_.get(); }

  // The form's default button, or nullptr.
  TButton* DefaultButton() const;
  // The control that gets the keyboard when the form shows: the tab stop first in tab order. Without
  // one (the main window) the form keeps the keys itself.
  TControl* ActiveControl() const;

  // Entry points for the front ends; key and mouse events are ignored while a modal form is up.
  // Return presses the default button and Escape closes a modal form, as in any dialog; other
  // keys go to OnKeyDown.
  void DoPaint();
  void DoKeyDown(Word key, TShiftState shift);
  void DoMouseDown(TMouseButton button, TShiftState shift, int x, int y);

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

  std::string className_;
  std::string caption_;
  bool visible_ = false;
  bool modal_ = false;
  bool modalEnded_ = false;   // closed since ShowModal began, perhaps before its wait started
  bool waitingModal_ = false;
  bool labelsFitted_ = false;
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
  // The desktop session is ending: the main form closes as if the player had closed it. False when it
  // chose to stay open.
  bool EndSession();

 private:
  std::vector<std::unique_ptr<TForm>> forms_;
};

extern TApplication* Application;
