// A form as a top-level window: sizing for the DPI, painting, input, closing and modal display.
#include "Window.h"

#include <algorithm>

#include "Controls.h"
#include "Keys.h"
#include "Placement.h"
#include "Scaling.h"

namespace win32 {
namespace {

const wchar_t* const FormClassName = L"NuberapoForm";
constexpr int FirstControlId = 100;  // clear of IDOK and IDCANCEL
constexpr UINT ReassertSizeMessage = WM_APP + 1;
constexpr UINT CentreFrameMessage = WM_APP + 2;  // wParam, lParam: how far the manager moved the client

struct Styles {
  DWORD style;
  DWORD exStyle;
};

Styles StylesFor(const TForm& form) {
  DWORD style = 0;
  DWORD ex = 0;
  switch (form.BorderStyle) {
    case bsNone: style = WS_POPUP; break;
    case bsSingle: style = WS_OVERLAPPED | WS_CAPTION; break;
    case bsSizeable: style = WS_OVERLAPPED | WS_CAPTION | WS_THICKFRAME; break;
    case bsDialog: style = WS_POPUP | WS_CAPTION; ex = WS_EX_DLGMODALFRAME; break;
  }
  // An owned form is a dialog of its owner's: as a popup it looks the same on Windows, and Wine
  // types it a dialog for the window manager, which then gives it the focus when it shows
  // (openbox focuses no normal window kept off the taskbar).
  if (form.BorderStyle != bsNone && Application->OwnerOf(form) != nullptr) style |= WS_POPUP;
  if (form.BorderStyle != bsNone && (form.BorderIcons & biSystemMenu)) {
    style |= WS_SYSMENU;
    if (form.BorderStyle != bsDialog && (form.BorderIcons & biMinimize)) style |= WS_MINIMIZEBOX;
    if (form.BorderStyle == bsSizeable && (form.BorderIcons & biMaximize)) style |= WS_MAXIMIZEBOX;
  }
  return {style | WS_CLIPCHILDREN, ex};
}

// Looked up at run time: the ...ForDpi variant is Windows 10 1607 and later.
RECT FrameFor(int clientWidth, int clientHeight, const Styles& s, int dpi) {
  using AdjustForDpiFn = BOOL(WINAPI*)(LPRECT, DWORD, BOOL, DWORD, UINT);
  static const auto adjustForDpi = reinterpret_cast<AdjustForDpiFn>(reinterpret_cast<void*>(
      GetProcAddress(GetModuleHandleW(L"user32.dll"), "AdjustWindowRectExForDpi")));
  RECT r{0, 0, clientWidth, clientHeight};
  if (adjustForDpi != nullptr)
    adjustForDpi(&r, s.style, FALSE, s.exStyle, static_cast<UINT>(dpi));
  else
    AdjustWindowRectEx(&r, s.style, FALSE, s.exStyle);
  return r;
}

}  // namespace

void FormWindow::RegisterWindowClass() {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.style = CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = Procedure;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  // The program's icon resource; a build without one gets the stock icon.
  wc.hIcon = LoadIconW(wc.hInstance, L"MAINICON");
  wc.hIconSm = static_cast<HICON>(LoadImageW(wc.hInstance, L"MAINICON", IMAGE_ICON,
                                             GetSystemMetrics(SM_CXSMICON),
                                             GetSystemMetrics(SM_CYSMICON), LR_DEFAULTCOLOR));
  wc.lpszClassName = FormClassName;
  if (RegisterClassExW(&wc) == 0 && GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
    throw BackendError("cannot register the window class (error " + std::to_string(GetLastError()) + ")");
}

void FormWindow::UnregisterWindowClass() {
  UnregisterClassW(FormClassName, GetModuleHandleW(nullptr));
}

static HWND OwnerFor(const TForm& form) {
  TForm* owner = Application->OwnerOf(form);
  auto* window = owner != nullptr ? dynamic_cast<FormWindow*>(owner->Native()) : nullptr;
  return window != nullptr ? window->Handle() : nullptr;
}

static bool IsFormWindow(HWND hwnd) {
  wchar_t name[32];
  return GetClassNameW(hwnd, name, 32) > 0 && wcscmp(name, FormClassName) == 0;
}

void Dispatch(MSG& msg) {
  // Keys pressed on a control go to its form, whose rules decide what Return, Escape, Space, Tab and the
  // rest do; a button that never sees Space go down does not press itself on its release.
  if (msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN) {
    HWND root = GetAncestor(msg.hwnd, GA_ROOT);
    if (root != nullptr && root != msg.hwnd && IsFormWindow(root)) msg.hwnd = root;
  }
  TranslateMessage(&msg);
  DispatchMessageW(&msg);
}

FormWindow::FormWindow(TForm& form) : form_(form) {
  background_ = CreateSolidBrush(ToColorRef(form_.Color));
}

// A form's window and its controls' windows are made when it is first shown: a form that is never
// shown, as the About box often is, costs no windows at start-up.
void FormWindow::Realize() {
  if (hwnd_ != nullptr) return;
  const Styles s = StylesFor(form_);
  shownCaption_ = form_.Caption();
  // The window procedure takes the handle at WM_NCCREATE.
  if (CreateWindowExW(s.exStyle, FormClassName, ToUtf16(shownCaption_).c_str(), s.style, CW_USEDEFAULT,
                      CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, OwnerFor(form_), nullptr, GetModuleHandleW(nullptr),
                      this) == nullptr ||
      hwnd_ == nullptr)
    throw BackendError("cannot open a window (error " + std::to_string(GetLastError()) + ")");
  dpi_ = WindowDpi(hwnd_);
  Layout();
  for (ControlWindow* c : controls_) c->Create();  // each lays itself out, once
}

FormWindow::~FormWindow() {
  if (hwnd_ != nullptr) DestroyWindow(hwnd_);
  DeleteObject(background_);
}

int FormWindow::LayoutDpi() const {
  if (!form_.IsPicture()) return dpi_;
  return PictureScale(static_cast<double>(dpi_) / BaseDpi) * BaseDpi;
}

void FormWindow::AddControl(ControlWindow* control) { controls_.push_back(control); }
void FormWindow::RemoveControl(ControlWindow* control) { std::erase(controls_, control); }
int FormWindow::NextControlId() const { return FirstControlId + static_cast<int>(controls_.size()); }

void FormWindow::Layout() {
  clientWidth_ = ToDevice(form_.ClientWidth);
  clientHeight_ = ToDevice(form_.ClientHeight);
  Resize();
  for (ControlWindow* c : controls_) c->Layout();
}

void FormWindow::Resize() {
  const RECT r = FrameFor(clientWidth_, clientHeight_, StylesFor(form_), dpi_);
  SetWindowPos(hwnd_, nullptr, 0, 0, r.right - r.left, r.bottom - r.top,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void FormWindow::SetClientSize(int width, int height) {
  if (hwnd_ == nullptr) return;  // made at this size when first shown
  clientWidth_ = ToDevice(width);
  clientHeight_ = ToDevice(height);
  Resize();
}

void FormWindow::Centre() {
  RECT w;
  GetWindowRect(hwnd_, &w);
  CentreOuter(w.right - w.left, w.bottom - w.top, 0, 0);
}

// Moves the window so that an outer frame of that size, whose corner lies (dx, dy) before the
// window's, is centred in the work area of the window's monitor.
void FormWindow::CentreOuter(int outerWidth, int outerHeight, int dx, int dy) {
  MONITORINFO mi{};
  mi.cbSize = sizeof mi;
  if (!GetMonitorInfoW(MonitorFromWindow(hwnd_, MONITOR_DEFAULTTOPRIMARY), &mi)) return;
  const RECT& work = mi.rcWork;
  const TPoint at = CentredOrigin({work.left, work.top, work.right, work.bottom}, outerWidth, outerHeight);
  SetWindowPos(hwnd_, nullptr, at.X + dx, at.Y + dy, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// A window manager that takes the place asked of a new window for its frame's (i3, which does not
// keep Wine's static gravity) moves the client down and right by its frame's edges as it maps it.
// Its frame is then known well enough to centre: those edges, and the left one again at the right
// and the bottom. A place asked later is the client's, as usual.
void FormWindow::CentreManagedFrame(int left, int top) {
  const RECT frame = FrameFor(clientWidth_, clientHeight_, StylesFor(form_), dpi_);
  CentreOuter(clientWidth_ + 2 * left, clientHeight_ + top + left, left + frame.left, top + frame.top);
}

// The first move from outside after a centred window shows: the manager's own placing, when it
// moved the client by no more than Windows' frame would have (not a player's drag).
void FormWindow::WatchPlacing() {
  if (!placing_) return;
  placing_ = false;
  POINT client{0, 0};
  ClientToScreen(hwnd_, &client);
  const int left = client.x - placedClient_.x, top = client.y - placedClient_.y;
  const RECT frame = FrameFor(clientWidth_, clientHeight_, StylesFor(form_), dpi_);
  // Moved inside Wine's handling of the manager's notice, the window would not be moved on the screen.
  if (left >= 0 && left <= -frame.left && top > 0 && top <= -frame.top)
    PostMessageW(hwnd_, CentreFrameMessage, static_cast<WPARAM>(left), static_cast<LPARAM>(top));
}

// The title goes out at once, before the frame the key draws next, so the two reach the screen together.
void FormWindow::CaptionChanged() {
  if (hwnd_ == nullptr || form_.Caption() == shownCaption_) return;  // made with the caption of the moment
  shownCaption_ = form_.Caption();
  SetWindowTextW(hwnd_, ToUtf16(shownCaption_).c_str());
  // Wine sets the X title on the thread's own connection and sends it only when the loop next
  // looks for events, after the frame, which goes out on another; looking now sends it first.
  GetQueueStatus(QS_ALLINPUT);
}

void FormWindow::Present(const TBitmap& bitmap, int x, int y) {
  if (hwnd_ == nullptr || bitmap.Width() <= 0 || bitmap.Height() <= 0) return;
  // Scaled forms are scaled by whole numbers only; the frame is enlarged here, once, so the
  // blit is a plain copy.
  const int scale = std::max(1, ToDevice(1));
  const int width = bitmap.Width() * scale, height = bitmap.Height() * scale;
  const Pixel* pixels = bitmap.Pixels().data();
  if (scale > 1) {
    device_.resize(static_cast<std::size_t>(width) * height);
    Enlarge(pixels, bitmap.Width(), 0, 0, bitmap.Width(), bitmap.Height(), scale, device_.data(), width);
    pixels = device_.data();
  }
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // top-down rows, as TBitmap holds them
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  const RECT area{x * scale, y * scale, x * scale + width, y * scale + height};
  // Outside a paint, draw straight onto the window now rather than asking for a paint,
  // which would call OnPaint again.
  HDC dc = paintDc_ != nullptr ? paintDc_ : GetDC(hwnd_);
  SetDIBitsToDevice(dc, area.left, area.top, width, height, 0, 0, 0, height, pixels, &info, DIB_RGB_COLORS);
  if (paintDc_ == nullptr) ReleaseDC(hwnd_, dc);
}

void FormWindow::SetVisible(bool visible) {
  if (visible) Realize();
  if (hwnd_ == nullptr) return;
  if (visible) {
    if (form_.Position == poScreenCenter) Centre();
    ShowWindow(hwnd_, SW_SHOW);
    UpdateWindow(hwnd_);
    if (form_.Position == poScreenCenter) {
      placedClient_ = POINT{0, 0};
      ClientToScreen(hwnd_, &placedClient_);
      placing_ = true;
    }
    if (disabledOwner_ != nullptr) SetForegroundWindow(hwnd_);
  } else {
    placing_ = false;
    ShowWindow(hwnd_, SW_HIDE);
    // Hand the keyboard back to the window the player came from.
    HWND owner = GetWindow(hwnd_, GW_OWNER);
    if (owner != nullptr && IsWindowVisible(owner) && IsWindowEnabled(owner)) SetActiveWindow(owner);
  }
}

void FormWindow::SetModal(bool modal) {
  if (modal) {
    Realize();
    HWND owner = GetWindow(hwnd_, GW_OWNER);
    if (owner != nullptr && IsWindowEnabled(owner)) {
      EnableWindow(owner, FALSE);
      disabledOwner_ = owner;
    }
  } else if (disabledOwner_ != nullptr) {
    EnableWindow(disabledOwner_, TRUE);
    disabledOwner_ = nullptr;
  }
}

void FormWindow::WaitModal() {
  modalDone_ = false;
  MSG msg;
  while (!modalDone_ && hwnd_ != nullptr) {
    const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
    if (got == 0) {
      PostQuitMessage(static_cast<int>(msg.wParam));  // the program is ending: leave it for Run
      break;
    }
    if (got < 0) break;
    Dispatch(msg);
  }
}

void FormWindow::EndModal() {
  modalDone_ = true;
  if (hwnd_ != nullptr) PostMessageW(hwnd_, WM_NULL, 0, 0);  // wake the modal loop
}

ControlWindow* FormWindow::ControlById(int id) const {
  auto it = std::find_if(controls_.begin(), controls_.end(), [id](const ControlWindow* c) { return c->Id() == id; });
  return it == controls_.end() ? nullptr : *it;
}

void FormWindow::Paint() {
  PAINTSTRUCT ps;
  paintDc_ = BeginPaint(hwnd_, &ps);
  form_.DoPaint();
  paintDc_ = nullptr;
  EndPaint(hwnd_, &ps);
}

void FormWindow::MouseDown(UINT message, WPARAM wParam, LPARAM lParam) {
  placing_ = false;
  struct Press {
    UINT message;
    WORD sideButton;  // WM_XBUTTONDOWN's high word
  };
  static constexpr Press InDomOrder[] = {{WM_LBUTTONDOWN, 0}, {WM_MBUTTONDOWN, 0}, {WM_RBUTTONDOWN, 0},
                                         {WM_XBUTTONDOWN, XBUTTON1}, {WM_XBUTTONDOWN, XBUTTON2}};
  const WORD side = message == WM_XBUTTONDOWN ? GET_XBUTTON_WPARAM(wParam) : 0;
  const auto at = std::find_if(std::begin(InDomOrder), std::end(InDomOrder),
                               [&](const Press& p) { return p.message == message && p.sideButton == side; });
  TMouseButton button;
  if (!MouseButtonAt(static_cast<int>(at - std::begin(InDomOrder)), button)) return;
  const int x = static_cast<short>(LOWORD(lParam));
  const int y = static_cast<short>(HIWORD(lParam));
  form_.DoMouseDown(button, MouseShift(GET_KEYSTATE_WPARAM(wParam)), FromDevice(x), FromDevice(y));
}

// A form that is not sizeable keeps its size whoever asks: a full-screen toggle from a taskbar, a
// tiling window manager, a resize from outside. Under Wine the window manager's size arrives as a
// move, so both the limits and the move itself are held to the size.
SIZE FormWindow::FixedFrameSize() const {
  if (form_.BorderStyle == bsSizeable || clientWidth_ <= 0) return {0, 0};
  const RECT r = FrameFor(clientWidth_, clientHeight_, StylesFor(form_), dpi_);
  return {r.right - r.left, r.bottom - r.top};
}

bool FormWindow::ClampToFixedSize(MINMAXINFO* info) const {
  const SIZE size = FixedFrameSize();
  if (size.cx <= 0) return false;
  info->ptMaxSize = info->ptMinTrackSize = info->ptMaxTrackSize = POINT{size.cx, size.cy};
  return true;
}

void FormWindow::ClampToFixedSize(WINDOWPOS* pos) const {
  const SIZE size = FixedFrameSize();
  if (size.cx <= 0) return;
  if (!(pos->flags & SWP_NOSIZE) && (pos->cx != size.cx || pos->cy != size.cy)) {
    pos->cx = size.cx;
    pos->cy = size.cy;
  } else if ((pos->flags & SWP_NOMOVE) || !IsFullScreenCorner(pos->x, pos->y)) {
    return;
  }
  pos->flags |= SWP_NOMOVE;  // a size refused takes its place with it (a full screen's top-left corner)
  // The window system's own window (Wine's X window, made full-screen by its window manager) has
  // the place or size this refuses: once this is done, tell it the window's own again, and so
  // the manager, each time it answers with the full screen, until it has taken the window back.
  PostMessageW(hwnd_, ReassertSizeMessage, 0, 0);
}

// A window manager that cannot grow a fixed window to full screen (openbox keeps its size
// limits) puts it, without its frame, at the monitor's top-left corner: the client area there.
// The program never puts it there, since the frame would be off the screen.
bool FormWindow::IsFullScreenCorner(int x, int y) const {
  const SIZE size = FixedFrameSize();
  const RECT frame = FrameFor(clientWidth_, clientHeight_, StylesFor(form_), dpi_);
  const RECT at{x, y, x + size.cx, y + size.cy};
  MONITORINFO mi{};
  mi.cbSize = sizeof mi;
  if (!GetMonitorInfoW(MonitorFromRect(&at, MONITOR_DEFAULTTONEAREST), &mi)) return false;
  return x - frame.left == mi.rcMonitor.left && y - frame.top == mi.rcMonitor.top;
}

LRESULT CALLBACK FormWindow::Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* self = static_cast<FormWindow*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    self->hwnd_ = hwnd;
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  auto* self = reinterpret_cast<FormWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (self == nullptr) return DefWindowProcW(hwnd, message, wParam, lParam);
  if (message == WM_NCDESTROY) {
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
    self->hwnd_ = nullptr;
    return DefWindowProcW(hwnd, message, wParam, lParam);
  }
  return self->OnMessage(message, wParam, lParam);
}

LRESULT FormWindow::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT:
      Paint();
      return 0;
    case WM_ERASEBKGND: {
      RECT r;
      GetClientRect(hwnd_, &r);
      FillRect(reinterpret_cast<HDC>(wParam), &r, background_);
      return 1;
    }
    case WM_KEYDOWN:
      placing_ = false;
      form_.DoKeyDown(ToVirtualKey(wParam), KeyShift());
      return 0;
    case WM_SYSKEYDOWN:
      // The game sees Alt combinations and F10 too; Windows still gets Alt+F4 and the menu.
      form_.DoKeyDown(ToVirtualKey(wParam), KeyShift());
      break;
    case WM_LBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_RBUTTONDOWN:
      MouseDown(message, wParam, lParam);
      return 0;
    case WM_XBUTTONDOWN:
      MouseDown(message, wParam, lParam);
      return TRUE;  // unlike the other three, the side buttons' message says it was taken
    case WM_QUERYENDSESSION:
      // Every top-level window is asked.
      return Application->EndSessionAskedOf(form_) ? TRUE : FALSE;
    case WM_ENDSESSION:
      // The session ends even without asking first (a forced log-off).
      if (wParam) Application->EndSessionAskedOf(form_);
      return 0;
    case WM_CLOSE:
      form_.Close();
      return 0;
    case WM_SETFOCUS:
      form_.DoActivate();
      return 0;
    case WM_COMMAND:
      if (ControlWindow* target = ControlById(LOWORD(wParam)); target != nullptr && HIWORD(wParam) == BN_CLICKED)
        if (auto* button = dynamic_cast<TButton*>(&target->Control())) button->Click();
      return 0;
    case WM_CTLCOLORSTATIC:
      for (ControlWindow* c : controls_)
        if (c->Handle() == reinterpret_cast<HWND>(lParam))
          return c->LabelColors(reinterpret_cast<HDC>(wParam), background_);
      break;
    case WM_DRAWITEM: {
      const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      if (ControlWindow* c = ControlById(static_cast<int>(wParam))) {
        c->DrawPicture(item->hDC, item->rcItem);
        return TRUE;
      }
      break;
    }
    case WM_GETMINMAXINFO:
      if (ClampToFixedSize(reinterpret_cast<MINMAXINFO*>(lParam))) return 0;
      break;
    case WM_WINDOWPOSCHANGING:
      ClampToFixedSize(reinterpret_cast<WINDOWPOS*>(lParam));
      break;
    case WM_WINDOWPOSCHANGED:
      if (!(reinterpret_cast<const WINDOWPOS*>(lParam)->flags & SWP_NOMOVE)) WatchPlacing();
      break;
    case CentreFrameMessage:
      CentreManagedFrame(static_cast<int>(wParam), static_cast<int>(lParam));
      return 0;
    case ReassertSizeMessage:
      if (IsZoomed(hwnd_)) ShowWindow(hwnd_, SW_RESTORE);
      SetWindowPos(hwnd_, nullptr, 0, 0, 0, 0,
                   SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
      return 0;
    case WM_DPICHANGED: {
      dpi_ = HIWORD(wParam);
      const auto* suggested = reinterpret_cast<const RECT*>(lParam);
      SetWindowPos(hwnd_, nullptr, suggested->left, suggested->top, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
      Layout();
      InvalidateRect(hwnd_, nullptr, TRUE);
      return 0;
    }
    default:
      break;
  }
  return DefWindowProcW(hwnd_, message, wParam, lParam);
}

}  // namespace win32

std::unique_ptr<NativeWindow> backend::CreateNativeWindow(TForm& form) {
  return std::make_unique<win32::FormWindow>(form);
}
