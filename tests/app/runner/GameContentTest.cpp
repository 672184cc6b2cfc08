// Every scene the game lists must check clean against the game's registered components, and the
// first must load: the app starts there. Lives with the runner, which links every game module.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/SceneManager.h"
#include "platform/scene/SceneFiles.h"

TEST(GameContentTest, EveryListedSceneIsSoundAndTheFirstOneLoads) {
  Engine::Get().Reset();
  SceneManager::Reset();
  ASSERT_TRUE(SceneFiles::Install(FERRO_CONTENT_DIR));
  ASSERT_FALSE(SceneManager::BuildList().empty());
  for (const std::string& name : SceneManager::BuildList()) {
    std::string error;
    EXPECT_TRUE(SceneFiles::Check(name, error)) << error;
  }
  EXPECT_TRUE(SceneManager::LoadSceneNow(SceneManager::BuildList().front())) << SceneManager::LastError();
  EXPECT_FALSE(Engine::Get().RootObjects().empty());
  Engine::Get().Reset();
  SceneManager::Reset();
}
