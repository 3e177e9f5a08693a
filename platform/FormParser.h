// The reader of form descriptions written as JSON: for the build's form compiler, the tests and fuzzing.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "FormDescription.h"

// A description read at run time, owning the text and components it points at.
struct ParsedForm {
  FormDescription Form{};
  std::vector<ComponentDescription> Components;
  std::deque<std::string> Text;
};

// Reads `json`, the text of `resource`; throws Error naming the resource and the fault:
// bad JSON, an unknown property, class or value, a value of the wrong type or out of range.
std::unique_ptr<ParsedForm> ParseFormDescription(const std::string& resource, std::span<const std::uint8_t> json);

// Puts a description read from `json` in place of the compiled one, from the next time a form loads
// it; a fault in it shows then, as the loading form's error. RestoreFormDescriptions puts them back.
void OverrideFormDescription(const std::string& resource, std::vector<std::uint8_t> json);
void RestoreFormDescriptions();
