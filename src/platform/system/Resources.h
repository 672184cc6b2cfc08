#pragma once
// Read-only game content shipped beside the program: text resources by name and images by path.
// The content folder is the source tree's content/ folder, or the FERROVALE_CONTENT environment
// setting when it is set (installed builds, tests with their own fixtures).
//
// Resource names are data (they come from scenes and tables), so a name that is absolute or that
// climbs out of the content folder with ".." is refused, never resolved.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Resources {

std::filesystem::path ContentDir();

// The text of the resource `name` ("MultiLanguage_train", "LevelData"): the first of
// <content>/<name>.txt, .tsv, .xml and .json that exists. A UTF-8 byte order mark is removed.
// nullopt (and a log line) when the name is refused or no such file can be read.
std::optional<std::string> LoadText(std::string_view name);

// The image file for `path` ("english/PlayButton"): <content>/<path>.png, or <content>/<path>
// itself when `path` already ends in ".png". nullopt when refused or absent.
std::optional<std::filesystem::path> ImagePath(std::string_view path);

// True when `name` may be looked up: relative, no ".." part, no backslash, no NUL.
bool IsSafeName(std::string_view name);

}  // namespace Resources
