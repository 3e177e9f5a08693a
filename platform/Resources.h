// The files the build embeds into the program (form descriptions, sprite sheets, icon), by file name.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

struct EmbeddedFile {
  const char* Name;
  const unsigned char* Data;
  std::size_t Size;
};

// Called by the build's generated table before main.
bool RegisterEmbeddedFiles(const EmbeddedFile* files, std::size_t count);

// The bytes of a resource; throws Error naming it when there is none.
std::span<const std::uint8_t> EmbeddedResource(const std::string& name);

// Tests put a damaged copy in place of a resource, and put the real ones back.
void OverrideResource(const std::string& name, std::vector<std::uint8_t> bytes);
void RestoreResources();
