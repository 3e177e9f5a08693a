// Form windows: flags and size from the description, events into TForm, Present, modal display.
#include "Window.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>

#include <algorithm>
#include <cstring>

#include "Front.h"
#include "Keys.h"
#include "Look.h"

namespace qtfront {

// Forms after the first belong to the main window, as dialogs do: the window system keeps them
// above it, gives them no taskbar entry of their own, and places them with it.
static QWidget* OwnerFor(const TForm& form) {
  const TForm* main = Application->MainForm;
  return main != nullptr && main != &form ? Widget(*main) : nullptr;
}

static Qt::WindowFlags FlagsFor(const TForm& form, bool owned) {
  if (form.BorderStyle == bsNone) return Qt::Window | Qt::FramelessWindowHint;
  Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
  if (form.BorderStyle == bsDialog || owned) flags |= Qt::Dialog;
  if (form.BorderIcons & biSystemMenu) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
  if ((form.BorderIcons & biMinimize) && form.BorderStyle != bsDialog) flags |= Qt::WindowMinimizeButtonHint;
  if ((form.BorderIcons & biMaximize) && form.BorderStyle == bsSizeable) flags |= Qt::WindowMaximizeButtonHint;
  return flags;
}

FormWindow::FormWindow(TForm& form)
    : QWidget(OwnerFor(form), FlagsFor(form, OwnerFor(form) != nullptr)),
      form_(form),
      frame_(form.ClientWidth, form.ClientHeight, QImage::Format_RGB32) {
  if (form.BorderStyle == bsSizeable)
    resize(form.ClientWidth, form.ClientHeight);
  else
    setFixedSize(form.ClientWidth, form.ClientHeight);

  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, ResolveColor(form.Color));
  palette.setColor(QPalette::WindowText, ResolveColor(form.Font.Color));
  setPalette(palette);
  setAutoFillBackground(true);
  setFont(MakeFont(form.Font));
  if (const QImage icon = ToImage(form.Icon); !icon.isNull()) setWindowIcon(QIcon(QPixmap::fromImage(icon)));

  frame_.fill(ResolveColor(form.Color));
  setFocusPolicy(Qt::StrongFocus);
}

// An owned form's window belongs to its form, not to this one: let it go before Qt deletes children.
FormWindow::~FormWindow() {
  for (FormWindow* owned : findChildren<FormWindow*>(Qt::FindDirectChildrenOnly)) owned->setParent(nullptr);
}

void FormWindow::CaptionChanged() { setWindowTitle(QString::fromStdString(form_.Caption())); }

void FormWindow::Present(const TBitmap& bitmap, int x, int y) {
  const int left = std::max(0, x);
  const int right = std::min(frame_.width(), x + bitmap.Width());
  if (left < right) {
    for (int row = std::max(0, y); row < std::min(frame_.height(), y + bitmap.Height()); ++row)
      std::memcpy(reinterpret_cast<Pixel*>(frame_.scanLine(row)) + left, bitmap.ScanLine(row - y) + (left - x),
                  static_cast<std::size_t>(right - left) * sizeof(Pixel));
  }
  hasFrame_ = true;
  if (inPaint_) return;  // the paint in progress draws the frame when OnPaint returns
  presenting_ = true;
  repaint();
  presenting_ = false;
}

void FormWindow::paintEvent(QPaintEvent*) {
  if (!presenting_ && !inPaint_) {
    inPaint_ = true;
    form_.DoPaint();
    inPaint_ = false;
  }
  if (!hasFrame_) return;
  QPainter painter(this);
  DrawFrame(painter, rect(), frame_);
}

void FormWindow::SetVisible(bool visible) {
  if (!visible) {
    closeAgreed_ = true;
    hide();
    return;
  }
  // On Wayland the compositor places windows; a program cannot.
  const bool placedByCompositor = QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
  if (!isVisible() && form_.Position == poScreenCenter && !placedByCompositor) CentreOnScreen();
  show();
  raise();
  activateWindow();
  FocusFirstControl();
}

void FormWindow::CentreOnScreen() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return;
  // The client area is all we know before the window manager adds its frame; the frame is
  // centred once it is known (CentreFrameOnceKnown).
  QRect r(QPoint(0, 0), size());
  r.moveCenter(screen->availableGeometry().center());
  setGeometry(r);
  centreFrame_ = true;
}

// The window manager reports its frame (on X11 _NET_FRAME_EXTENTS) after it has taken the
// window on, and moves the window into it; from then on the whole frame can be centred.
void FormWindow::CentreFrameOnceKnown() {
  const QRect frame = frameGeometry();
  if (frame == geometry()) return;  // no frame yet, or none at all
  centreFrame_ = false;
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return;
  QRect r(QPoint(0, 0), frame.size());
  r.moveCenter(screen->availableGeometry().center());
  if (r.topLeft() != frame.topLeft()) move(r.topLeft());  // a top-level's pos is its frame's
}

bool FormWindow::event(QEvent* event) {
  // The frame is known by the first paint after the window manager maps the window, or at the
  // latest when it activates it.
  if (centreFrame_ && (event->type() == QEvent::Move || event->type() == QEvent::Paint ||
                       event->type() == QEvent::WindowActivate))
    CentreFrameOnceKnown();
  if (event->type() == QEvent::Hide) centreFrame_ = false;
  return QWidget::event(event);
}

// A fixed-size window is never maximised or full-screen, even where the title bar offers it anyway
// (Qt's own title bar on Wayland always draws a maximise button).
void FormWindow::changeEvent(QEvent* event) {
  constexpr Qt::WindowStates grown = Qt::WindowMaximized | Qt::WindowFullScreen;
  if (event->type() == QEvent::WindowStateChange && form_.BorderStyle != bsSizeable && (windowState() & grown))
    setWindowState(windowState() & ~grown);
  QWidget::changeEvent(event);
}

// The visible control first in tab order gets the keyboard, as in a dialog: Space and Return
// press a button that has it, and the style draws its focus frame. A form without one (the
// main window) keeps the keys itself.
void FormWindow::FocusFirstControl() {
  QWidget* first = nullptr;
  int firstOrder = 0;
  for (const auto& component : form_.Components()) {
    const auto* control = dynamic_cast<const TControl*>(component.get());
    if (!control || !control->Visible || control->TabOrder < 0) continue;
    QWidget* widget = Widget(*control);
    if (!widget || widget->focusPolicy() == Qt::NoFocus) continue;
    if (!first || control->TabOrder < firstOrder) {
      first = widget;
      firstOrder = control->TabOrder;
    }
  }
  if (!first) return;
  // The form itself stays out of the focus chain, or an arrow key would move the focus off ＯＫ.
  setFocusPolicy(Qt::NoFocus);
  first->setFocus(Qt::TabFocusReason);
}

void FormWindow::RunModal() {
  setWindowModality(Qt::ApplicationModal);
  endModal_ = false;
  SetVisible(true);
  if (!endModal_) {
    QEventLoop loop;
    modalLoop_ = &loop;
    loop.exec(QEventLoop::DialogExec);
    modalLoop_ = nullptr;
  }
  hide();
  setWindowModality(Qt::NonModal);
}

void FormWindow::EndModal() {
  endModal_ = true;
  closeAgreed_ = true;
  if (modalLoop_) modalLoop_->exit();
}

// Return presses the default button even when nothing in the window has the focus.
bool FormWindow::PressDefaultButton() {
  for (QPushButton* button : findChildren<QPushButton*>()) {
    if (button->isDefault() && button->isVisible() && button->isEnabled()) {
      button->click();
      return true;
    }
  }
  return false;
}

void FormWindow::keyPressEvent(QKeyEvent* event) {
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && PressDefaultButton()) return;
  if (event->key() == Qt::Key_Escape && form_.Modal()) {  // as in any dialog
    form_.Close();
    return;
  }
  form_.DoKeyDown(ToVirtualKey(event->key(), event->modifiers()),
                  ToShiftState(event->modifiers(), QGuiApplication::mouseButtons()));
}

void FormWindow::mousePressEvent(QMouseEvent* event) {
  TMouseButton button;
  switch (event->button()) {
    case Qt::LeftButton: button = mbLeft; break;
    case Qt::RightButton: button = mbRight; break;
    case Qt::MiddleButton: button = mbMiddle; break;
    case Qt::BackButton: button = mbExtra1; break;
    case Qt::ForwardButton: button = mbExtra2; break;
    default: return;  // Windows knows no more buttons than these five
  }
  const QPoint at = event->position().toPoint();
  form_.DoMouseDown(button, ToShiftState(event->modifiers(), event->buttons()), at.x(), at.y());
}

void FormWindow::closeEvent(QCloseEvent* event) {
  // TForm::Close asks OnCloseQuery and then hides the form or ends its modal display.
  closeAgreed_ = false;
  form_.Close();
  event->setAccepted(closeAgreed_);
}

QWidget* Widget(const TForm& form) { return dynamic_cast<FormWindow*>(form.Native()); }

QImage Screen(const TForm& form) {
  const auto* window = dynamic_cast<const FormWindow*>(form.Native());
  return window ? window->Frame() : QImage();
}

}  // namespace qtfront

std::unique_ptr<NativeWindow> backend::CreateNativeWindow(TForm& form) {
  return std::make_unique<qtfront::FormWindow>(form);
}
