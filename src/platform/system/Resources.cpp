/*
 * Turns names that come from data into files under one content folder. Both look-ups pass the name
 * through the same check, join it to the folder, settle the extension and test that a regular file
 * is there; a refusal or a miss comes back as nullopt. Nothing is cached, so the folder setting
 * and the file are read afresh on each call.
 */
#include "platform/system/Resources.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <system_error>

#include "platform/core/Log.h"

namespace Resources {
namespace {

std::string Printable(std::string_view text) {
  std::string out(text.substr(0, 200));
  for (char& c : out) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7F) c = '?';
  }
  return out;
}

// The error_code overload reports a failed query as false instead of throwing.
bool IsRegularFile(const std::filesystem::path& path) {
  std::error_code error;
  return std::filesystem::is_regular_file(path, error);
}

std::optional<std::string> ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  // The extra parentheses keep this line from being parsed as a function declaration.
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return text;
}

}  // namespace

std::filesystem::path ContentDir() {
  const char* setting = std::getenv("FERROVALE_CONTENT");
  if (setting && *setting) return setting;
  return FERRO_CONTENT_DIR;
}

bool IsSafeName(std::string_view name) {
  if (name.empty() || name.front() == '/') return false;
  if (name.find('\0') != std::string_view::npos || name.find('\\') != std::string_view::npos) {
    return false;
  }
  std::string_view rest = name;
  // Compares whole parts between slashes: "a/../b" is refused at its second part, while "a..b"
  // passes.
  while (true) {
    const std::size_t slash = rest.find('/');
    if (rest.substr(0, slash) == "..") return false;
    if (slash == std::string_view::npos) return true;
    rest.remove_prefix(slash + 1);
  }
}

std::optional<std::string> LoadText(std::string_view name) {
  if (!IsSafeName(name)) {
    Log::Warning("Resources: refused text resource name \"{}\"", Printable(name));
    return std::nullopt;
  }
  const std::filesystem::path base = ContentDir() / std::string(name);
  for (const char* extension : {".txt", ".tsv", ".xml", ".json"}) {
    std::filesystem::path path = base;
    // += extends the file name as it stands; /= would add a folder level, and replace_extension
    // would turn "a.b" into "a.txt".
    path += extension;
    if (!IsRegularFile(path)) continue;
    std::optional<std::string> text = ReadFile(path);
    // A file that exists but cannot be read ends the search; later extensions are not tried.
    if (!text) {
      Log::Error("Resources: cannot read {}", path.string());
      return std::nullopt;
    }
    if (text->starts_with("\xEF\xBB\xBF")) text->erase(0, 3);
    return text;
  }
  Log::Warning("Resources: no text resource \"{}\"", Printable(name));
  return std::nullopt;
}

std::optional<std::filesystem::path> ImagePath(std::string_view path) {
  if (!IsSafeName(path)) {
    Log::Warning("Resources: refused image path \"{}\"", Printable(path));
    return std::nullopt;
  }
  std::filesystem::path file = ContentDir() / std::string(path);
  if (!path.ends_with(".png")) file += ".png";
  if (!IsRegularFile(file)) return std::nullopt;
  return file;
}

}  // namespace Resources
