// The checked-in theme scene and templates: what the layouts produce, and sound for the loader.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/core/Engine.h"
#include "platform/scene/Prefabs.h"
#include "platform/scene/SceneFiles.h"
#include "trackbuilder/Theme.h"

namespace {

std::filesystem::path Content() { return std::filesystem::path(FERRO_CONTENT_DIR); }

std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace

TEST(ContentTest, CheckedInFilesAreWhatTheLayoutsBuild) {
  std::vector<trackbuilder::OutputFile> files;
  std::vector<std::string> errors;
  ASSERT_TRUE(trackbuilder::BuildContent(Content(), files, errors)) << errors.front();
  ASSERT_FALSE(files.empty());
  for (const auto& f : files) {
    const std::string old = ReadText(Content() / f.path);
    if (old == f.text) continue;
    // Name the first line that differs, so a stale file is easy to tell from a builder change.
    std::istringstream a(old), b(f.text);
    std::string la, lb;
    int line = 0;
    while (std::getline(a, la) && std::getline(b, lb) && la == lb) ++line;
    ADD_FAILURE() << f.path << " is out of date from line " << line + 1 << " (run ferro_trackbuilder " << Content().string()
                  << ")\n  checked in: " << la.substr(0, 200) << "\n  built:      " << lb.substr(0, 200);
  }
}

TEST(ContentTest, ThemeSceneAndTrainTemplatesCheckClean) {
  SceneFiles::ClearCache();
  Prefabs::Clear();
  std::string error;
  EXPECT_TRUE(SceneFiles::Check("GreenIland_theme", error)) << error;
  for (int i = 1; i <= 20; ++i) {
    std::vector<std::string> errors;
    EXPECT_NE(Prefabs::Get("Trains/Train" + std::to_string(i), &errors), nullptr)
        << "Trains/Train" << i << ": " << (errors.empty() ? "" : errors.front());
  }
}
