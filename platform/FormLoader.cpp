// Reads a form description (JSON) into a form: its properties, components and event bindings.
// Anything it does not know (a property, class, handler or value) stops loading with a message
// that names the resource and the fault.
#include <nlohmann/json.hpp>

#include <set>
#include <stdexcept>

#include "Forms.h"
#include "Resources.h"

using nlohmann::json;

class FormLoader {
 public:
  FormLoader(TForm& form, std::string resource) : form_(form), resource_(std::move(resource)) {}

  void Load() {
    const auto bytes = EmbeddedResource(resource_);
    json root;
    try {
      root = json::parse(bytes.begin(), bytes.end());
    } catch (const json::exception& e) {  // a parse error, or a number too big for any type
      Fail("", std::string("not valid JSON: ") + e.what());
    }
    if (!root.is_object()) Fail("", "the description is not a JSON object");

    Properties p(*this, root, form_.className_);
    const std::string cls = p.String("class", "");
    if (cls != form_.ClassName()) Fail("", "describes class '" + cls + "', not " + form_.ClassName());
    form_.Name = p.String("name", "");
    ReadForm(p);
    p.Finish();

    form_.native_ = backend::CreateNativeWindow(form_);
    form_.native_->CaptionChanged();

    if (root.contains("components")) {
      const json& list = root["components"];
      if (!list.is_array()) Fail(form_.Name, "components is not a list");
      for (const json& item : list) ReadComponent(item);
    }
    // The handlers reach these through their fields; one left unmade would be a null at run time.
    for (const auto& [name, bind] : form_.fields_)
      if (!made_.count(name)) Fail(form_.Name, "has no component named '" + name + "'");
    for (const auto& c : form_.components_) c->Loaded();
    if (form_.OnCreate) form_.OnCreate(&form_);
  }

 private:
  [[noreturn]] void Fail(const std::string& where, const std::string& what) const {
    throw std::runtime_error("resource " + resource_ + ": " + (where.empty() ? "" : where + ": ") + what);
  }

  // One JSON object's properties; Finish reports any key nobody asked for.
  class Properties {
   public:
    Properties(const FormLoader& loader, const json& object, std::string where)
        : loader_(loader), object_(object), where_(std::move(where)) {
      if (!object_.is_object()) Fail("is not a JSON object");
    }
    [[noreturn]] void Fail(const std::string& what) const { loader_.Fail(where_, what); }
    void SetWhere(std::string where) { where_ = std::move(where); }

    const json* Find(const std::string& key) {
      used_.insert(key);
      auto it = object_.find(key);
      return it == object_.end() ? nullptr : &*it;
    }
    std::string String(const std::string& key, const std::string& fallback) {
      const json* v = Find(key);
      if (!v) return fallback;
      if (!v->is_string()) Fail(key + " is not text");
      return v->get<std::string>();
    }
    int Int(const std::string& key, int fallback) {
      const json* v = Find(key);
      if (!v) return fallback;
      if (!v->is_number_integer()) Fail(key + " is not a whole number");
      const auto n = v->get<long long>();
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
      return ParseColor(*v, key);
    }
    TColor ParseColor(const json& v, const std::string& key) const {
      static const std::map<std::string, TColor> named = {
          {"clBlack", clBlack}, {"clWhite", clWhite}, {"clBtnFace", clBtnFace}, {"clWindowText", clWindowText}};
      if (v.is_string()) {
        auto it = named.find(v.get<std::string>());
        if (it == named.end()) Fail(key + ": unknown colour '" + v.get<std::string>() + "'");
        return it->second;
      }
      if (v.is_number_integer() && v.get<long long>() >= 0 && v.get<long long>() <= 0xFFFFFF)
        return static_cast<TColor>(v.get<long long>());
      Fail(key + " is not a colour");
    }
    template <class E>
    E Enum(const std::string& key, E fallback, const std::map<std::string, E>& names) {
      const json* v = Find(key);
      if (!v) return fallback;
      if (v->is_string())
        if (auto it = names.find(v->get<std::string>()); it != names.end()) return it->second;
      Fail(key + ": unknown value " + v->dump());
    }
    TFont Font(const std::string& key, TFont font) {
      const json* v = Find(key);
      if (!v) return font;
      Properties f(loader_, *v, where_ + ": " + key);
      font.Name = f.String("Name", font.Name);
      font.Charset = f.String("Charset", font.Charset);
      font.Height = f.Int("Height", font.Height);
      font.Color = f.Color("Color", font.Color);
      f.Finish();
      return font;
    }
    ::Picture Icon(const std::string& key) {
      const std::string name = String(key, "");
      if (name.empty()) return {};
      try {
        return ReadIco(EmbeddedResource(name), name);
      } catch (const std::runtime_error& e) {
        Fail(key + ": " + e.what());
      }
    }
    void Finish() const {
      for (auto it = object_.begin(); it != object_.end(); ++it)
        if (!used_.count(it.key())) Fail("unknown property '" + it.key() + "'");
    }

   private:
    const FormLoader& loader_;
    const json& object_;
    std::string where_;
    std::set<std::string> used_;
  };

  template <class Event>
  void Bind(Properties& p, const std::string& key, Event& event) {
    const std::string name = p.String(key, "");
    if (name.empty()) return;
    auto it = form_.handlers_.find(name);
    if (it == form_.handlers_.end()) p.Fail("unknown handler '" + name + "' for " + key);
    const Event* handler = std::get_if<Event>(&it->second);
    if (!handler) p.Fail("handler '" + name + "' does not fit " + key);
    event = *handler;
  }

  void ReadForm(Properties& p) {
    form_.SetCaption(p.String("Caption", ""));
    form_.ClientWidth = p.Int("ClientWidth", 0);
    form_.ClientHeight = p.Int("ClientHeight", 0);
    if (form_.ClientWidth <= 0 || form_.ClientHeight <= 0) p.Fail("client size must be positive");
    form_.BorderStyle = p.Enum<TBorderStyle>(
        "BorderStyle", bsSizeable,
        {{"bsNone", bsNone}, {"bsSingle", bsSingle}, {"bsSizeable", bsSizeable}, {"bsDialog", bsDialog}});
    form_.BorderIcons = ReadBorderIcons(p);
    form_.Position = p.Enum<TPosition>("Position", poDesigned,
                                       {{"poDesigned", poDesigned}, {"poScreenCenter", poScreenCenter}});
    form_.Color = p.Color("Color", clBtnFace);
    form_.Font = p.Font("Font", TFont{});
    form_.Icon = p.Icon("Icon");
    form_.KeyPreview = p.Bool("KeyPreview", false);
    Bind(p, "OnCreate", form_.OnCreate);
    Bind(p, "OnPaint", form_.OnPaint);
    Bind(p, "OnKeyDown", form_.OnKeyDown);
    Bind(p, "OnMouseDown", form_.OnMouseDown);
    Bind(p, "OnCloseQuery", form_.OnCloseQuery);
    p.Find("components");
  }

  unsigned ReadBorderIcons(Properties& p) {
    const json* v = p.Find("BorderIcons");
    if (!v) return biSystemMenu | biMinimize | biMaximize;
    if (!v->is_array()) p.Fail("BorderIcons is not a list");
    static const std::map<std::string, TBorderIconFlag> names = {
        {"biSystemMenu", biSystemMenu}, {"biMinimize", biMinimize}, {"biMaximize", biMaximize}, {"biHelp", biHelp}};
    unsigned icons = 0;
    for (const json& i : *v) {
      auto it = i.is_string() ? names.find(i.get<std::string>()) : names.end();
      if (it == names.end()) p.Fail("BorderIcons: unknown value " + i.dump());
      icons |= it->second;
    }
    return icons;
  }

  void ReadControl(Properties& p, TControl& c) {
    c.Left = p.Int("Left", 0);
    c.Top = p.Int("Top", 0);
    c.Width = p.Int("Width", 0);
    c.Height = p.Int("Height", 0);
    c.Visible = p.Bool("Visible", true);
    c.TabOrder = p.Int("TabOrder", -1);
    c.Caption = p.String("Caption", "");
    c.ParentFont = p.Bool("ParentFont", true);
    c.Font = p.Font("Font", form_.Font);
    if (!c.ParentFont && !p.Find("Font")) p.Fail("ParentFont is false but no Font is given");
  }

  void ReadComponent(const json& item) {
    Properties p(*this, item, form_.Name + ": a component");
    const std::string cls = p.String("class", "");
    const std::string name = p.String("name", "");
    if (name.empty()) p.Fail("component without a name");
    p.SetWhere(name);

    std::unique_ptr<TComponent> component;
    TControl* control = nullptr;
    if (cls == "TButton") {
      auto b = std::make_unique<TButton>();
      ReadControl(p, *b);
      Bind(p, "OnClick", b->OnClick);
      control = b.get();
      component = std::move(b);
    } else if (cls == "TLabel") {
      auto l = std::make_unique<TLabel>();
      ReadControl(p, *l);
      control = l.get();
      component = std::move(l);
    } else if (cls == "TImage") {
      auto i = std::make_unique<TImage>();
      ReadControl(p, *i);
      i->Picture = p.Icon("Picture");
      control = i.get();
      component = std::move(i);
    } else if (cls == "TImageList") {
      auto list = std::make_unique<TImageList>();
      ReadImageList(p, *list);
      component = std::move(list);
    } else if (cls == "TTimer") {
      auto t = std::make_unique<TTimer>();
      t->SetEnabled(p.Bool("Enabled", true));
      t->SetInterval(static_cast<unsigned>(std::max(0, p.Int("Interval", 1000))));
      Bind(p, "OnTimer", t->OnTimer);
      component = std::move(t);
    } else {
      p.Fail("unknown class '" + cls + "'");
    }
    p.Finish();
    component->Name = name;
    component->Owner = &form_;
    if (control) control->Native = backend::CreateNativeControl(form_, *control);

    if (auto f = form_.fields_.find(name); f != form_.fields_.end()) {
      if (!f->second(component.get())) p.Fail("is a " + cls + ", which its field cannot hold");
      made_.insert(name);
    }
    form_.components_.push_back(std::move(component));
  }

  void ReadImageList(Properties& p, TImageList& list) {
    list.Width = p.Int("Width", 16);
    list.Height = p.Int("Height", 16);
    list.Masked = p.Bool("Masked", true);
    const std::string sheet = p.String("Bitmap", "");
    const std::string mask = p.String("Mask", "");
    if (sheet.empty()) p.Fail("needs a Bitmap");
    if (list.Masked && mask.empty()) p.Fail("is Masked and needs a Mask");
    if (!list.Masked && !mask.empty()) p.Fail("has a Mask but is not Masked");
    // Errors name the description that asked for the pictures as well as the pictures.
    try {
      const Picture pictures = ReadBmp(EmbeddedResource(sheet), sheet);
      if (list.Masked)
        list.Load(pictures, ReadBmp(EmbeddedResource(mask), mask), sheet + " and " + mask);
      else
        list.Load(pictures, pictures, sheet);
    } catch (const std::runtime_error& e) {
      p.Fail(e.what());
    }
  }

  TForm& form_;
  std::string resource_;
  std::set<std::string> made_;  // published components the description made
};

void TForm::LoadFromDescription(const std::string& resource) { FormLoader(*this, resource).Load(); }
