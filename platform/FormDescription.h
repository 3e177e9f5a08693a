// A form description as plain data: what the build compiles into the program, and what the parser reads.
#pragma once

#include <cstddef>
#include <span>
#include <string>

#include "Forms.h"

// Every value is read and checked already: names, sizes, enumerations, colours, and each control's
// font with its owner's filled in. Only what needs the form class (its handlers and fields) or other
// resources (pictures) is left to the loader. Text is UTF-8; "" stands for an absent name.
struct FontDescription {
  const char* Name;
  const char* Charset;
  int Height;
  TColor Color;
};

enum class ComponentClass { Button, Label, Image, ImageList, Timer };

struct ComponentDescription {
  ComponentClass Class;
  const char* Name;
  int Left, Top, Width, Height;  // Width and Height are an image list's cell size too
  bool Visible;
  int TabOrder;
  const char* Caption;
  bool ParentFont;
  FontDescription Font;
  const char* Picture;   // TImage: an icon resource
  const char* OnClick;   // TButton
  bool Masked;           // TImageList, with its sheet and mask resources
  const char* Bitmap;
  const char* Mask;
  bool Enabled;          // TTimer
  int Interval;
  const char* OnTimer;
};

struct FormDescription {
  const char* Resource;  // the file it was written in, for messages
  const char* Class;
  const char* Name;
  const char* Caption;
  int ClientWidth, ClientHeight;
  TBorderStyle BorderStyle;
  unsigned BorderIcons;
  TPosition Position;
  TColor Color;
  FontDescription Font;
  const char* Icon;
  bool KeyPreview;
  const char* OnCreate;
  const char* OnPaint;
  const char* OnKeyDown;
  const char* OnMouseDown;
  const char* OnCloseQuery;
  const ComponentDescription* Components;
  std::size_t ComponentCount;
};

// Called by the build's generated table before main.
bool RegisterFormDescriptions(const FormDescription* const* descriptions, std::size_t count);
// The compiled descriptions, in the order the build listed them.
std::span<const FormDescription* const> CompiledFormDescriptions();

// Tests, fuzzing and the build's own check read descriptions at run time: a source put in front of
// the compiled ones answers first; it returns nullptr to leave a resource to them.
using FormDescriptionSource = const FormDescription* (*)(const std::string& resource);
void SetFormDescriptionSource(FormDescriptionSource source);

// The description of a resource; throws Error naming it when there is none.
const FormDescription& FindFormDescription(const std::string& resource);
