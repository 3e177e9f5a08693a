// A form as a Win32 top-level window, and its child controls.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Look.h"

namespace win32 {

class ControlWindow;

class FormWindow : public NativeWindow {
 public:
  explicit FormWindow(TForm& form);
  ~FormWindow() override;

  void CaptionChanged() override;
  void Present(const TBitmap& bitmap, int x, int y) override;
  void SetVisible(bool visible) override;
  void RunModal() override;
  void EndModal() override;

  // The window, made now if the form has not been shown yet (it is made when first shown).
  HWND Handle() const {
    const_cast<FormWindow*>(this)->Realize();
    return hwnd_;
  }
  bool HasWindow() const { return hwnd_ != nullptr; }
  TForm& Form() { return form_; }
  // The DPI the form's lengths and fonts are scaled to: the monitor's, or for a form that
  // paints its own picture the whole multiple of 96 at or below it, so its pixels stay square.
  int LayoutDpi() const;
  int ToDevice(int length) const { return MulDiv(length, LayoutDpi(), BaseDpi); }
  int FromDevice(int length) const { return length * BaseDpi / LayoutDpi(); }
  COLORREF Background() const { return ToColorRef(form_.Color); }
  void AddControl(ControlWindow* control);
  void RemoveControl(ControlWindow* control);
  int NextControlId() const;
  // Grows the client area so a control at DEVICE (a label that fitted its text) lies inside it,
  // with the gap the description left between DESCRIBED (client units) and the edge it passes.
  void MakeRoomFor(const RECT& device, const RECT& described);

  static void RegisterWindowClass();
  static void UnregisterWindowClass();

 private:
  static LRESULT CALLBACK Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
  void Realize();
  void Layout();
  void Resize();
  void Centre();
  SIZE FixedFrameSize() const;
  bool ClampToFixedSize(MINMAXINFO* info) const;
  void ClampToFixedSize(WINDOWPOS* pos) const;
  void Paint();
  void MouseDown(TMouseButton button, WPARAM keys, LPARAM lParam);
  ControlWindow* DefaultButton() const;
  ControlWindow* ControlById(int id) const;

  TForm& form_;
  HWND hwnd_ = nullptr;
  HBRUSH background_ = nullptr;
  int dpi_ = BaseDpi;
  int clientWidth_ = 0;  // device pixels: the described size, or more for a label that needs it
  int clientHeight_ = 0;
  bool pixelScaled_ = false;
  HDC paintDc_ = nullptr;
  bool inModal_ = false;
  bool modalDone_ = false;
  std::vector<ControlWindow*> controls_;
  std::string shownCaption_;
  std::vector<Pixel> device_;  // the frame enlarged for a scaled monitor
};

}  // namespace win32
