// Fuzz target: the game's windows made from an arbitrary form description on the headless front end,
// through the reader the form compiler uses and the loader the program runs.
// A description it cannot use must fail with the program's Error; anything else is a finding.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Error.h"
#include "FormParser.h"
#include "Random.h"
#include "Unit1.h"
#include "Unit2.h"

namespace {

template <class Form>
void Create(Form*& reference, const char* resource, const std::uint8_t* data, std::size_t size) {
  OverrideFormDescription(resource, std::vector<std::uint8_t>(data, data + size));
  try {
    Application->CreateForm(reference);
  } catch (const Error&) {
  }
  Application->DestroyForms();
  reference = nullptr;
  Strip.reset();
  RestoreFormDescriptions();
}

}  // namespace

// Each input is tried as the description of either window.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static SeededRandom random(1);
  SetRandomSource(&random);
  Create(Form1, "Form1.json", data, size);
  Create(Form2, "Form2.json", data, size);
  return 0;
}
