#pragma once
// Shared fixtures of the system tests: the common scratch helpers and reading a file back.
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "support/Scratch.h"

namespace testsupport {

inline std::optional<std::string> ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace testsupport
