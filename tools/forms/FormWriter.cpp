// Writes form descriptions out as C++ data: every field by name, text as escaped UTF-8.
#include "FormWriter.h"

#include <cstdio>

namespace {

// Octal escapes for all but plain ASCII, so no escape can run into the character after it.
std::string Quote(const char* text) {
  std::string out = "\"";
  for (const char* p = text; *p; ++p) {
    const auto c = static_cast<unsigned char>(*p);
    if (c >= 0x20 && c < 0x7F && c != '"' && c != '\\' && c != '?') {
      out += static_cast<char>(c);
    } else {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\%03o", c);
      out += escape;
    }
  }
  return out + "\"";
}

std::string Int(long long n) { return std::to_string(n); }
std::string Bool(bool b) { return b ? "true" : "false"; }
std::string Color(TColor c) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08Xu", static_cast<unsigned>(c));
  return text;
}

std::string Font(const FontDescription& f) {
  return "{.Name = " + Quote(f.Name) + ", .Charset = " + Quote(f.Charset) + ", .Height = " + Int(f.Height) +
         ", .Color = " + Color(f.Color) + "}";
}

const char* ClassName(ComponentClass c) {
  switch (c) {
    case ComponentClass::Button: return "Button";
    case ComponentClass::Label: return "Label";
    case ComponentClass::Image: return "Image";
    case ComponentClass::ImageList: return "ImageList";
    case ComponentClass::Timer: return "Timer";
  }
  return "?";
}

std::string Component(const ComponentDescription& c) {
  return std::string("    {.Class = ComponentClass::") + ClassName(c.Class) + ", .Name = " + Quote(c.Name) +
         ",\n     .Left = " + Int(c.Left) + ", .Top = " + Int(c.Top) + ", .Width = " + Int(c.Width) +
         ", .Height = " + Int(c.Height) + ", .Visible = " + Bool(c.Visible) + ", .TabOrder = " + Int(c.TabOrder) +
         ",\n     .Caption = " + Quote(c.Caption) + ", .ParentFont = " + Bool(c.ParentFont) +
         ",\n     .Font = " + Font(c.Font) + ",\n     .Picture = " + Quote(c.Picture) +
         ", .OnClick = " + Quote(c.OnClick) + ", .Masked = " + Bool(c.Masked) + ", .Bitmap = " + Quote(c.Bitmap) +
         ", .Mask = " + Quote(c.Mask) + ",\n     .Enabled = " + Bool(c.Enabled) + ", .Interval = " +
         Int(c.Interval) + ", .OnTimer = " + Quote(c.OnTimer) + "},\n";
}

std::string Form(const FormDescription& f, const std::string& components) {
  return std::string("    .Resource = ") + Quote(f.Resource) + ", .Class = " + Quote(f.Class) +
         ", .Name = " + Quote(f.Name) + ",\n    .Caption = " + Quote(f.Caption) +
         ",\n    .ClientWidth = " + Int(f.ClientWidth) + ", .ClientHeight = " + Int(f.ClientHeight) +
         ", .BorderStyle = TBorderStyle(" + Int(f.BorderStyle) + "), .BorderIcons = " + Int(f.BorderIcons) +
         "u, .Position = TPosition(" + Int(f.Position) + "), .Color = " + Color(f.Color) +
         ",\n    .Font = " + Font(f.Font) + ",\n    .Icon = " + Quote(f.Icon) +
         ", .KeyPreview = " + Bool(f.KeyPreview) + ",\n    .OnCreate = " + Quote(f.OnCreate) +
         ", .OnPaint = " + Quote(f.OnPaint) + ", .OnKeyDown = " + Quote(f.OnKeyDown) +
         ",\n    .OnMouseDown = " + Quote(f.OnMouseDown) + ", .OnCloseQuery = " + Quote(f.OnCloseQuery) +
         ",\n    .Components = " + (f.ComponentCount ? components : "nullptr") +
         ", .ComponentCount = " + Int(static_cast<long long>(f.ComponentCount)) + "};\n";
}

}  // namespace

std::string WriteFormDescriptions(std::span<const FormDescription* const> forms, const std::string& madeFrom) {
  std::string out = "// The form descriptions as data, made by make_forms from " + madeFrom +
                    "; do not edit.\n#include \"FormDescription.h\"\n\nnamespace {\n";
  std::string list;
  for (std::size_t i = 0; i < forms.size(); ++i) {
    const FormDescription& f = *forms[i];
    const std::string components = "components" + Int(static_cast<long long>(i));
    if (f.ComponentCount) {
      out += "const ComponentDescription " + components + "[] = {\n";
      for (std::size_t c = 0; c < f.ComponentCount; ++c) out += Component(f.Components[c]);
      out += "};\n";
    }
    out += "const FormDescription form" + Int(static_cast<long long>(i)) + " = {\n" + Form(f, components);
    list += "&form" + Int(static_cast<long long>(i)) + ", ";
  }
  out += "const FormDescription* const forms[] = {" + list + "};\n";
  out += "[[maybe_unused]] const bool registered = RegisterFormDescriptions(forms, " +
         Int(static_cast<long long>(forms.size())) + ");\n}  // namespace\n";
  return out;
}
