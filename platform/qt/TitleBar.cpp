// The program's own title bar on Wayland compositors without server-side title bars, and the window around it.
#include "TitleBar.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include <wayland-client.h>

#include "WaylandShell.h"

#include <cstdint>
#include <cstring>

namespace qtfront {
namespace {

// Asked on a short connection of our own: Qt keeps what its connection learnt to itself (in headers
// Debian does not ship), so the compositor is asked again whether it offers server-side title bars.
bool AskCompositor() {
  wl_display* display = wl_display_connect(nullptr);
  if (display == nullptr) return true;  // then Qt cannot speak Wayland either; leave the title bar to it
  bool offered = false;
  bool decorates = true;
  if (wl_registry* registry = wl_display_get_registry(display)) {
    static const wl_registry_listener listener = {
        [](void* data, wl_registry*, std::uint32_t, const char* name, std::uint32_t) {
          if (std::strcmp(name, "zxdg_decoration_manager_v1") == 0) *static_cast<bool*>(data) = true;
        },
        [](void*, wl_registry*, std::uint32_t) {}};
    wl_registry_add_listener(registry, &listener, &offered);
    if (wl_display_roundtrip(display) >= 0) decorates = offered;
    wl_registry_destroy(registry);
  }
  wl_display_disconnect(display);
  return decorates;
}

constexpr int BarHeight = 28;
constexpr int ButtonWidth = 28;
constexpr int IconSize = 16;

// Icon, caption, minimise and close; dragging the rest of it moves the window.
class TitleBar : public QWidget {
 public:
  explicit TitleBar(QWidget* window) : QWidget(window) {
    setFocusPolicy(Qt::NoFocus);
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    WatchPresses();
  }

  void SetCaption(const QString& caption) {
    if (caption_ == caption) return;
    caption_ = caption;
    // Now, not at the next paint: the caption must be on screen with the frame the key draws next.
    if (isVisible()) repaint();
  }
  void SetIcon(const QIcon& icon) {
    icon_ = icon;
    update();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    const bool active = window()->isActiveWindow();
    p.fillRect(rect(), active ? QColor(0xd8, 0xd8, 0xd8) : QColor(0xef, 0xef, 0xef));
    p.setPen(QColor(0xb8, 0xb8, 0xb8));
    p.drawLine(0, height() - 1, width(), height() - 1);
    if (!icon_.isNull())
      icon_.paint(&p, QRect(6, (height() - IconSize) / 2, IconSize, IconSize));
    const QColor ink = active ? QColor(0x2e, 0x34, 0x36) : QColor(0x92, 0x95, 0x95);
    QFont font = p.font();
    font.setBold(true);
    p.setFont(font);
    p.setPen(ink);
    const QRect text(6 + IconSize + 6, 0, width() - 2 * (6 + IconSize + 6) - ButtonWidth, height());
    p.drawText(text, Qt::AlignCenter, p.fontMetrics().elidedText(caption_, Qt::ElideRight, text.width()));
    for (Button b : {Minimise, Close}) {
      const QRect r = ButtonRect(b);
      if (b == hovered_) {
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(b == pressed_ ? QColor(0xb0, 0xb0, 0xb0) : QColor(0xc4, 0xc4, 0xc4));
        p.drawEllipse(r.center() + QPointF(0.5, 0.5), 11, 11);
        p.setRenderHint(QPainter::Antialiasing, false);
      }
      p.setPen(QPen(ink, 2));
      const QPoint c = r.center();
      if (b == Minimise) {
        p.drawLine(c.x() - 4, c.y() + 4, c.x() + 4, c.y() + 4);
      } else {
        p.setRenderHint(QPainter::Antialiasing);
        p.drawLine(c.x() - 4, c.y() - 4, c.x() + 4, c.y() + 4);
        p.drawLine(c.x() - 4, c.y() + 4, c.x() + 4, c.y() - 4);
        p.setRenderHint(QPainter::Antialiasing, false);
      }
    }
  }

  void mousePressEvent(QMouseEvent* event) override {
    // The compositor's window menu, as on the title bars it draws itself.
    if (event->button() == Qt::RightButton) ShowWindowMenu(window(), mapTo(window(), event->position().toPoint()));
    if (event->button() != Qt::LeftButton) return;
    pressed_ = At(event->position().toPoint());
    if (pressed_ == None) {
      if (QWindow* w = window()->windowHandle()) w->startSystemMove();
      return;
    }
    update();
  }
  void mouseReleaseEvent(QMouseEvent* event) override {
    const Button pressed = pressed_;
    pressed_ = None;
    update();
    if (event->button() != Qt::LeftButton || pressed == None || At(event->position().toPoint()) != pressed) return;
    if (pressed == Minimise) window()->showMinimized();
    if (pressed == Close) window()->close();
  }
  void mouseMoveEvent(QMouseEvent* event) override { Hover(At(event->position().toPoint())); }
  void leaveEvent(QEvent*) override { Hover(None); }
  void mouseDoubleClickEvent(QMouseEvent*) override {}  // a fixed-size window has nothing to maximise
  bool event(QEvent* event) override {
    if (event->type() == QEvent::WindowActivate || event->type() == QEvent::WindowDeactivate) update();
    return QWidget::event(event);
  }

 private:
  enum Button { None, Minimise, Close };
  QRect ButtonRect(Button b) const {
    const int right = b == Close ? width() : width() - ButtonWidth;
    return QRect(right - ButtonWidth, 0, ButtonWidth, height());
  }
  Button At(QPoint p) const {
    for (Button b : {Minimise, Close})
      if (ButtonRect(b).contains(p)) return b;
    return None;
  }
  void Hover(Button b) {
    if (b == hovered_) return;
    hovered_ = b;
    update();
  }

  QString caption_;
  QIcon icon_;
  Button hovered_ = None;
  Button pressed_ = None;
};

// The frameless window that holds the title bar and, under it, the form's widget. The form's
// widget keeps doing what it does as a window: showing, hiding, its caption, modality and
// closing reach this window through its events.
class DecoratedWindow : public QWidget {
 public:
  DecoratedWindow(QWidget* form, QWidget* owner)
      : QWidget(owner, (form->windowFlags() & Qt::Dialog) | Qt::Window | Qt::FramelessWindowHint),
        form_(form),
        bar_(new TitleBar(this)) {
    setWindowTitle(form->windowTitle());
    setWindowIcon(form->windowIcon());
    bar_->SetIcon(form->windowIcon());
    bar_->SetCaption(form->windowTitle());
    form->setParent(this, Qt::Widget);
    form->move(0, BarHeight);
    FitTo(form->size());
    setFocusProxy(form);
    form->installEventFilter(this);
  }
  // Forms own their widgets: one still here when this window goes is let go, not deleted.
  ~DecoratedWindow() override {
    if (QWidget* form = form_.data()) {
      form_ = nullptr;
      form->removeEventFilter(this);
      form->setParent(nullptr);
    }
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != form_) return false;
    switch (event->type()) {
      case QEvent::ShowToParent:
        setWindowModality(form_->windowModality());
        show();
        raise();
        break;
      case QEvent::HideToParent: hide(); break;
      case QEvent::WindowTitleChange:
        bar_->SetCaption(form_->windowTitle());
        setWindowTitle(form_->windowTitle());
        break;
      case QEvent::WindowIconChange:
        bar_->SetIcon(form_->windowIcon());
        setWindowIcon(form_->windowIcon());
        break;
      case QEvent::Resize: FitTo(form_->size()); break;
      default: break;
    }
    return false;
  }
  bool event(QEvent* event) override {
    // The form's widget went (its form was destroyed): so does its window.
    if (event->type() == QEvent::ChildRemoved && static_cast<QChildEvent*>(event)->child() == form_.data()) {
      form_ = nullptr;
      deleteLater();
    }
    return QWidget::event(event);
  }
  // The compositor's close, or ours: the form decides, as for its own window.
  void closeEvent(QCloseEvent* event) override {
    if (!form_) return;
    if (form_->isHidden()) return;  // already closed
    event->setAccepted(form_->close());
  }
  // A fixed size is never maximised or full-screen, whoever asks.
  void changeEvent(QEvent* event) override {
    constexpr Qt::WindowStates grown = Qt::WindowMaximized | Qt::WindowFullScreen;
    if (event->type() == QEvent::WindowStateChange && (windowState() & grown)) setWindowState(windowState() & ~grown);
    QWidget::changeEvent(event);
  }

 private:
  void FitTo(QSize client) {
    bar_->setGeometry(0, 0, client.width(), BarHeight);
    setFixedSize(client.width(), client.height() + BarHeight);
  }

  QPointer<QWidget> form_;
  TitleBar* bar_;
};

}  // namespace

bool CompositorDrawsTitleBars() {
  static const bool draws = !QGuiApplication::platformName().startsWith(QLatin1String("wayland")) || AskCompositor();
  return draws;
}

void DecorateWhereNeeded(QWidget* form) {
  if (!form->isWindow() || (form->windowFlags() & Qt::FramelessWindowHint)) return;
  if (!qEnvironmentVariableIsEmpty("QT_WAYLAND_DISABLE_WINDOWDECORATION")) return;  // no title bar asked for
  if (CompositorDrawsTitleBars()) return;
  // An owned form's window belongs to its owner's window, which may itself be one of ours.
  QWidget* owner = form->parentWidget() ? form->parentWidget()->window() : nullptr;
  new DecoratedWindow(form, owner);
}

}  // namespace qtfront
