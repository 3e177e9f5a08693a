// Buttons, labels and images as child widgets placed at their description's client coordinates.
#include <algorithm>

#include <QLabel>
#include <QPushButton>

#include "Controls.h"
#include "Front.h"
#include "Look.h"

namespace {

QWidget* MakeButton(TButton& button, QWidget* parent) {
  auto* b = new QPushButton(QString::fromStdString(button.Caption), parent);
  QObject::connect(b, &QPushButton::clicked, b, [&button] { button.Click(); });
  if (button.Visible && button.TabOrder == 0) b->setDefault(true);
  return b;
}

// Grows to its text when first shown, so a wider fallback font does not cut the text off.
// Measuring waits until then: the first font lookup is slow, and the About box is made at start-up.
class FittingLabel : public QLabel {
 public:
  using QLabel::QLabel;

 protected:
  void showEvent(QShowEvent* event) override {
    if (!fitted_) {
      fitted_ = true;
      resize(std::max(width(), sizeHint().width()), height());
    }
    QLabel::showEvent(event);
  }

 private:
  bool fitted_ = false;
};

QWidget* MakeLabel(const TLabel& label, QWidget* parent) {
  auto* l = new FittingLabel(QString::fromStdString(label.Caption), parent);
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

QWidget* qtfront::Widget(const TControl& control) {
  const auto* native = dynamic_cast<const qtfront::Control*>(control.Native.get());
  return native ? native->Widget() : nullptr;
}

std::unique_ptr<NativeControl> backend::CreateNativeControl(TForm& form, TControl& control) {
  QWidget* parent = qtfront::Widget(form);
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
  widget->setVisible(control.Visible);
  return std::make_unique<qtfront::Control>(widget);
}
