// Reads a form description (JSON) into plain description data. Anything it does not know (a property,
// class or value) stops reading with a message that names the resource and the fault.
#include "FormParser.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <map>
#include <set>

#include "Error.h"

using nlohmann::json;

namespace {

// Reads one description into one ParsedForm. The plain structs hold only pointers, so their text
// lives in out_.Text and their components in out_.Components, and both must outlive any use of the
// Form.
class Parser {
 public:
  Parser(const std::string& resource, ParsedForm& out) : resource_(resource), out_(out) {}

  void Parse(std::span<const std::uint8_t> bytes) {
    json root;
    try {
      root = json::parse(bytes.begin(), bytes.end());
    } catch (const json::exception& e) {  // a parse error, or a number too big for any type
      Fail("", std::string("not valid JSON: ") + e.what());
    }
    if (!root.is_object()) Fail("", "the description is not a JSON object");

    FormDescription& f = out_.Form;
    f.Resource = Keep(resource_);
    const auto cls = root.find("class");
    // The class is looked at early only to give messages a place. If it is not text the place
    // stays empty, and the String call below reports the fault.
    Properties p(*this, root, cls != root.end() && cls->is_string() ? cls->get<std::string>() : "");
    f.Class = Keep(p.String("class", ""));
    f.Name = Keep(p.String("name", ""));
    ReadForm(p);
    // Must follow ReadForm, since a key counts as known only once it has been asked for.
    p.Finish();

    if (root.contains("components")) {
      const json& list = root["components"];
      if (!list.is_array()) Fail(f.Name, "components is not a list");
      for (const json& item : list) ReadComponent(item);
    }
    // Taken after the last component is added, because a growing list may move its elements.
    // Without a components key the count is 0.
    f.Components = out_.Components.data();
    f.ComponentCount = out_.Components.size();
  }

 private:
  [[noreturn]] void Fail(const std::string& where, const std::string& what) const {
    throw Error("resource " + resource_ + ": " + (where.empty() ? "" : where + ": ") + what);
  }
  // The pointer is handed out while Text still grows, so Text has to be a container whose
  // push_back leaves existing strings in place: a short string may keep its characters inside the
  // object itself.
  const char* Keep(std::string s) {
    out_.Text.push_back(std::move(s));
    return out_.Text.back().c_str();
  }

  // One JSON object's properties; Finish reports any key nobody asked for.
  class Properties {
   public:
    Properties(Parser& parser, const json& object, std::string where)
        : parser_(parser), object_(object), where_(std::move(where)) {
      // Catches a component or a Font written as a number, text or list before any property is
      // looked up in it.
      if (!object_.is_object()) Fail("is not a JSON object");
    }
    [[noreturn]] void Fail(const std::string& what) const { parser_.Fail(where_, what); }
    void SetWhere(std::string where) { where_ = std::move(where); }

    // Marks the key as known even when it is absent, and returns null then. The readers below all
    // go through here, which is what lets Finish spot a stray key.
    const json* Find(const std::string& key) {
      used_.insert(key);
      auto it = object_.find(key);
      return it == object_.end() ? nullptr : &*it;
    }
    // The fallback is for an absent key only; a value of the wrong type, null included, is an
    // error. The other readers follow the same rule.
    std::string String(const std::string& key, const std::string& fallback) {
      const json* v = Find(key);
      if (!v) return fallback;
      if (!v->is_string()) Fail(key + " is not text");
      return v->get<std::string>();
    }
    // Text the program keeps, such as a caption or a handler's name.
    const char* Text(const std::string& key) { return parser_.Keep(String(key, "")); }
    int Int(const std::string& key, int fallback) {
      const json* v = Find(key);
      if (!v) return fallback;
      // 5.0 is refused too, because the JSON library stores it as a floating-point number.
      if (!v->is_number_integer()) Fail(key + " is not a whole number");
      const auto n = v->get<long long>();
      // Both limits are allowed: 100000 passes and 100001 fails. What passes fits an int, so the
      // cast below loses nothing.
      if (n < -100000 || n > 100000) Fail(key + " is out of range");
      return static_cast<int>(n);
    }
    bool Bool(const std::string& key, bool fallback) {
      const json* v = Find(key);
      if (!v) return fallback;
      if (!v->is_boolean()) Fail(key + " is not true or false");
      return v->get<bool>();
    }
    TColor Color(const std::string& key, TColor fallback) {
      const json* v = Find(key);
      if (!v) return fallback;
      static const std::map<std::string, TColor> named = {
          {"clBlack", clBlack}, {"clWhite", clWhite}, {"clBtnFace", clBtnFace}, {"clWindowText", clWindowText}};
      if (v->is_string()) {
        auto it = named.find(v->get<std::string>());
        if (it == named.end()) Fail(key + ": unknown colour '" + v->get<std::string>() + "'");
        return it->second;
      }
      // A number is read as 0x00BBGGRR, so 255 is pure red and 16777215 is white. 16777216 fails,
      // which leaves the system colours, with their flag in the top byte, reachable by name only.
      if (v->is_number_integer() && v->get<long long>() >= 0 && v->get<long long>() <= 0xFFFFFF)
        return static_cast<TColor>(v->get<long long>());
      Fail(key + " is not a colour");
    }
    template <class E>
    E Enum(const std::string& key, E fallback, const std::map<std::string, E>& names) {
      // A value that is not text and a name missing from the map end in the same error, which
      // shows the value as JSON.
      const json* v = Find(key);
      if (!v) return fallback;
      if (v->is_string())
        if (auto it = names.find(v->get<std::string>()); it != names.end()) return it->second;
      Fail(key + ": unknown value " + v->dump());
    }
    // Takes the inherited font by value and replaces only what the object gives: {"Height": 20}
    // keeps the inherited name, charset and colour.
    FontDescription Font(const std::string& key, FontDescription font) {
      const json* v = Find(key);
      if (!v) return font;
      // The nested object gets its own list of used keys, so its Finish checks the font alone and
      // its messages read like "Label1: Font: unknown property 'Size'".
      Properties f(parser_, *v, where_ + ": " + key);
      font.Name = parser_.Keep(f.String("Name", font.Name));
      font.Charset = parser_.Keep(f.String("Charset", font.Charset));
      font.Height = f.Int("Height", font.Height);
      font.Color = f.Color("Color", font.Color);
      f.Finish();
      return font;
    }
    // Has to run after all the reads, or a good key would be reported. It looks at this object's
    // own keys and not inside nested ones.
    void Finish() const {
      for (auto it = object_.begin(); it != object_.end(); ++it)
        if (!used_.count(it.key())) Fail("unknown property '" + it.key() + "'");
    }

   private:
    Parser& parser_;
    const json& object_;
    std::string where_;
    std::set<std::string> used_;
  };

  void ReadForm(Properties& p) {
    FormDescription& f = out_.Form;
    f.Caption = p.Text("Caption");
    f.ClientWidth = p.Int("ClientWidth", 0);
    f.ClientHeight = p.Int("ClientHeight", 0);
    // Both sizes default to 0, so leaving one out fails here as well.
    if (f.ClientWidth <= 0 || f.ClientHeight <= 0) p.Fail("client size must be positive");
    f.BorderStyle = p.Enum<TBorderStyle>(
        "BorderStyle", bsSizeable,
        {{"bsNone", bsNone}, {"bsSingle", bsSingle}, {"bsSizeable", bsSizeable}, {"bsDialog", bsDialog}});
    f.BorderIcons = ReadBorderIcons(p);
    f.Position = p.Enum<TPosition>("Position", poDesigned,
                                   {{"poDesigned", poDesigned}, {"poScreenCenter", poScreenCenter}});
    f.Color = p.Color("Color", clBtnFace);
    // A form that gives no Font, or only part of one, takes the rest from a default TFont.
    const TFont defaults;
    f.Font = p.Font("Font", {Keep(defaults.Name), Keep(defaults.Charset), defaults.Height, defaults.Color});
    f.Icon = p.Text("Icon");
    f.KeyPreview = p.Bool("KeyPreview", false);
    f.OnCreate = p.Text("OnCreate");
    f.OnPaint = p.Text("OnPaint");
    f.OnKeyDown = p.Text("OnKeyDown");
    f.OnMouseDown = p.Text("OnMouseDown");
    f.OnCloseQuery = p.Text("OnCloseQuery");
    // Only marks the key as known, so that Finish accepts it; Parse reads the list itself
    // afterwards.
    p.Find("components");
  }

  unsigned ReadBorderIcons(Properties& p) {
    const json* v = p.Find("BorderIcons");
    // Absent and empty differ: no key gives these three icons, while an empty list gives none.
    if (!v) return biSystemMenu | biMinimize | biMaximize;
    if (!v->is_array()) p.Fail("BorderIcons is not a list");
    static const std::map<std::string, TBorderIconFlag> names = {
        {"biSystemMenu", biSystemMenu}, {"biMinimize", biMinimize}, {"biMaximize", biMaximize}, {"biHelp", biHelp}};
    unsigned icons = 0;
    for (const json& i : *v) {
      auto it = i.is_string() ? names.find(i.get<std::string>()) : names.end();
      if (it == names.end()) p.Fail("BorderIcons: unknown value " + i.dump());
      // Flags are combined with OR, so a name listed twice does no harm.
      icons |= it->second;
    }
    return icons;
  }

  void ReadControl(Properties& p, ComponentDescription& c) {
    c.Left = p.Int("Left", 0);
    c.Top = p.Int("Top", 0);
    c.Width = p.Int("Width", 0);
    c.Height = p.Int("Height", 0);
    c.Visible = p.Bool("Visible", true);
    c.TabOrder = p.Int("TabOrder", -1);
    c.Caption = p.Text("Caption");
    c.ParentFont = p.Bool("ParentFont", true);
    // The form's font is the fallback, so ReadForm must have run before any component is read.
    c.Font = p.Font("Font", out_.Form.Font);
    // Find is asked again just to learn whether the key is there; marking it twice changes
    // nothing.
    if (!c.ParentFont && !p.Find("Font")) p.Fail("ParentFont is false but no Font is given");
  }

  void ReadComponent(const json& item) {
    // Until the name is known, messages can only point to the form; SetWhere below switches them
    // to the component.
    Properties p(*this, item, std::string(out_.Form.Name) + ": a component");
    const std::string cls = p.String("class", "");
    const std::string name = p.String("name", "");
    if (name.empty()) p.Fail("component without a name");
    p.SetWhere(name);
    // Lookups by name would find only the first, and the second would still be shown.
    for (const ComponentDescription& other : out_.Components)
      if (name == other.Name) p.Fail("a second component named '" + name + "'");

    // What a component of another class never reads keeps the value a control would have.
    ComponentDescription c{};
    c.Name = Keep(name);
    c.Visible = true;
    c.TabOrder = -1;
    // Empty text instead of null, because the loader tests the first character of these strings
    // without checking the pointer.
    c.Caption = c.Picture = c.OnClick = c.Bitmap = c.Mask = c.OnTimer = "";
    c.ParentFont = true;
    c.Font = out_.Form.Font;
    if (cls == "TButton") {
      c.Class = ComponentClass::Button;
      ReadControl(p, c);
      c.OnClick = p.Text("OnClick");
    } else if (cls == "TLabel") {
      c.Class = ComponentClass::Label;
      ReadControl(p, c);
    } else if (cls == "TImage") {
      c.Class = ComponentClass::Image;
      ReadControl(p, c);
      c.Picture = p.Text("Picture");
    } else if (cls == "TImageList") {
      c.Class = ComponentClass::ImageList;
      c.Width = p.Int("Width", 16);
      c.Height = p.Int("Height", 16);
      c.Masked = p.Bool("Masked", true);
      c.Bitmap = p.Text("Bitmap");
      c.Mask = p.Text("Mask");
      // Masked defaults to true, so a list with only a Bitmap must say Masked is false. A Mask and
      // the flag have to agree in both directions.
      if (!*c.Bitmap) p.Fail("needs a Bitmap");
      if (c.Masked && !*c.Mask) p.Fail("is Masked and needs a Mask");
      if (!c.Masked && *c.Mask) p.Fail("has a Mask but is not Masked");
    } else if (cls == "TTimer") {
      c.Class = ComponentClass::Timer;
      c.Enabled = p.Bool("Enabled", true);
      // A negative interval within range becomes 0 and is not an error: -5 gives 0.
      c.Interval = std::max(0, p.Int("Interval", 1000));
      c.OnTimer = p.Text("OnTimer");
    } else {
      p.Fail("unknown class '" + cls + "'");
    }
    // A property that belongs to another class fails here, such as OnClick on a TLabel, since its
    // branch never asked for it.
    p.Finish();
    // The copy is shallow: its text pointers still lead into out_.Text.
    out_.Components.push_back(c);
  }

  const std::string& resource_;
  ParsedForm& out_;
};

std::map<std::string, std::vector<std::uint8_t>> overrides;
std::unique_ptr<ParsedForm> lastParsed;  // what the override source handed out last

// Parses afresh on each lookup and frees the previous result, so a description handed out earlier
// must not be used after another overridden one is found. If parsing throws, the previous result
// stays.
const FormDescription* FromOverride(const std::string& resource) {
  auto it = overrides.find(resource);
  if (it == overrides.end()) return nullptr;
  lastParsed = ParseFormDescription(resource, it->second);
  return &lastParsed->Form;
}

}  // namespace

std::unique_ptr<ParsedForm> ParseFormDescription(const std::string& resource, std::span<const std::uint8_t> json) {
  auto out = std::make_unique<ParsedForm>();
  Parser(resource, *out).Parse(json);
  return out;
}

// The bytes are only stored here. A fault in them shows up as an Error when the form is looked up,
// not in this call.
void OverrideFormDescription(const std::string& resource, std::vector<std::uint8_t> json) {
  overrides[resource] = std::move(json);
  SetFormDescriptionSource(FromOverride);
}

// lastParsed is left alone, so a description already handed out stays valid after the overrides
// are gone.
void RestoreFormDescriptions() {
  overrides.clear();
  SetFormDescriptionSource(nullptr);
}
