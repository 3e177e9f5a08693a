// Registry of embedded resources, with test overrides on top.
#include "Resources.h"

#include <map>
#include "Error.h"

namespace {
struct Registry {
  std::map<std::string, std::span<const std::uint8_t>> files;
  std::map<std::string, std::vector<std::uint8_t>> overrides;
};
// Built on first use: the generated tables register during static initialisation.
Registry& TheRegistry() {
  static Registry registry;
  return registry;
}
}  // namespace

bool RegisterEmbeddedFiles(const EmbeddedFile* files, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i)
    TheRegistry().files[files[i].Name] = {files[i].Data, files[i].Size};
  return true;
}

std::span<const std::uint8_t> EmbeddedResource(const std::string& name) {
  Registry& r = TheRegistry();
  if (auto o = r.overrides.find(name); o != r.overrides.end()) return o->second;
  if (auto f = r.files.find(name); f != r.files.end()) return f->second;
  throw Error("resource " + name + ": not found in the program");
}

void OverrideResource(const std::string& name, std::vector<std::uint8_t> bytes) {
  TheRegistry().overrides[name] = std::move(bytes);
}

void RestoreResources() { TheRegistry().overrides.clear(); }
