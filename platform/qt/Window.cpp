// Form windows: flags and size from the description, events into TForm, Present, modal display.
#include "Window.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEngine>
#include <QPainter>
#include <QScreen>
#include <QWindow>

#include <algorithm>
#include <iterator>
#include <cstring>

#include "Front.h"
#include "Keys.h"
#include "Look.h"
#include "Placement.h"
#include "Scaling.h"
#include "TitleBar.h"
#include "WaylandShell.h"
#include "X11Hints.h"

namespace qtfront {

// The whole frame enlarged `scale` times into `device`, for a paint that cannot go onto the surface.
static void EnlargeInto(const QImage& frame, int scale, QImage& device) {
  if (device.size() != frame.size() * scale) {
    device = QImage(frame.size() * scale, QImage::Format_RGB32);
    device.setDevicePixelRatio(scale);
  }
  Enlarge(reinterpret_cast<const Pixel*>(frame.constBits()), static_cast<int>(frame.bytesPerLine() / sizeof(Pixel)),
          0, 0, frame.width(), frame.height(), scale, reinterpret_cast<Pixel*>(device.bits()),
          static_cast<int>(device.bytesPerLine() / sizeof(Pixel)));
}

// Enlarges the frame `scale` times straight into the window's surface when that is what the painter
// paints on, unmoved: one pass over the device pixels, where Qt's painter would send every pixel
// through its scaling code at any ratio but 1 and 2. False when it cannot (a grab into a pixmap,
// another format, a window inside our own title bar), and nothing is drawn.
static bool EnlargeOntoSurface(QPainter& painter, const QImage& frame, int scale) {
  QPaintEngine* engine = painter.paintEngine();
  QPaintDevice* target = engine != nullptr ? engine->paintDevice() : nullptr;
  if (target == nullptr || target->devType() != QInternal::Image) return false;
  auto* surface = static_cast<QImage*>(target);
  if (surface->format() != QImage::Format_RGB32 && surface->format() != QImage::Format_ARGB32_Premultiplied)
    return false;
  const QTransform t = painter.deviceTransform();
  if (t.type() > QTransform::TxScale || t.dx() != 0 || t.dy() != 0 || t.m11() != scale || t.m22() != scale ||
      surface->width() < frame.width() * scale || surface->height() < frame.height() * scale)
    return false;
  Enlarge(reinterpret_cast<const Pixel*>(frame.constBits()), static_cast<int>(frame.bytesPerLine() / sizeof(Pixel)),
          0, 0, frame.width(), frame.height(), scale, reinterpret_cast<Pixel*>(surface->bits()),
          static_cast<int>(surface->bytesPerLine() / sizeof(Pixel)));
  return true;
}

static QWidget* OwnerFor(const TForm& form) {
  const TForm* owner = Application->OwnerOf(form);
  return owner != nullptr ? Widget(*owner) : nullptr;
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
  // The frame covers every pixel, so Qt need not fill the background under it at each paint.
  if (form.IsPicture()) setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::StrongFocus);
  DecorateWhereNeeded(this);
  HintOwnedWindow(this);
}

// An owned form's window belongs to its form, not to this one: let it go before Qt deletes children.
FormWindow::~FormWindow() {
  for (FormWindow* owned : findChildren<FormWindow*>(Qt::FindDirectChildrenOnly)) owned->setParent(nullptr);
}

// The title goes out at once, before the frame the key draws next, so both reach the screen
// together: where the toolkit draws the title bar itself, a later title would wait for the next frame.
void FormWindow::CaptionChanged() {
  if (form_.Caption() == shownCaption_ && !windowTitle().isNull()) return;
  shownCaption_ = form_.Caption();
  setWindowTitle(QString::fromStdString(shownCaption_));
}

int FormWindow::DeviceScale() const { return WholeScale(devicePixelRatio()); }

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
  if (!hasFrame_ && !form_.IsPicture()) return;
  QPainter painter(this);
  FillBeyondFrame(painter);
  const int scale = DeviceScale();
  if (scale >= 1) {
    if (!EnlargeOntoSurface(painter, frame_, scale)) {
      if (scale > 1) EnlargeInto(frame_, scale, device_);
      painter.drawImage(QPoint(0, 0), scale == 1 ? frame_ : device_);  // at the screen's own pixel ratio
    }
  } else {
    DrawFrame(painter, QRect(QPoint(0, 0), frame_.size()), frame_);
  }
}

// A window manager may force a fixed-size window larger (a tiling one, a resize from outside): the
// frame stays at the top-left and the spare area shows the form's colour, not whatever was there.
void FormWindow::FillBeyondFrame(QPainter& painter) const {
  const QRegion spare = QRegion(rect()) - QRect(QPoint(0, 0), frame_.size());
  for (const QRect& r : spare) painter.fillRect(r, palette().window());
}

void FormWindow::SetVisible(bool visible) {
  if (!visible) {
    TellModal(window(), false);
    hide();
    if (!modal_) setWindowModality(Qt::NonModal);  // Qt takes a change of modality only while hidden
    return;
  }
  // On Wayland the compositor places windows; a program cannot.
  const bool placedByCompositor = QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
  if (!isVisible() && form_.Position == poScreenCenter && !placedByCompositor) CentreOnScreen();
  // The controls the player will see are made now, with the window, not at start-up.
  for (const auto& component : form_.Components())
    if (auto* control = dynamic_cast<const TControl*>(component.get()); control != nullptr && control->Visible)
      Widget(*control);
  show();
  // The top-level may be our title bar's window, which the show above has just shown.
  if (modal_) TellModal(window(), true);
  raise();
  activateWindow();
}

void FormWindow::SetClientSize(int width, int height) {
  if (minimumSize() == maximumSize())
    setFixedSize(width, height);
  else
    resize(width, height);
}

static TRect WorkArea() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return {};
  const QRect work = screen->availableGeometry();
  return {work.left(), work.top(), work.left() + work.width(), work.top() + work.height()};
}

void FormWindow::CentreOnScreen() {
  const TRect work = WorkArea();
  if (work.Width() <= 0) return;
  // The client area is all we know before the window manager adds its frame; the frame is
  // centred once it is known (CentreFrameOnceKnown).
  const TPoint at = CentredOrigin(work, width(), height());
  setGeometry(at.X, at.Y, width(), height());
  centreFrame_ = true;
}

// The window manager reports its frame (on X11 _NET_FRAME_EXTENTS) after it has taken the
// window on, and moves the window into it; from then on the whole frame can be centred.
void FormWindow::CentreFrameOnceKnown() {
  QRect frame = frameGeometry();
  // Where the window manager reports the frame late (fluxbox, icewm), the native window learns it
  // at once, but the widget's copy only at a move, which may never come. Only a reported frame is
  // taken from the native window: where none is (i3), its guess is not the frame on the screen.
  const bool late = frameReported_ && frame == geometry() && windowHandle() && windowHandle()->isExposed();
  if (late) frame = windowHandle()->frameGeometry();
  if (frame == geometry()) return;  // no frame yet, or none at all
  centreFrame_ = false;
  const TRect work = WorkArea();
  if (work.Width() <= 0) return;
  const TPoint at = CentredOrigin(work, frame.width(), frame.height());
  if (QPoint(at.X, at.Y) == frame.topLeft()) return;
  if (late)
    windowHandle()->setFramePosition(QPoint(at.X, at.Y));
  else
    move(at.X, at.Y);  // a top-level's pos is its frame's
}

// Some window managers (fluxbox, icewm) report the frame only after the last event that would
// bring the window here: the report itself brings it. Shown again, the window may still have the
// frame reported at its last showing, for which no report may come: that is asked for once.
void FormWindow::WatchForFrame() {
  if (watchingFrame_) {
    frameReported_ = FrameReported(this);
    return;
  }
  watchingFrame_ = true;
  WatchFrameReports(this, [this] {
    if (!centreFrame_) return;
    frameReported_ = true;
    CentreFrameOnceKnown();
  });
}

bool FormWindow::event(QEvent* event) {
  // The frame is known by the first paint after the window manager maps the window, or at the
  // latest when it activates it; a report that came before the window was exposed is used then.
  if (centreFrame_ && (event->type() == QEvent::Move || event->type() == QEvent::Paint ||
                       event->type() == QEvent::WindowActivate))
    CentreFrameOnceKnown();
  if (event->type() == QEvent::Hide) centreFrame_ = frameReported_ = false;
  if (event->type() == QEvent::Show && centreFrame_) WatchForFrame();
  return QWidget::event(event);
}

// A fixed-size window is never maximised or full-screen, even where the title bar offers it anyway
// (Qt's own title bar on Wayland always draws a maximise button).
void FormWindow::changeEvent(QEvent* event) {
  constexpr Qt::WindowStates grown = Qt::WindowMaximized | Qt::WindowFullScreen;
  if (event->type() == QEvent::WindowStateChange && form_.BorderStyle != bsSizeable && (windowState() & grown))
    setWindowState(windowState() & ~grown);
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) form_.DoActivate();
  QWidget::changeEvent(event);
}

void FormWindow::SetModal(bool modal) {
  modal_ = modal;
  if (modal) setWindowModality(Qt::ApplicationModal);  // before it shows, as Qt wants
}

void FormWindow::WaitModal() {
  QEventLoop loop;
  modalLoop_ = &loop;
  loop.exec(QEventLoop::DialogExec);
  modalLoop_ = nullptr;
}

// Once the activation of the owner has run its course: Qt asks for the owner itself while it takes it
// in, and on Wayland each request goes to the compositor (xdg_activation_v1) in turn, the last one
// winning. A compositor without xdg_activation_v1 (weston 10) leaves the owner active.
void FormWindow::Activate() {
  QMetaObject::invokeMethod(
      this,
      [this] {
        if (!isVisible()) return;
        window()->raise();
        window()->activateWindow();
      },
      Qt::QueuedConnection);
}

void FormWindow::EndModal() {
  if (modalLoop_) modalLoop_->exit();
}

// Keys pressed on a control go to the form, whose rules decide what Return, Escape, Space, Tab and the
// rest do; the button never sees them, so it cannot press itself or pass the focus on a second time.
bool FormWindow::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress || watched == this) return QWidget::eventFilter(watched, event);
  keyPressEvent(static_cast<QKeyEvent*>(event));
  return true;
}

void FormWindow::keyPressEvent(QKeyEvent* event) {
  form_.DoKeyDown(ToVirtualKey(event->key(), event->modifiers()),
                  ToShiftState(event->modifiers(), QGuiApplication::mouseButtons()));
}

void FormWindow::mousePressEvent(QMouseEvent* event) {
  static constexpr Qt::MouseButton InDomOrder[] = {Qt::LeftButton, Qt::MiddleButton, Qt::RightButton,
                                                   Qt::BackButton, Qt::ForwardButton};
  const auto at = std::find(std::begin(InDomOrder), std::end(InDomOrder), event->button());
  TMouseButton button;
  if (!MouseButtonAt(static_cast<int>(at - std::begin(InDomOrder)), button)) return;
  const QPoint where = event->position().toPoint();
  form_.DoMouseDown(button, ToShiftState(event->modifiers(), event->buttons()), where.x(), where.y());
}

void FormWindow::closeEvent(QCloseEvent* event) {
  // TForm::Close asks OnCloseQuery and then hides the form or ends its modal display itself.
  form_.Close();
  event->setAccepted(!isVisible());
}

QWidget* Widget(const TForm& form) { return dynamic_cast<FormWindow*>(form.Native()); }

QImage LastFrame(const TForm& form) {
  const auto* window = dynamic_cast<const FormWindow*>(form.Native());
  return window ? window->Frame() : QImage();
}

}  // namespace qtfront

std::unique_ptr<NativeWindow> backend::CreateNativeWindow(TForm& form) {
  return std::make_unique<qtfront::FormWindow>(form);
}
