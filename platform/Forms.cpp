// Form behaviour shared by every front end: showing, closing, modality, event dispatch, timers.
#include "Forms.h"

#include <algorithm>
#include <iterator>

// Never destroyed: forms still alive at exit would otherwise be torn down among the statics,
// after the front end's own registries are gone. Run and main release them in good time.
TApplication* Application = new TApplication;

std::string IntToStr(int value) { return std::to_string(value); }

int TFont::PixelSize() const {
  const int pixels = Height < 0 ? -Height : Height;
  // A Height of 0 falls back to 12 pixels, so callers never get a zero size; the default Height of
  // -11 gives 11.
  return pixels > 0 ? pixels : 12;
}

void TTimer::SetInterval(unsigned milliseconds) {
  interval_ = milliseconds;
  Update();
}

void TTimer::SetEnabled(bool enabled) {
  enabled_ = enabled;
  Update();
}

// Both setters and Loaded() end here, so the native timer follows whichever of interval, enabled
// flag or handler changed before the call. It is created on first arming, and disarming stops it
// but keeps it for reuse.
void TTimer::Update() {
  if (!Armed()) {
    if (native_) native_->Stop();
    return;
  }
  if (!native_) native_ = backend::CreateNativeTimer(*this);
  native_->Start(interval_);
}

// Timers belong to no window: a modal box does not stop them.
void TTimer::Fire() {
  // Checked again here, so a tick that arrives after the timer was disarmed does not reach the
  // handler.
  if (Armed()) OnTimer(this);
}

bool MouseButtonAt(int index, TMouseButton& button) {
  static constexpr TMouseButton InDomOrder[] = {mbLeft, mbMiddle, mbRight, mbExtra1, mbExtra2};
  if (index < 0 || index >= static_cast<int>(std::size(InDomOrder))) return false;
  button = InDomOrder[index];
  return true;
}

void TFormCanvas::Draw(int x, int y, const TBitmap* bitmap) {
  if (bitmap != nullptr && form_.Native() != nullptr) form_.Native()->Present(*bitmap, x, y);
}

TForm::TForm(std::string className)
    : Canvas(new TFormCanvas(*this)), className_(std::move(className)), canvas_(Canvas) {}

// Components go before the native window they live in.
TForm::~TForm() {
  components_.clear();
  native_.reset();
}

void TForm::SetCaption(const std::string& caption) {
  caption_ = caption;
  if (native_) native_->CaptionChanged();
}

void TForm::Show() {
  // Without a native window only the visible state is recorded; neither fitting nor focus happens
  // here.
  if (!native_) {
    visible_ = true;
    return;
  }
  Appear();
}

void TForm::Appear() {
  if (!labelsFitted_) {
    labelsFitted_ = true;
    FitLabels();
  }
  visible_ = true;
  native_->SetVisible(true);
  GiveKeyboard(ActiveControl());
}

void TForm::GiveKeyboard(TControl* control) {
  if (control == nullptr || !control->Native) return;
  focused_ = control;
  control->Native->TakeFocus();
}

void TForm::DoActivate() {
  // Another form is modal (the player clicked its owner): the keyboard goes back to it, as with
  // any modal dialog, or keys would reach a form that drops them.
  if (TForm* modal = Application->ModalForm(); modal != nullptr && modal != this) {
    if (modal->native_) modal->native_->Activate();
    return;
  }
  if (!visible_) return;
  GiveKeyboard(focused_ != nullptr && focused_->TabStop() ? focused_ : ActiveControl());
}

TControl* TForm::NextTabStop(bool backwards) const {
  std::vector<TControl*> stops;
  for (const auto& component : components_)
    if (auto* control = dynamic_cast<TControl*>(component.get()); control != nullptr && control->TabStop())
      stops.push_back(control);
  if (stops.empty()) return nullptr;
  std::stable_sort(stops.begin(), stops.end(), [](const TControl* a, const TControl* b) { return a->TabOrder < b->TabOrder; });
  const auto at = std::find(stops.begin(), stops.end(), focused_);
  if (at == stops.end()) return stops.front();
  const std::size_t i = static_cast<std::size_t>(at - stops.begin());
  return stops[(backwards ? i + stops.size() - 1 : i + 1) % stops.size()];
}

// Worked example: in a client area 200 wide, a label at Left 10 with Width 100 has a right gap of
// 90. Text 130 wide with a trailing blank of 2 has 128 of ink, so the client width becomes 10 +
// 128 + 90 = 228 while the label itself grows to 130.
void TForm::FitLabels() {
  int width = ClientWidth;
  int height = ClientHeight;
  for (const auto& component : components_) {
    auto* label = dynamic_cast<TLabel*>(component.get());
    if (label == nullptr || !label->Visible || !label->Native) continue;
    const TTextExtent text = label->Native->TextExtent();
    // Gaps are taken from the unchanged ClientWidth and ClientHeight, not the growing locals, so
    // the order of the labels does not affect the result. A label already past the edge counts as
    // gap 0.
    const int rightGap = std::max(0, ClientWidth - (label->Left + label->Width));
    const int bottomGap = std::max(0, ClientHeight - (label->Top + label->Height));
    // The blank after the last character and the leading under the line (past the font's character
    // height) may reach into the gap; the ink may not.
    const int inkWidth = text.Width - text.TrailingBlank;
    const int inkHeight = std::min(text.Height, label->Font.PixelSize());
    width = std::max(width, label->Left + std::max(label->Width, inkWidth) + rightGap);
    height = std::max(height, label->Top + std::max(label->Height, inkHeight) + bottomGap);
    if (text.Width > label->Width || text.Height > label->Height) {
      label->Width = std::max(label->Width, text.Width);
      label->Height = std::max(label->Height, text.Height);
      label->Native->SetBounds(label->Left, label->Top, label->Width, label->Height);
    }
  }
  if (width == ClientWidth && height == ClientHeight) return;
  ClientWidth = width;
  ClientHeight = height;
  native_->SetClientSize(width, height);
}

void TForm::Hide() {
  visible_ = false;
  if (native_) native_->SetVisible(false);
}

int TForm::ShowModal() {
  if (modal_ || !native_) return 0;
  modal_ = true;
  // Must be cleared before Appear(): a Close() made while the form is appearing sets it, and the
  // wait below is then skipped.
  modalEnded_ = false;
  native_->SetModal(true);
  Appear();
  if (!modalEnded_) {
    waitingModal_ = true;
    native_->WaitModal();
    waitingModal_ = false;
  }
  // Modal no longer before it hides, so the window system hands activation back to the owner.
  native_->SetModal(false);
  modal_ = false;
  Hide();
  return 0;
}

bool TForm::CloseQuery() {
  bool canClose = true;
  if (OnCloseQuery) OnCloseQuery(this, canClose);
  return canClose;
}

void TForm::Close() {
  if (TForm* modal = Application->ModalForm(); modal != nullptr && modal != this) {
    modal->Close();
    if (!modal->modalEnded_) return;
  }
  if (!CloseQuery()) return;
  if (modal_) {
    modalEnded_ = true;
    if (waitingModal_) native_->EndModal();
    return;
  }
  Hide();
  if (Application->MainForm == this) Application->Terminate();
}

static bool BlockedByModal(const TForm* form) {
  const TForm* modal = Application->ModalForm();
  return modal != nullptr && modal != form;
}

// No TakeFocus back: the toolkit has already put the keyboard there.
void TForm::DoFocus(TControl& control) {
  if (BlockedByModal(this) || control.Owner != this || !control.TabStop()) return;
  focused_ = &control;
}

void TButton::Click() {
  if (BlockedByModal(Owner)) return;
  if (OnClick) OnClick(this);
}

// The window system asks for a paint of what it shows, modal box or not: the picture must be there.
void TForm::DoPaint() {
  if (OnPaint) OnPaint(this);
}

TControl* TForm::ActiveControl() const {
  TControl* first = nullptr;
  for (const auto& component : components_) {
    auto* control = dynamic_cast<TControl*>(component.get());
    // The strict comparison lets the earlier component win when two share a TabOrder.
    if (control != nullptr && control->TabStop() && (first == nullptr || control->TabOrder < first->TabOrder))
      first = control;
  }
  return first;
}

TButton* TForm::DefaultButton() const {
  for (const auto& component : components_)
    if (auto* button = dynamic_cast<TButton*>(component.get()); button != nullptr && button->Default()) return button;
  return nullptr;
}

bool TForm::DoKeyDown(Word key, TShiftState shift) {
  if (BlockedByModal(this)) return false;
  if (key == VK_RETURN) {
    if (TButton* button = DefaultButton()) {
      button->Click();
      return true;
    }
  }
  if (key == VK_ESCAPE && modal_) {
    Close();
    return true;
  }
  if (key == VK_SPACE) {
    if (auto* button = dynamic_cast<TButton*>(focused_); button != nullptr && button->TabStop()) {
      button->Click();
      return true;
    }
  }
  if (key == VK_TAB && (shift & (ssAlt | ssCtrl)) == 0) {
    if (TControl* next = NextTabStop((shift & ssShift) != 0)) {
      GiveKeyboard(next);
      return true;
    }
  }
  if (OnKeyDown) OnKeyDown(this, key, shift);
  return false;
}

void TForm::DoMouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  if (BlockedByModal(this) || !OnMouseDown) return;
  OnMouseDown(this, button, shift, x, y);
}

void TApplication::Initialize() { backend::Initialize(); }

void TApplication::Run() {
  if (MainForm != nullptr) {
    MainForm->Show();
    backend::Run();
  }
  // Forms own native windows and timers, so they are released before the backend shuts down.
  DestroyForms();
  backend::Shutdown();
}

void TApplication::Terminate() { backend::Quit(); }

void TApplication::DestroyForms() {
  while (!forms_.empty()) forms_.pop_back();
  MainForm = nullptr;
}

bool TApplication::EndSession() {
  TForm* main = MainForm;
  if (main == nullptr || !main->Visible()) return true;
  main->Close();
  // Close() returns nothing, so a refusal by OnCloseQuery is recognised by the form still being
  // visible.
  return !main->Visible();
}

bool TApplication::EndSessionAskedOf(const TForm& form) { return &form != MainForm || EndSession(); }

TForm* TApplication::OwnerOf(const TForm& form) const {
  return MainForm != nullptr && MainForm != &form ? MainForm : nullptr;
}

bool TApplication::DoKeyDown(Word key, TShiftState shift) {
  TForm* form = ModalForm();
  if (form == nullptr) form = MainForm;
  return form != nullptr && form->DoKeyDown(key, shift);
}

TForm* TApplication::ModalForm() const {
  for (const auto& form : forms_)
    if (form->Modal()) return form.get();
  return nullptr;
}
