/*
 * Locates scene and prefab files under one content directory, checks content names and shortens
 * paths for display. The directory is settled on the first Dir() call, from the environment or the
 * built-in path, and then kept until SetDir() replaces it.
 */
#include "platform/scene/ContentPaths.h"

#include <cstdlib>
#include <optional>

namespace {

std::optional<std::filesystem::path>& Installed() {
  static std::optional<std::filesystem::path> dir;
  return dir;
}

bool SafeChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' || c == '_' ||
         c == '-' || c == '.';
}

}  // namespace

namespace ContentPaths {

std::filesystem::path DefaultDir() {
  // A variable that is set but empty counts as unset.
  if (const char* env = std::getenv("FERROVALE_CONTENT"); env && *env) return env;
  return FERRO_CONTENT_DIR;
}

const std::filesystem::path& Dir() {
  auto& dir = Installed();
  if (!dir) dir = DefaultDir();
  return *dir;
}

void SetDir(std::filesystem::path dir) { Installed() = std::move(dir); }

bool IsSafeName(std::string_view name) {
  if (name.empty() || name.size() > 200) return false;
  std::size_t start = 0;
  // The bound includes the end of the string so that a trailing slash yields one last empty part
  // and is refused: "a/b" passes, while "a/", "/a", "a//b" and "../a" fail.
  while (start <= name.size()) {
    const std::size_t slash = name.find('/', start);
    const std::string_view part = name.substr(start, slash == std::string_view::npos ? slash : slash - start);
    if (part.empty() || part == "." || part == ".." || part.front() == ' ' || part.back() == ' ') return false;
    for (char c : part)
      if (!SafeChar(c)) return false;
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  return true;
}

std::filesystem::path ScenePath(std::string_view name) {
  return Dir() / "scenes" / (std::string(name) + ".json");
}

std::filesystem::path PrefabPath(std::string_view name) {
  return Dir() / "prefabs" / (std::string(name) + ".json");
}

std::string Display(const std::filesystem::path& path) {
  const std::filesystem::path rel = path.lexically_relative(Dir());
  // The comparison is on path text alone, without touching the disk. A result starting with ".."
  // lies outside the content directory, so the full path is shown instead.
  if (!rel.empty() && *rel.begin() != "..") return rel.generic_string();
  return path.generic_string();
}

}  // namespace ContentPaths
