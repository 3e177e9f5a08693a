// Text conversion, system colours, monitor DPI and font choice for the Win32 front end.
#include "Look.h"

namespace win32 {

std::wstring Widen(const std::string& utf8) {
  if (utf8.empty()) return {};
  const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), n);
  return wide;
}

COLORREF ToColorRef(TColor color) {
  if (IsSystemColor(color)) return GetSysColor(static_cast<int>(color & 0xFF));
  return static_cast<COLORREF>(color & 0xFFFFFF);  // TColor and COLORREF share 0x00BBGGRR
}

int WindowDpi(HWND window) {
  // Looked up at run time: GetDpiForWindow is Windows 10 1607 and later.
  using GetDpiForWindowFn = UINT(WINAPI*)(HWND);
  static const auto getDpiForWindow = reinterpret_cast<GetDpiForWindowFn>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
  if (window != nullptr && getDpiForWindow != nullptr) {
    const UINT dpi = getDpiForWindow(window);
    if (dpi != 0) return static_cast<int>(dpi);
  }
  HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  return dpi > 0 ? dpi : BaseDpi;
}

namespace {

int CALLBACK NoteFound(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) {
  *reinterpret_cast<bool*>(found) = true;
  return 0;
}

bool FaceInstalled(const std::wstring& face) {
  LOGFONTW query{};
  query.lfCharSet = DEFAULT_CHARSET;
  face.copy(query.lfFaceName, LF_FACESIZE - 1);
  bool found = false;
  HDC screen = GetDC(nullptr);
  EnumFontFamiliesExW(screen, &query, NoteFound, reinterpret_cast<LPARAM>(&found), 0);
  ReleaseDC(nullptr, screen);
  return found;
}

BYTE Charset(const std::string& name) {
  if (name == "SHIFTJIS_CHARSET") return SHIFTJIS_CHARSET;
  if (name == "ANSI_CHARSET") return ANSI_CHARSET;
  return DEFAULT_CHARSET;
}

}  // namespace

HFONT MakeFont(const TFont& font, int dpi) {
  std::wstring face = Widen(font.Name);
  if (!FaceInstalled(face)) {
    for (const wchar_t* fallback : {L"IPAPGothic", L"Noto Sans CJK JP"}) {
      if (FaceInstalled(fallback)) {
        face = fallback;
        break;
      }
    }
  }
  LOGFONTW lf{};
  lf.lfHeight = Scale(font.Height, dpi);  // negative: character height, as the description gives it
  lf.lfWeight = FW_NORMAL;
  lf.lfCharSet = Charset(font.Charset);
  lf.lfOutPrecision = OUT_DEFAULT_PRECIS;
  lf.lfClipPrecision = CLIP_DEFAULT_PRECIS;
  lf.lfQuality = DEFAULT_QUALITY;
  lf.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
  face.copy(lf.lfFaceName, LF_FACESIZE - 1);
  return CreateFontIndirectW(&lf);
}

}  // namespace win32
