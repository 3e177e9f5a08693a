// make_forms: checks the game's form descriptions by making its windows from them on the headless
// front end, as the program will, then writes them out as the C++ data the program carries.
// Usage: make_forms OUT.cpp DESCRIPTION.json...; a fault in a description stops the build, named.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "FormParser.h"
#include "FormWriter.h"
#include "Random.h"
#include "Unit1.h"
#include "Unit2.h"

namespace {

std::vector<std::uint8_t> ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error(path.string() + ": cannot be read");
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every window the game makes, made as main makes them; any fault throws.
void MakeTheWindows() {
  SeededRandom random(1);
  SetRandomSource(&random);
  try {
    Application->CreateForm(Form1);
    Application->CreateForm(Form2);
  } catch (...) {
    Application->DestroyForms();
    Strip.reset();
    SetRandomSource(nullptr);
    throw;
  }
  Application->DestroyForms();
  Strip.reset();
  SetRandomSource(nullptr);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: make_forms OUT.cpp DESCRIPTION.json...\n");
    return 2;
  }
  try {
    std::vector<std::unique_ptr<ParsedForm>> parsed;
    std::vector<const FormDescription*> forms;
    std::string names;
    for (int i = 2; i < argc; ++i) {
      const std::filesystem::path path = argv[i];
      const std::string resource = path.filename().string();
      const auto bytes = ReadFile(path);
      OverrideFormDescription(resource, bytes);
      parsed.push_back(ParseFormDescription(resource, bytes));
      forms.push_back(&parsed.back()->Form);
      names += (names.empty() ? "" : ", ") + resource;
    }
    MakeTheWindows();
    RestoreFormDescriptions();

    const std::string text = WriteFormDescriptions(forms, names);
    // Left alone when unchanged, so nothing that includes it is rebuilt.
    std::ifstream old(argv[1], std::ios::binary);
    std::stringstream current;
    current << old.rdbuf();
    if (!old || current.str() != text) {
      std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
      out << text;
      if (!out.flush()) throw std::runtime_error(std::string(argv[1]) + ": cannot be written");
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "make_forms: %s\n", e.what());
    return 1;
  }
  return 0;
}
