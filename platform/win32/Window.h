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
  void SetClientSize(int width, int height) override;
  void SetModal(bool modal) override;
  void WaitModal() override;
  void EndModal() override;
  // Windows hands a disabled owner's activation to its enabled popup itself.
  void Activate() override {}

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

  static void RegisterWindowClass();
  static void UnregisterWindowClass();

 private:
  static LRESULT CALLBACK Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
  void Realize();
  void Layout();
  void Resize();
  void Centre();
  void CentreOuter(int outerWidth, int outerHeight, int dx, int dy);
  void CentreManagedFrame(int left, int top);
  void WatchPlacing();
  SIZE FixedFrameSize() const;
  bool ClampToFixedSize(MINMAXINFO* info) const;
  void ClampToFixedSize(WINDOWPOS* pos) const;
  bool IsFullScreenCorner(int x, int y) const;
  void Paint();
  void MouseDown(UINT message, WPARAM wParam, LPARAM lParam);
  ControlWindow* ControlById(int id) const;

  TForm& form_;
  HWND hwnd_ = nullptr;
  HBRUSH background_ = nullptr;
  int dpi_ = BaseDpi;
  int clientWidth_ = 0;  // device pixels
  int clientHeight_ = 0;
  HDC paintDc_ = nullptr;
  bool modalDone_ = false;
  HWND disabledOwner_ = nullptr;  // the owner made to wait while this form is modal
  bool placing_ = false;  // shown centred, and not yet moved from outside or given a key
  POINT placedClient_{};  // where the client area was put on the screen
  std::vector<ControlWindow*> controls_;
  std::string shownCaption_;
  std::vector<Pixel> device_;  // the frame enlarged for a scaled monitor
};

// Sends a message on as the program's loops do, with keys pressed on a control given to its form.
void Dispatch(MSG& msg);

}  // namespace win32
