// The advertising controller: one per process, found from anywhere, and shows only loaded ads.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "services/AdManager.h"

namespace {

class AdManagerTest : public ::testing::Test {
 protected:
  void SetUp() override { Engine::Get().Reset(); }
  void TearDown() override {
    Engine::Get().Reset();
    // The static pointer belongs to the process, not to the engine, so it is cleared by hand.
    // Otherwise the next test could start with a pointer to a controller that is gone.
    AdManager::Instance = nullptr;
  }
};

TEST_F(AdManagerTest, ASecondControllerRemovesItselfAndTheFirstSurvivesSceneLoads) {
  AdManager* first = Engine::Get().CreateObject("AdManager")->AddComponent<AdManager>();
  EXPECT_EQ(AdManager::Instance, first);
  GameObject* secondObject = Engine::Get().CreateObject("AdManager");
  secondObject->AddComponent<AdManager>();
  // The count is checked only after a frame, which gives the second controller the chance to
  // remove itself.
  Engine::Get().Frame(0.02f);
  EXPECT_EQ(AdManager::Instance, first);
  EXPECT_EQ(Engine::Get().FindObjectsOfType<AdManager>().size(), 1u);

  // This stands for a scene change: the first controller must stay registered although the scene's
  // objects are destroyed.
  Engine::Get().DestroySceneObjects();
  EXPECT_EQ(AdManager::Instance, first);
}

TEST_F(AdManagerTest, InstanceIsTheAwakeControllerUntilItIsDestroyed) {
  EXPECT_EQ(AdManager::Instance, nullptr);
  AdManager* ads = Engine::Get().CreateObject("Ads")->AddComponent<AdManager>();
  // No frame has run yet, so the controller has to register itself while the component is being
  // added.
  EXPECT_EQ(AdManager::Instance, ads);
  Engine::Get().Destroy(&ads->gameObject());
  Engine::Get().Frame(0.02f);
  EXPECT_EQ(AdManager::Instance, nullptr);
}

TEST_F(AdManagerTest, ShowsOnlyALoadedAdAndSpendsIt) {
  AdManager* ads = Engine::Get().CreateObject("AdManager")->AddComponent<AdManager>();
  // Nothing has loaded yet, so both requests must leave the counters at 0.
  ads->ShowInterstitial();
  ads->ShowRewarded();
  EXPECT_EQ(ads->interstitialsShown, 0);
  EXPECT_EQ(ads->rewardedShown, 0);

  ads->SetAdsReady(true, true);
  ads->ShowInterstitial();
  ads->ShowInterstitial();  // the next one has not loaded yet
  // The interstitial is already spent here, so this also shows that the two kinds of ad are used
  // up separately.
  ads->ShowRewarded();
  EXPECT_EQ(ads->interstitialsShown, 1);
  EXPECT_EQ(ads->rewardedShown, 1);
  ads->OnRewardedEarned();  // no driving scene: the reward changes nothing (and does not fail)
}

}  // namespace
