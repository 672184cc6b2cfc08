#pragma once
// Where the game's data files live, and which names from data may become file paths.
//
// The content folder is the build's own content/ folder unless FERROVALE_CONTENT names another.
// Scene, include and template names come from data files, so only plain relative names (letters,
// digits, spaces, '_', '-', '.', and '/' between non-empty parts, never "." or "..") are turned
// into paths: a name can never reach outside the content folder.
#include <filesystem>
#include <string>
#include <string_view>

namespace ContentPaths {

std::filesystem::path DefaultDir();
const std::filesystem::path& Dir();  // DefaultDir() until SetDir
void SetDir(std::filesystem::path dir);

bool IsSafeName(std::string_view name);
std::filesystem::path ScenePath(std::string_view name);   // <dir>/scenes/<name>.json
std::filesystem::path PrefabPath(std::string_view name);  // <dir>/prefabs/<name>.json
// A path as messages show it: relative to the content folder when inside it.
std::string Display(const std::filesystem::path& path);

}  // namespace ContentPaths
