// Labels, buttons and images as child controls placed in a form's client coordinates.
#include "Controls.h"

#include <algorithm>
#include <vector>

#include <commctrl.h>  // after windows.h, which Controls.h brings in

namespace win32 {

ControlWindow::ControlWindow(FormWindow& owner, TControl& control, int id)
    : owner_(owner), control_(control), id_(id) {
  owner_.AddControl(this);
  if (owner_.HasWindow()) Create();
}

// Made with the form's own window. A hidden control never shows, so it gets no window at all.
void ControlWindow::Create() {
  if (hwnd_ != nullptr || !control_.Visible) return;
  // The version 6 controls the manifest asks for, loaded only once a form with controls shows: the
  // .exe does not import COMCTL32, so the game's start does not pay for mapping and starting it.
  static const bool commonControls = [] {
    HMODULE comctl32 = LoadLibraryW(L"comctl32.dll");
    using InitFn = BOOL(WINAPI*)(const INITCOMMONCONTROLSEX*);
    const auto init = comctl32 == nullptr ? nullptr
                                          : reinterpret_cast<InitFn>(reinterpret_cast<void*>(
                                                GetProcAddress(comctl32, "InitCommonControlsEx")));
    INITCOMMONCONTROLSEX controls{};
    controls.dwSize = sizeof controls;
    controls.dwICC = ICC_STANDARD_CLASSES;
    return init != nullptr && init(&controls) != FALSE;
  }();
  (void)commonControls;
  const wchar_t* cls = L"STATIC";
  DWORD style = WS_CHILD | WS_VISIBLE;
  if (dynamic_cast<TButton*>(&control_) != nullptr) {
    cls = L"BUTTON";
    style |= WS_TABSTOP | (IsDefaultButton() ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
  } else if (dynamic_cast<TImage*>(&control_) != nullptr) {
    style |= SS_OWNERDRAW;  // drawn from the picture the description names, mask included
  } else {
    style |= SS_LEFTNOWORDWRAP | SS_NOPREFIX;
  }
  hwnd_ = CreateWindowExW(0, cls, ToUtf16(control_.Caption).c_str(), style, 0, 0, 0, 0, owner_.Handle(),
                          reinterpret_cast<HMENU>(static_cast<INT_PTR>(id_)), GetModuleHandleW(nullptr),
                          nullptr);
  if (hwnd_ == nullptr)
    throw BackendError("cannot make control " + control_.Name + " (error " + std::to_string(GetLastError()) + ")");
  if (dynamic_cast<TButton*>(&control_) != nullptr) {
    SetWindowLongPtrW(hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    buttonProcedure_ = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(hwnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ControlWindow::ButtonProcedure)));
  }
  Layout();
}

// A click focuses a button inside the system's own button procedure: the form must hear of it, or Space
// and Tab would start from the button it last focused itself.
LRESULT CALLBACK ControlWindow::ButtonProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* self = reinterpret_cast<ControlWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  const LRESULT result = CallWindowProcW(self->buttonProcedure_, hwnd, message, wParam, lParam);
  if (message == WM_SETFOCUS && self->control_.Owner != nullptr) self->control_.Owner->DoFocus(self->control_);
  return result;
}

ControlWindow::~ControlWindow() {
  owner_.RemoveControl(this);
  if (IsWindow(hwnd_)) DestroyWindow(hwnd_);
  if (font_ != nullptr) DeleteObject(font_);
}

// Only a visible button can be pressed by Enter; the main window's hidden one must not be.
bool ControlWindow::IsDefaultButton() const {
  const auto* button = dynamic_cast<const TButton*>(&control_);
  return button != nullptr && button->Default();
}

void ControlWindow::Layout() {
  if (hwnd_ == nullptr) return;
  HFONT old = font_;
  font_ = MakeFont(control_.Font, owner_.LayoutDpi(), control_.Caption);
  SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(font_), TRUE);
  if (old != nullptr) DeleteObject(old);

  SetWindowPos(hwnd_, nullptr, owner_.ToDevice(control_.Left), owner_.ToDevice(control_.Top),
               owner_.ToDevice(control_.Width), owner_.ToDevice(control_.Height), SWP_NOZORDER | SWP_NOACTIVATE);
}

void ControlWindow::TakeFocus() {
  if (HWND hwnd = Handle()) SetFocus(hwnd);
}

// Measured in the font of the DPI the form is laid out at, and given back in the form's own pixels,
// rounded up so the text never comes out short.
TTextExtent ControlWindow::TextExtent() const {
  if (Handle() == nullptr || control_.Caption.empty()) return {};
  int trailing = 0;
  const SIZE size = TextSize(&trailing);
  const int dpi = owner_.LayoutDpi();
  const auto up = [dpi](long device) { return static_cast<int>((device * BaseDpi + dpi - 1) / dpi); };
  return {up(size.cx), up(size.cy), up(size.cx) - up(size.cx - trailing)};
}

void ControlWindow::SetBounds(int, int, int, int) { Layout(); }

SIZE ControlWindow::TextSize(int* trailing) const {
  const std::wstring text = ToUtf16(control_.Caption);
  SIZE size{0, 0};
  HDC dc = GetDC(hwnd_);
  HGDIOBJ previous = SelectObject(dc, font_);
  GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
  // The blank the last character leaves after its ink.
  ABC abc{};
  if (trailing != nullptr)
    *trailing = !text.empty() && GetCharABCWidthsW(dc, text.back(), text.back(), &abc) ? std::max(0, static_cast<int>(abc.abcC)) : 0;
  SelectObject(dc, previous);
  ReleaseDC(hwnd_, dc);
  return size;
}

LRESULT ControlWindow::LabelColors(HDC dc, HBRUSH background) {
  SetTextColor(dc, ToColorRef(control_.Font.Color));
  SetBkColor(dc, owner_.Background());
  return reinterpret_cast<LRESULT>(background);
}

void ControlWindow::DrawPicture(HDC dc, const RECT& area) {
  const COLORREF back = owner_.Background();
  HBRUSH brush = CreateSolidBrush(back);
  FillRect(dc, &area, brush);
  DeleteObject(brush);
  const auto* image = dynamic_cast<const TImage*>(&control_);
  if (image == nullptr || image->Picture.Width <= 0 || image->Picture.Height <= 0) return;

  const Picture& p = image->Picture;
  const Pixel under = ColorToPixel(static_cast<TColor>(back));
  std::vector<Pixel> composed(p.Pixels.size());
  for (std::size_t i = 0; i < p.Pixels.size(); ++i) {
    const Pixel src = p.Pixels[i];
    const unsigned a = src >> 24;
    Pixel out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
      const unsigned s = (src >> shift) & 0xFF;
      const unsigned d = (under >> shift) & 0xFF;
      out |= ((s * a + d * (255 - a) + 127) / 255) << shift;
    }
    composed[i] = out;
  }
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = p.Width;
  info.bmiHeader.biHeight = -p.Height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  SetStretchBltMode(dc, COLORONCOLOR);
  StretchDIBits(dc, area.left, area.top, owner_.ToDevice(p.Width), owner_.ToDevice(p.Height), 0, 0, p.Width,
                p.Height, composed.data(), &info, DIB_RGB_COLORS, SRCCOPY);
}

}  // namespace win32

std::unique_ptr<NativeControl> backend::CreateNativeControl(TForm& form, TControl& control) {
  auto* window = static_cast<win32::FormWindow*>(form.Native());
  return std::make_unique<win32::ControlWindow>(*window, control, window->NextControlId());
}
