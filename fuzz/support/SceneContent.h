#pragma once
// A content folder of the fuzzer's own for the scene and template targets: the shipped templates
// (content/prefabs) are linked in, so fuzzed data can name the real trains and effects, and the
// fuzzed file is written beside them for the loader to read by name, as the game reads its scenes.
#include <filesystem>
#include <string_view>

#include "platform/core/Engine.h"
#include "platform/scene/ContentPaths.h"
#include "platform/scene/SceneFiles.h"
#include "support/FuzzSupport.h"

namespace fuzzsupport {

class SceneContent {
 public:
  SceneContent() {
    QuietLog();
    Engine::Get().Reset();
    const std::filesystem::path shipped = std::filesystem::path(FERRO_REPO_DIR) / "content" / "prefabs";
    std::filesystem::create_directories(dir_.path() / "scenes");
    std::filesystem::create_directories(dir_.path() / "prefabs");
    for (const char* folder : {"Trains", "Effects"})
      std::filesystem::create_directory_symlink(shipped / folder, dir_.path() / "prefabs" / folder);
    ContentPaths::SetDir(dir_.path());
  }

  // Writes content/<relative> and forgets every parsed file, so the next check reads it afresh.
  void Put(const char* relative, std::string_view bytes) const {
    dir_.Write(relative, bytes);
    SceneFiles::ClearCache();
  }

 private:
  ScratchDir dir_;
};

}  // namespace fuzzsupport
