// Form behaviour shared by every front end: showing, closing, modality, event dispatch, timers.
#include "Forms.h"

#include <algorithm>

// Never destroyed: forms still alive at exit would otherwise be torn down among the statics,
// after the front end's own registries are gone. Run and main release them in good time.
TApplication* Application = new TApplication;

std::string IntToStr(int value) { return std::to_string(value); }

void TTimer::SetInterval(unsigned milliseconds) {
  interval_ = milliseconds;
  Update();
}

void TTimer::SetEnabled(bool enabled) {
  enabled_ = enabled;
  Update();
}

void TTimer::Update() {
  if (!Armed()) {
    if (native_) native_->Stop();
    return;
  }
  if (!native_) native_ = backend::CreateNativeTimer(*this);
  native_->Start(interval_);
}

void TTimer::Fire() {
  if (Armed()) OnTimer(this);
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
  visible_ = true;
  if (native_) native_->SetVisible(true);
}

void TForm::Hide() {
  visible_ = false;
  if (native_) native_->SetVisible(false);
}

int TForm::ShowModal() {
  if (modal_ || !native_) return 0;
  modal_ = true;
  visible_ = true;
  native_->RunModal();
  modal_ = false;
  visible_ = false;
  return 0;
}

bool TForm::CloseQuery() {
  bool canClose = true;
  if (OnCloseQuery) OnCloseQuery(this, canClose);
  return canClose;
}

void TForm::Close() {
  if (!CloseQuery()) return;
  if (modal_) {
    native_->EndModal();
    return;
  }
  Hide();
  if (Application->MainForm == this) Application->Terminate();
}

static bool BlockedByModal(const TForm* form) {
  const TForm* modal = Application->ModalForm();
  return modal != nullptr && modal != form;
}

void TForm::DoPaint() {
  if (OnPaint) OnPaint(this);
}

TButton* TForm::DefaultButton() const {
  for (const auto& component : components_)
    if (auto* button = dynamic_cast<TButton*>(component.get()); button != nullptr && button->Default()) return button;
  return nullptr;
}

void TForm::DoKeyDown(Word key, TShiftState shift) {
  if (BlockedByModal(this)) return;
  if (key == VK_RETURN) {
    if (TButton* button = DefaultButton()) {
      button->Click();
      return;
    }
  }
  if (key == VK_ESCAPE && modal_) {
    Close();
    return;
  }
  if (OnKeyDown) OnKeyDown(this, key, shift);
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
  DestroyForms();
  backend::Shutdown();
}

void TApplication::Terminate() { backend::Quit(); }

void TApplication::DestroyForms() {
  while (!forms_.empty()) forms_.pop_back();
  MainForm = nullptr;
}

TForm* TApplication::ModalForm() const {
  for (const auto& form : forms_)
    if (form->Modal()) return form.get();
  return nullptr;
}
