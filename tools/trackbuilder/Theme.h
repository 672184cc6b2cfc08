#pragma once
// A theme scene: the folder content/levels/<Scene>/ holds one layout per level (LevelN.track);
// the builder writes content/scenes/<Scene>.json with the scene's shared objects (LevelEnabler,
// main camera with its rig, sound controller, night lighting, the driving interface) and one
// level root per layout, and the locomotive templates under content/prefabs/.
#include <filesystem>
#include <string>
#include <vector>

#include "trackbuilder/Catalogue.h"
#include "trackbuilder/Json.h"
#include "trackbuilder/Layout.h"

namespace trackbuilder {

// The whole scene file for the given layouts (in level order). False with the reasons in `errors`.
bool BuildThemeScene(const std::vector<LevelLayout>& levels, const std::vector<CatalogueLevel>& catalogue, Json& scene,
                     std::vector<std::string>& errors);

// Everything the builder writes, as (path relative to the content folder, text) pairs: every theme
// folder under <contentDir>/levels, and the templates. False with the reasons in `errors`.
struct OutputFile {
  std::filesystem::path path;
  std::string text;
};
bool BuildContent(const std::filesystem::path& contentDir, std::vector<OutputFile>& files, std::vector<std::string>& errors);

// The text a JSON document is written as: two-space indentation, with short arrays of numbers
// kept on one line so the files stay readable.
std::string Dump(const Json& j);

}  // namespace trackbuilder
