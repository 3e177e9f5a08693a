// The base of everything a form description can create.
#pragma once

#include <string>

#include "Types.h"

class TForm;

class TComponent : public TObject {
 public:
  std::string Name;
  TForm* Owner = nullptr;
  // Runs after every property of the component has been read.
  virtual void Loaded() {}
};
