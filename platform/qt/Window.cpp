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

static Qt::WindowFlags FlagsFor(const TForm& form) {
  if (form.BorderStyle == bsNone) return Qt::Window | Qt::FramelessWindowHint;
  Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
  if (form.BorderStyle == bsDialog) flags |= Qt::Dialog;
  if (form.BorderIcons & biSystemMenu) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
  if ((form.BorderIcons & biMinimize) && form.BorderStyle != bsDialog) flags |= Qt::WindowMinimizeButtonHint;
  if ((form.BorderIcons & biMaximize) && form.BorderStyle == bsSizeable) flags |= Qt::WindowMaximizeButtonHint;
  return flags;
}

FormWindow::FormWindow(TForm& form)
    : QWidget(nullptr, FlagsFor(form)),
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

FormWindow::~FormWindow() = default;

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
  if (!isVisible() && form_.Position == poScreenCenter) CentreOnScreen();
  show();
  raise();
  activateWindow();
}

void FormWindow::CentreOnScreen() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return;
  // The client area is what we know before the window manager adds its frame.
  QRect r(QPoint(0, 0), size());
  r.moveCenter(screen->availableGeometry().center());
  setGeometry(r);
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
  form_.DoKeyDown(ToVirtualKey(event->key(), event->modifiers()),
                  ToShiftState(event->modifiers(), QGuiApplication::mouseButtons()));
}

void FormWindow::mousePressEvent(QMouseEvent* event) {
  TMouseButton button;
  switch (event->button()) {
    case Qt::LeftButton: button = mbLeft; break;
    case Qt::RightButton: button = mbRight; break;
    case Qt::MiddleButton: button = mbMiddle; break;
    default: return;  // the game knows only three buttons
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
