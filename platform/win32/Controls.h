// Labels, buttons and images as Win32 child controls of a form window.
#pragma once

#include "Window.h"

namespace win32 {

class ControlWindow : public NativeControl {
 public:
  ControlWindow(FormWindow& owner, TControl& control, int id);
  ~ControlWindow() override;

  TControl& Control() { return control_; }
  // Made with its form's window; asking for it makes both. A hidden control has none.
  HWND Handle() const {
    if (hwnd_ == nullptr) owner_.Handle();
    return hwnd_;
  }
  int Id() const { return id_; }
  bool IsDefaultButton() const;
  // Makes the control's window once its form has one.
  void Create();
  // Places it and sets its font for the form's DPI, at the size the core gave it.
  void Layout();
  void TakeFocus() override;
  TTextExtent TextExtent() const override;
  void SetBounds(int left, int top, int width, int height) override;
  // WM_CTLCOLORSTATIC for a label: its own text colour on the form's background.
  LRESULT LabelColors(HDC dc, HBRUSH background);
  // WM_DRAWITEM for an image: the picture over the form's colour, scaled to the control.
  void DrawPicture(HDC dc, const RECT& area);

 private:
  // The text's extent in the control's font; TRAILING gets the blank after its last character's ink.
  SIZE TextSize(int* trailing = nullptr) const;
  static LRESULT CALLBACK ButtonProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

  FormWindow& owner_;
  TControl& control_;
  int id_;
  HWND hwnd_ = nullptr;
  HFONT font_ = nullptr;
  WNDPROC buttonProcedure_ = nullptr;  // the system's, which ButtonProcedure passes every message on to
};

}  // namespace win32
