// Buttons, labels and images as child widgets placed at their description's client coordinates.
#include <algorithm>
#include <cmath>

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QLabel>
#include <QPushButton>

#include "Controls.h"
#include "Front.h"
#include "Look.h"

namespace {

// A click gives a button the keyboard inside Qt: the form must hear of it, or Space and Tab would start
// from the button it last focused itself.
class Button : public QPushButton {
 public:
  Button(TButton& button, QWidget* parent)
      : QPushButton(QString::fromStdString(button.Caption), parent), button_(button) {}

 protected:
  void focusInEvent(QFocusEvent* event) override {
    QPushButton::focusInEvent(event);
    if (button_.Owner != nullptr) button_.Owner->DoFocus(button_);
  }

 private:
  TButton& button_;
};

QWidget* MakeButton(TButton& button, QWidget* parent) {
  auto* b = new Button(button, parent);
  QObject::connect(b, &QPushButton::clicked, b, [&button] { button.Click(); });
  if (button.Default()) b->setDefault(true);
  return b;
}

QWidget* MakeLabel(const TLabel& label, QWidget* parent) {
  auto* l = new QLabel(QString::fromStdString(label.Caption), parent);
  l->setTextFormat(Qt::PlainText);
  l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  QPalette palette = l->palette();
  palette.setColor(QPalette::WindowText, qtfront::ResolveColor(label.Font.Color));
  l->setPalette(palette);
  return l;
}

QWidget* MakeImage(const TImage& image, QWidget* parent) {
  auto* l = new QLabel(parent);
  l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  if (const QImage picture = qtfront::ToImage(image.Picture); !picture.isNull())
    l->setPixmap(QPixmap::fromImage(picture));
  return l;
}

}  // namespace

void qtfront::Control::TakeFocus() {
  if (QWidget* widget = Widget()) widget->setFocus(Qt::TabFocusReason);
}

// Measured only when the core asks, as a form first shows: the first font lookup is slow, and the
// About box is made at start-up.
TTextExtent qtfront::Control::TextExtent() const {
  const auto* label = qobject_cast<const QLabel*>(Widget());
  if (label == nullptr || label->text().isEmpty()) return {};
  const QFontMetrics metrics(label->font());
  const QFontMetricsF exact(label->font());
  const QString text = label->text();
  const int width = metrics.horizontalAdvance(text);
  const int ink = static_cast<int>(std::ceil(exact.horizontalAdvance(text) - exact.rightBearing(text.back())));
  return {width, metrics.height(), std::max(0, width - ink)};
}

void qtfront::Control::SetBounds(int left, int top, int width, int height) {
  if (QWidget* widget = Widget()) widget->setGeometry(left, top, width, height);
}

QWidget* qtfront::Widget(const TControl& control) {
  const auto* native = dynamic_cast<const qtfront::Control*>(control.Native.get());
  return native ? native->Widget() : nullptr;
}

QWidget* qtfront::Control::Widget() const {
  if (made_) return widget_.data();
  made_ = true;
  QWidget* parent = qtfront::Widget(form_);
  TControl& control = control_;
  QWidget* widget = nullptr;
  if (auto* button = dynamic_cast<TButton*>(&control))
    widget = MakeButton(*button, parent);
  else if (auto* image = dynamic_cast<TImage*>(&control))
    widget = MakeImage(*image, parent);
  else if (auto* label = dynamic_cast<TLabel*>(&control))
    widget = MakeLabel(*label, parent);
  else
    widget = new QWidget(parent);

  widget->setFont(qtfront::MakeFont(control.Font));
  widget->setGeometry(control.Left, control.Top, control.Width, control.Height);
  // A hidden control must not take the focus, or the form's keys would go to it.
  if (!control.Visible) widget->setFocusPolicy(Qt::NoFocus);
  // Keys pressed on the control are the form's to decide.
  widget->installEventFilter(parent);
  widget->setVisible(control.Visible);
  widget_ = widget;
  return widget;
}

std::unique_ptr<NativeControl> backend::CreateNativeControl(TForm& form, TControl& control) {
  return std::make_unique<qtfront::Control>(form, control);
}
