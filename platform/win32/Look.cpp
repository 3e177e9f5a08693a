// Text conversion, system colours, monitor DPI and font choice for the Win32 front end.
#include "Look.h"

#include <cwchar>
#include <map>
#include <utility>
#include <vector>

namespace win32 {

std::wstring ToUtf16(const std::string& utf8) {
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

BYTE Charset(const std::string& name) {
  if (name == "SHIFTJIS_CHARSET") return SHIFTJIS_CHARSET;
  if (name == "ANSI_CHARSET") return ANSI_CHARSET;
  return DEFAULT_CHARSET;
}

HFONT CreateFace(const TFont& font, int dpi, const std::wstring& face, BYTE charset) {
  LOGFONTW lf{};
  lf.lfHeight = Scale(font.Height, dpi);  // negative: character height, as the description gives it
  lf.lfWeight = FW_NORMAL;
  lf.lfCharSet = charset;
  lf.lfOutPrecision = OUT_DEFAULT_PRECIS;
  lf.lfClipPrecision = CLIP_DEFAULT_PRECIS;
  lf.lfQuality = DEFAULT_QUALITY;
  lf.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
  face.copy(lf.lfFaceName, LF_FACESIZE - 1);
  return CreateFontIndirectW(&lf);
}

// How many characters of the text the font the system gives for the face has no glyph for.
// The font mapper may hand back another face than the one named, so the font itself is asked.
int MissingGlyphs(HDC dc, HFONT font, const std::wstring& text) {
  if (text.empty()) return 0;
  HGDIOBJ previous = SelectObject(dc, font);
  std::vector<WORD> indices(text.size());
  int missing = static_cast<int>(text.size());
  if (GetGlyphIndicesW(dc, text.c_str(), static_cast<int>(text.size()), indices.data(),
                       GGI_MARK_NONEXISTING_GLYPHS) != GDI_ERROR) {
    missing = 0;
    for (WORD index : indices)
      if (index == 0xFFFF) ++missing;
  }
  SelectObject(dc, previous);
  return missing;
}

int CALLBACK NoteFace(const LOGFONTW* font, const TEXTMETRICW*, DWORD type, LPARAM faces) {
  // Outline faces only; '@' faces are the vertical forms of CJK faces.
  auto* list = reinterpret_cast<std::vector<std::wstring>*>(faces);
  // Each face comes once per character set, one after another.
  if ((type & TRUETYPE_FONTTYPE) && font->lfFaceName[0] != L'@' && (list->empty() || list->back() != font->lfFaceName))
    list->push_back(font->lfFaceName);
  return 1;
}

std::vector<std::wstring> InstalledFaces(HDC dc, const wchar_t* face) {
  LOGFONTW query{};
  query.lfCharSet = DEFAULT_CHARSET;
  if (face) std::wcsncpy(query.lfFaceName, face, LF_FACESIZE - 1);
  std::vector<std::wstring> faces;
  EnumFontFamiliesExW(dc, &query, NoteFace, reinterpret_cast<LPARAM>(&faces), 0);
  return faces;
}

}  // namespace

HFONT MakeFont(const TFont& font, int dpi, const std::string& text) {
  // A face chosen once for a font and a text serves every later DPI.
  static std::map<std::pair<std::string, std::string>, std::pair<std::wstring, BYTE>> chosen;
  const auto key = std::make_pair(font.Name + '\n' + font.Charset, text);
  if (const auto it = chosen.find(key); it != chosen.end())
    return CreateFace(font, dpi, it->second.first, it->second.second);

  const std::wstring named = ToUtf16(font.Name);
  const std::wstring wide = ToUtf16(text);
  HDC dc = GetDC(nullptr);
  std::pair<std::wstring, BYTE> best{named, Charset(font.Charset)};
  int fewest = -1;
  // True once a face has every glyph of the text; otherwise the one that lacks fewest is kept.
  auto covers = [&](const std::wstring& face, BYTE charset) {
    HFONT f = CreateFace(font, dpi, face, charset);
    if (f == nullptr) return false;
    const int missing = MissingGlyphs(dc, f, wide);
    DeleteObject(f);
    if (fewest < 0 || missing < fewest) {
      fewest = missing;
      best = {face, charset};
    }
    return missing == 0;
  };
  auto installed = [&](const wchar_t* face) { return !InstalledFaces(dc, face).empty(); };
  // The named face, the Japanese Gothics of Windows and of free desktops, the fallback fonts,
  // common Latin faces; then any outline face there is; last whatever the font mapper makes of the name.
  static const wchar_t* const preferred[] = {
      L"MS PGothic", L"MS UI Gothic", L"Yu Gothic UI",        L"Meiryo UI", L"IPAPGothic",
      L"Noto Sans CJK JP", L"Droid Sans Fallback", L"Segoe UI", L"Tahoma", L"Arial"};
  // Faces are asked for in any character set: asked for one a face lacks, the font mapper hands
  // back another face, often a fixed-width bitmap one, under the name asked for.
  bool done = installed(named.c_str()) && covers(named, DEFAULT_CHARSET);
  for (const wchar_t* face : preferred)
    if (!done && installed(face)) done = covers(face, DEFAULT_CHARSET);
  if (!done)
    for (const std::wstring& face : InstalledFaces(dc, nullptr))
      if (!done) done = covers(face, DEFAULT_CHARSET);
  if (!done) covers(named, Charset(font.Charset));
  ReleaseDC(nullptr, dc);
  chosen[key] = best;
  return CreateFace(font, dpi, best.first, best.second);
}

}  // namespace win32
