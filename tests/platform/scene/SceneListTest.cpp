// The scene list, installing the loader, the content folder, and the game's own content.
#include <cstdlib>
#include <optional>

#include "SceneTestSupport.h"
#include "platform/scene/ContentPaths.h"

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Positions count from 0 in file order, so LifeA, third in the list, has position 2. Other tests
// load by these numbers, and reordering the fixture list would break them.
TEST_F(SceneTest, InstallReadsTheSceneListAsBuildPositions) {
  EXPECT_THAT(SceneManager::BuildList(), ElementsAre("Station", "Yard", "LifeA", "LifeB", "Broken/BadValue"));
  EXPECT_EQ(SceneManager::BuildIndexOf("LifeA"), 2);
  ASSERT_TRUE(SceneManager::LoadSceneNow("LifeA"));
  EXPECT_EQ(SceneManager::ActiveSceneBuildIndex(), 2);
  // A scene that has a file but is not listed cannot be loaded.
  EXPECT_FALSE(SceneManager::LoadScene("Broken/UnknownType"));
  EXPECT_THAT(SceneManager::LastError(), HasSubstr("not in the scene list"));
}

// Uses plain TEST, without the SceneTest fixture: ReadSceneList is given a full path and needs no
// installed content folder.
TEST(SceneListTest, BadListsAreRefusedWithTheReason) {
  const std::string lists = std::string(FERRO_TEST_DATA_DIR) + "/fixtures/lists/";
  const std::pair<const char*, const char*> cases[] = {
      {"NotArray.json", "expected an array of scene names"},
      {"Duplicate.json", "scene \"Station\" is listed twice"},
      {"Unsafe.json", "entry 1 (\"../outside\") is not a plain scene name"},
      {"Missing.json", "cannot read the file"},
  };
  for (const auto& [file, fragment] : cases) {
    std::vector<std::string> names{"stale"};
    std::string error;
    EXPECT_FALSE(SceneFiles::ReadSceneList(lists + file, names, error)) << file;
    EXPECT_THAT(error, HasSubstr(fragment)) << file;
  }
}

TEST(SceneListTest, SafeNamesStayInsideTheContentFolder) {
  // Spaces, dots, dashes and underscores are fine inside a part, and a slash may separate parts.
  for (const char* good : {"MenuScene", "City theme", "Broken/BadValue", "GreenIland_theme", "Level-2.v1"})
    EXPECT_TRUE(ContentPaths::IsSafeName(good)) << good;
  // Covers the empty name, dot parts, absolute paths, empty parts, backslashes, a leading space, a
  // control character and a colon as in a drive letter.
  for (const char* bad : {"", "..", "../x", "a/../b", "/etc/passwd", "a//b", "a/", "./a", "a\\b", " a", "a\nb", "C:x"})
    EXPECT_FALSE(ContentPaths::IsSafeName(bad)) << bad;
  std::string error;
  EXPECT_FALSE(SceneFiles::Check("../scenes/Station", error));
  EXPECT_THAT(error, HasSubstr("scene name \"../scenes/Station\" is not a plain relative name"));
}

// The environment belongs to the whole process, so the test puts back what it found. The checks
// are EXPECT, not ASSERT, so a failed one still reaches the restoring line.
TEST(SceneListTest, ContentFolderComesFromTheEnvironmentWhenSet) {
  std::optional<std::string> old;
  // Copied into a string because the pointer from getenv may no longer be valid after setenv or
  // unsetenv.
  if (const char* v = std::getenv("FERROVALE_CONTENT")) old = v;
  setenv("FERROVALE_CONTENT", "/somewhere/else", 1);
  EXPECT_EQ(SceneFiles::DefaultContentDir(), std::filesystem::path("/somewhere/else"));
  unsetenv("FERROVALE_CONTENT");
  EXPECT_EQ(SceneFiles::DefaultContentDir(), std::filesystem::path(FERRO_CONTENT_DIR));
  // When the variable was not set at the start, the unsetenv above has already restored that
  // state.
  if (old) setenv("FERROVALE_CONTENT", old->c_str(), 1);
}
