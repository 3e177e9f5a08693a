// Buttons, labels and images as child widgets placed at their description's client coordinates.
#include <algorithm>

#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>

#include "Controls.h"
#include "Front.h"
#include "Look.h"

namespace {

QWidget* MakeButton(TButton& button, QWidget* parent) {
  auto* b = new QPushButton(QString::fromStdString(button.Caption), parent);
  QObject::connect(b, &QPushButton::clicked, b, [&button] { button.Click(); });
  if (button.Default()) b->setDefault(true);
  return b;
}

// Grows to its text when first shown, so a wider or taller fallback font does not cut the text
// off; a fixed-size box it would pass the edge of grows with it, keeping the gap the description
// left there. Measuring waits until then: the first font lookup is slow, and the About box is
// made at start-up.
class FittingLabel : public QLabel {
 public:
  FittingLabel(const QString& text, QWidget* parent) : QLabel(text, parent), box_(parent->size()) {}

 protected:
  void showEvent(QShowEvent* event) override {
    if (!fitted_) {
      fitted_ = true;
      Fit();
    }
    QLabel::showEvent(event);
  }

 private:
  void Fit() {
    const QFontMetrics metrics(font());
    const QRect described = geometry();
    resize(std::max(width(), metrics.horizontalAdvance(text())), std::max(height(), metrics.height()));
    QWidget* box = parentWidget();
    if (!box) return;
    QSize room = box->size();
    if (x() + width() > room.width())
      room.setWidth(x() + width() + std::max(0, box_.width() - described.x() - described.width()));
    if (y() + height() > room.height())
      room.setHeight(y() + height() + std::max(0, box_.height() - described.y() - described.height()));
    if (room == box->size()) return;
    if (box->minimumSize() == box->maximumSize())
      box->setFixedSize(room);
    else
      box->resize(room);
  }

  QSize box_;  // the client size the description gives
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
