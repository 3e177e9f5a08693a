// A button, label or image of a form as a child widget of the form's window.
#pragma once

#include <QPointer>
#include <QWidget>

#include "Forms.h"

namespace qtfront {

class Control : public NativeControl {
 public:
  explicit Control(QWidget* widget) : widget_(widget) {}
  ~Control() override { delete widget_.data(); }
  QWidget* Widget() const { return widget_.data(); }

  void TakeFocus() override;
  TTextExtent TextExtent() const override;
  void SetBounds(int left, int top, int width, int height) override;

 private:
  QPointer<QWidget> widget_;  // the form window owns it too, and may go first at shutdown
};

}  // namespace qtfront
