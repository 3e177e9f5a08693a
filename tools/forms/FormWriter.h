// Writes form descriptions out as C++ data, the form the program carries them in.
#pragma once

#include <span>
#include <string>

#include "FormDescription.h"

// A whole source file: the descriptions as constant data, registered under their resource names.
// The same descriptions always give the same text, so it also serves to compare two sets of them.
std::string WriteFormDescriptions(std::span<const FormDescription* const> forms, const std::string& madeFrom);
