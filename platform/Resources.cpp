// Registry of embedded resources, with test overrides on top.
#include "Resources.h"

#include <algorithm>
#include <map>
#include "Error.h"

namespace {
// The files and pictures are views of the registered tables, which must stay alive; only overrides
// owns its bytes.
struct Registry {
  std::map<std::string, std::span<const std::uint8_t>> files;
  std::span<const CompiledPicture> pictures;
  std::map<std::string, std::vector<std::uint8_t>> overrides;
  // Set by the first override: only a program that overrides carries the file readers and the look-up.
  bool (*readOverride)(const std::string& name, bool icon, Picture& out) = nullptr;
};
// Built on first use: the generated tables register during static initialisation.
Registry& TheRegistry() {
  static Registry registry;
  return registry;
}

// False means there is no override and the caller goes on to the built-in picture. An error from a
// reader passes through, so a damaged override is not hidden by the original.
bool ReadOverride(const std::string& name, bool icon, Picture& out) {
  const auto& overrides = TheRegistry().overrides;
  const auto o = overrides.find(name);
  if (o == overrides.end()) return false;
  out = icon ? ReadIco(o->second, name) : ReadBmp(o->second, name);
  return true;
}

}  // namespace

// Calls add up, and a name registered again takes the newer data. The constant result lets a
// static initialiser make the call.
bool RegisterEmbeddedFiles(const EmbeddedFile* files, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i)
    TheRegistry().files[files[i].Name] = {files[i].Data, files[i].Size};
  return true;
}

std::span<const std::uint8_t> EmbeddedResource(const std::string& name) {
  Registry& r = TheRegistry();
  // An override wins over the embedded file. The span points into the override's own vector, so it
  // must not be used after that name is overridden again or RestoreResources runs.
  if (auto o = r.overrides.find(name); o != r.overrides.end()) return o->second;
  if (auto f = r.files.find(name); f != r.files.end()) return f->second;
  throw Error("resource " + name + ": not found in the program");
}

Picture UnpackPicture(const CompiledPicture& c) {
  const std::size_t size = static_cast<std::size_t>(c.Width) * c.Height;
  Picture p{c.Width, c.Height, std::vector<Pixel>(size)};
  std::size_t at = 0;
  for (std::size_t i = 0; i < c.RunCount && at < size; ++i) {
    // The stored byte is the length less one, so 0 means 1 pixel and 255 means 256: the pair 2, 4
    // writes palette entry 2 five times. The min keeps a run from passing the picture's end;
    // pixels no run reaches stay 0.
    const std::size_t length = std::min<std::size_t>(c.Runs[2 * i + 1] + 1u, size - at);
    std::fill_n(p.Pixels.begin() + static_cast<std::ptrdiff_t>(at), length, c.Palette[c.Runs[2 * i]]);
    at += length;
  }
  return p;
}

bool RegisterCompiledPictures(const CompiledPicture* pictures, std::size_t count) {
  // Unlike the files, this replaces the earlier table, so only the last one registered is
  // searched.
  TheRegistry().pictures = {pictures, count};
  return true;
}

Picture EmbeddedPicture(const std::string& name, bool icon) {
  Registry& r = TheRegistry();
  // The pointer is null until something is overridden, hence the test before the call.
  if (Picture read; r.readOverride && r.readOverride(name, icon, read)) return read;
  for (const CompiledPicture& c : r.pictures) {
    if (name != c.Name) continue;
    // As the file's reader would have it.
    if (c.Icon != icon) throw PictureError("resource " + name + (icon ? ": not an icon file" : ": not a BMP file"));
    return UnpackPicture(c);
  }
  throw Error("resource " + name + ": not found in the program");
}

void OverrideResource(const std::string& name, std::vector<std::uint8_t> bytes) {
  TheRegistry().overrides[name] = std::move(bytes);
  TheRegistry().readOverride = ReadOverride;
}

// readOverride stays set, but with the map empty it finds nothing and the built-in pictures are
// used again.
void RestoreResources() { TheRegistry().overrides.clear(); }
