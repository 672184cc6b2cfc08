/*
 * Reads a JSON file into a shared, read-only document and keeps it by path in one static map, so a
 * second Load of that path returns the same document without touching the disk.
 */
#include "platform/scene/JsonFiles.h"

#include <fstream>
#include <sstream>
#include <unordered_map>

#include "platform/core/JsonInput.h"
#include "platform/scene/ContentPaths.h"

namespace {

std::unordered_map<std::string, std::shared_ptr<const nlohmann::json>>& Cache() {
  static std::unordered_map<std::string, std::shared_ptr<const nlohmann::json>> cache;
  return cache;
}

}  // namespace

namespace JsonFiles {

std::shared_ptr<const nlohmann::json> Load(const std::filesystem::path& path, std::string& error) {
  // "content/a/../b.json" and "content/b.json" share one entry. Normalising is lexical only, so
  // links on disk are not followed.
  const std::string key = path.lexically_normal().string();
  auto& cache = Cache();
  if (auto it = cache.find(key); it != cache.end()) return it->second;

  std::ifstream in(path, std::ios::binary);
  std::error_code ec;
  // An input stream can open a directory on some platforms, so being open is not enough.
  if (!in || std::filesystem::is_directory(path, ec)) {
    error = ContentPaths::Display(path) + ": cannot read the file";
    return nullptr;
  }
  std::ostringstream text;
  text << in.rdbuf();
  std::string parseError;
  std::optional<nlohmann::json> parsed = JsonInput::Parse(text.str(), /*ignoreComments=*/true, parseError);
  if (!parsed) {
    error = ContentPaths::Display(path) + ": not valid JSON: " + parseError;
    return nullptr;
  }
  auto doc = std::make_shared<const nlohmann::json>(std::move(*parsed));
  cache.emplace(key, doc);
  return doc;
}

void Clear() { Cache().clear(); }

}  // namespace JsonFiles
