// NativeControl in the page: buttons, labels and images as elements of their window's client area.
#pragma once

#include <map>

#include "Forms.h"

namespace webfront {

class Window;

class Control : public NativeControl {
 public:
  Control(TForm& form, TControl& control);
  ~Control() override;
  void TakeFocus() override;
  TTextExtent TextExtent() const override;
  void SetBounds(int left, int top, int width, int height) override;
  // Every control in the page by its id, so the page's clicks find their button.
  static std::map<int, Control*>& Controls() {
    static std::map<int, Control*> controls;
    return controls;
  }
  TControl& control_;
  // Its element in the page, once its window is made there.
  void Make();

 private:
  Window* window_;
  int id_;
  bool made_ = false;
};

}  // namespace webfront
