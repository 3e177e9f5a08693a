// Builds a form from its description: properties, components, and event bindings by handler name.
// What the description cannot say alone (a handler, a field, a picture) stops loading with a message
// that names the resource and the fault.
#include <set>

#include "Error.h"
#include "FormDescription.h"
#include "Resources.h"

namespace {
// A view of the registered table, not a copy, so the table has to live as long as the program
// looks descriptions up. It stays empty until RegisterFormDescriptions runs.
std::span<const FormDescription* const> compiled;
FormDescriptionSource source = nullptr;
}  // namespace

// A second call replaces the table instead of adding to it. The result is always true, so a static
// variable's initialiser can make the call.
bool RegisterFormDescriptions(const FormDescription* const* descriptions, std::size_t count) {
  compiled = {descriptions, count};
  return true;
}

std::span<const FormDescription* const> CompiledFormDescriptions() { return compiled; }

void SetFormDescriptionSource(FormDescriptionSource s) { source = s; }

// Asks the source first, then searches the compiled table in order. When the override source in
// FormParser.cpp answers, the reference holds only until that source parses another description.
const FormDescription& FindFormDescription(const std::string& resource) {
  if (source)
    if (const FormDescription* d = source(resource)) return *d;
  for (const FormDescription* d : compiled)
    if (resource == d->Resource) return *d;
  throw Error("resource " + resource + ": no such form description in the program");
}

class FormLoader {
 public:
  FormLoader(TForm& form, const FormDescription& d) : form_(form), d_(d) {}

  void Load() {
    // Checked first, so a description of another class is refused before anything in the form
    // changes.
    if (form_.ClassName() != d_.Class)
      Fail("", std::string("describes class '") + d_.Class + "', not " + form_.ClassName());
    form_.Name = d_.Name;
    // The form's properties must be in place before CreateNativeWindow, which reads the size,
    // colours and caption from the form.
    ReadForm();
    form_.native_ = backend::CreateNativeWindow(form_);
    // ReadForm set the caption before there was a window, so the new window is told of it here.
    form_.native_->CaptionChanged();

    for (std::size_t i = 0; i < d_.ComponentCount; ++i) ReadComponent(d_.Components[i]);
    // The handlers reach these through their fields; one left unmade would be a null at run time.
    for (const auto& [name, bind] : form_.fields_)
      if (!made_.count(name)) Fail(form_.Name, "has no component named '" + name + "'");
    // A second pass, so every component exists and every field is matched before the first Loaded
    // runs.
    for (const auto& c : form_.components_) c->Loaded();
    // Comes last because the handler may use any component through the form's fields.
    if (form_.OnCreate) form_.OnCreate(&form_);
  }

 private:
  [[noreturn]] void Fail(const std::string& where, const std::string& what) const {
    throw Error(std::string("resource ") + d_.Resource + ": " + (where.empty() ? "" : where + ": ") + what);
  }

  static TFont Font(const FontDescription& f) { return TFont{f.Name, f.Charset, f.Height, f.Color}; }

  ::Picture Icon(const std::string& where, const char* key, const char* name) const {
    // An empty name means no picture was asked for and gives an empty one, not an error.
    if (!*name) return {};
    try {
      return EmbeddedPicture(name, true);
    } catch (const Error& e) {
      // Rethrown with the component and property in front, so the message also says who asked for
      // the picture.
      Fail(where, std::string(key) + ": " + e.what());
    }
  }

  // Looks the name up among the form's handlers and copies the one found into the event. An empty
  // name leaves the event as it was.
  template <class Event>
  void Bind(const std::string& where, const char* key, const char* name, Event& event) {
    if (!*name) return;
    auto it = form_.handlers_.find(name);
    if (it == form_.handlers_.end()) Fail(where, std::string("unknown handler '") + name + "' for " + key);
    // The handlers of all event types share one map, so a known name may hold another signature.
    // get_if then gives null and loading stops.
    const Event* handler = std::get_if<Event>(&it->second);
    if (!handler) Fail(where, std::string("handler '") + name + "' does not fit " + key);
    event = *handler;
  }

  void ReadForm() {
    const std::string where = form_.ClassName();
    form_.SetCaption(d_.Caption);
    form_.ClientWidth = d_.ClientWidth;
    form_.ClientHeight = d_.ClientHeight;
    form_.BorderStyle = d_.BorderStyle;
    form_.BorderIcons = d_.BorderIcons;
    form_.Position = d_.Position;
    form_.Color = d_.Color;
    form_.Font = Font(d_.Font);
    form_.Icon = Icon(where, "Icon", d_.Icon);
    form_.KeyPreview = d_.KeyPreview;
    Bind(where, "OnCreate", d_.OnCreate, form_.OnCreate);
    Bind(where, "OnPaint", d_.OnPaint, form_.OnPaint);
    Bind(where, "OnKeyDown", d_.OnKeyDown, form_.OnKeyDown);
    Bind(where, "OnMouseDown", d_.OnMouseDown, form_.OnMouseDown);
    Bind(where, "OnCloseQuery", d_.OnCloseQuery, form_.OnCloseQuery);
  }

  static void ReadControl(const ComponentDescription& c, TControl& control) {
    control.Left = c.Left;
    control.Top = c.Top;
    control.Width = c.Width;
    control.Height = c.Height;
    control.Visible = c.Visible;
    control.TabOrder = c.TabOrder;
    control.Caption = c.Caption;
    control.ParentFont = c.ParentFont;
    control.Font = Font(c.Font);
  }

  void ReadComponent(const ComponentDescription& c) {
    const std::string name = c.Name;
    std::unique_ptr<TComponent> component;
    // Stays null for an image list or a timer, which therefore gets no native control.
    TControl* control = nullptr;
    const char* cls = "";
    switch (c.Class) {
      case ComponentClass::Button: {
        cls = "TButton";
        auto b = std::make_unique<TButton>();
        ReadControl(c, *b);
        Bind(name, "OnClick", c.OnClick, b->OnClick);
        // Taken before the move: ownership passes to component, but the object stays where it is,
        // so the pointer remains good.
        control = b.get();
        component = std::move(b);
        break;
      }
      case ComponentClass::Label: {
        cls = "TLabel";
        auto l = std::make_unique<TLabel>();
        ReadControl(c, *l);
        control = l.get();
        component = std::move(l);
        break;
      }
      case ComponentClass::Image: {
        cls = "TImage";
        auto i = std::make_unique<TImage>();
        ReadControl(c, *i);
        i->Picture = Icon(name, "Picture", c.Picture);
        control = i.get();
        component = std::move(i);
        break;
      }
      case ComponentClass::ImageList: {
        cls = "TImageList";
        auto list = std::make_unique<TImageList>();
        ReadImageList(c, *list);
        component = std::move(list);
        break;
      }
      case ComponentClass::Timer: {
        cls = "TTimer";
        auto t = std::make_unique<TTimer>();
        t->SetEnabled(c.Enabled);
        // The parser raises a negative Interval to 0, so the cast cannot wrap a value it produced.
        t->SetInterval(static_cast<unsigned>(c.Interval));
        Bind(name, "OnTimer", c.OnTimer, t->OnTimer);
        component = std::move(t);
        break;
      }
    }
    // Reached only when Class holds a value outside the enumeration.
    if (!component) Fail(name, "unknown class");
    component->Name = name;
    component->Owner = &form_;
    // Made only now because the front end is promised a control whose properties are already read.
    if (control) control->Native = backend::CreateNativeControl(form_, *control);

    // A component without a matching field is allowed and lives only in the form's list. With one,
    // the stored function is given the component and returns false when the type does not fit.
    if (auto f = form_.fields_.find(name); f != form_.fields_.end()) {
      if (!f->second(component.get())) Fail(name, std::string("is a ") + cls + ", which its field cannot hold");
      made_.insert(name);
    }
    // The form takes ownership here; pointers already given to the field and the native control
    // still point to the same object.
    form_.components_.push_back(std::move(component));
  }

  void ReadImageList(const ComponentDescription& c, TImageList& list) const {
    list.Width = c.Width;
    list.Height = c.Height;
    list.Masked = c.Masked;
    const std::string sheet = c.Bitmap, mask = c.Mask;
    // Errors name the description that asked for the pictures as well as the pictures.
    try {
      const Picture pictures = EmbeddedPicture(sheet, false);
      // Without a mask the sheet is passed in both places, and only the sheet is named for
      // messages.
      if (list.Masked)
        list.Load(pictures, EmbeddedPicture(mask, false), sheet + " and " + mask);
      else
        list.Load(pictures, pictures, sheet);
    } catch (const Error& e) {
      Fail(c.Name, e.what());
    }
  }

  TForm& form_;
  const FormDescription& d_;
  std::set<std::string> made_;  // published components the description made
};

void TForm::LoadFromDescription(const std::string& resource) {
  FormLoader(*this, FindFormDescription(resource)).Load();
}
