// A button, label or image of a form as a child widget of the form's window.
#pragma once

#include <QPointer>
#include <QWidget>

#include "Forms.h"

namespace qtfront {

// The widget is made when first needed (the form shows, or the core measures or focuses it), so a
// control never seen, as the main window's hidden button, costs no widget at start-up.
class Control : public NativeControl {
 public:
  Control(TForm& form, TControl& control) : form_(form), control_(control) {}
  ~Control() override { delete widget_.data(); }
  QWidget* Widget() const;

  void TakeFocus() override;
  TTextExtent TextExtent() const override;
  void SetBounds(int left, int top, int width, int height) override;

 private:
  TForm& form_;
  TControl& control_;
  mutable bool made_ = false;
  mutable QPointer<QWidget> widget_;  // the form window owns it too, and may go first at shutdown
};

}  // namespace qtfront
