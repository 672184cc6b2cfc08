/*
 * Keeps a single ad controller across scenes and tracks two ad slots with flags and counters.
 * SetAdsReady fills the slots, and each Show call spends a loaded one or returns without effect.
 * The reward comes separately through OnRewardedEarned, which passes it to the current level.
 */
#include "services/AdManager.h"

#include "level/LevelEnabler.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/core/SceneManager.h"
#include "platform/system/Application.h"

void AdManager::Awake() {
  // Coming back to the first scene must not make a second controller.
  if (AdManager* live = Instance.get(); live && live != this) {
    Engine::Get().Destroy(&gameObject());
    return;
  }
  Instance = this;
  if (!gameObject().transform().Parent()) Engine::Get().DontDestroyOnLoad(&gameObject());
}

void AdManager::OnDestroy() {
  // A duplicate removed by Awake must not clear the handle of the controller that stays.
  if (Instance.get() == this) Instance = nullptr;
}

void AdManager::SetAdsReady(bool interstitial, bool rewarded) {
  interstitialLoaded = interstitial;
  rewardedLoaded = rewarded;
}

void AdManager::ShowInterstitial() {
  if (!interstitialLoaded) return;
  ++interstitialsShown;
  // The shown ad is spent; the next one is requested at once and is not ready until it loads.
  interstitialLoaded = false;
}

void AdManager::ShowRewarded() {
  if (!rewardedLoaded) return;
  ++rewardedShown;
  // Showing only spends the slot; no reward is given here.
  rewardedLoaded = false;
}

void AdManager::OnRewardedEarned() {
  LevelEnabler* level = LevelEnabler::mee.get();
  // The reward is dropped unless a level exists and its lvlenablepage is set.
  if (level && level->lvlenablepage) level->videocoincallback();
}

void AdManager::RateUS() { Application::OpenURL("market://details?id=" + PackageName); }

void AdManager::Callnextscene() {
  SceneManager::LoadScene(1);
  // The popup is optional, and it is hidden only after the scene load has been requested.
  if (Loadingpopup) Loadingpopup->SetActive(false);
}

FERRO_COMPONENT(AdManager) {
  type.Field("_testMode", &AdManager::_testMode)
      .Field("PackageName", &AdManager::PackageName)
      .Field("_interstitialUnitId", &AdManager::_interstitialUnitId)
      .Field("_rewardedUnitId", &AdManager::_rewardedUnitId)
      .Field("Loadingpopup", &AdManager::Loadingpopup)
      .Method("ShowInterstitial", &AdManager::ShowInterstitial)
      .Method("ShowRewarded", &AdManager::ShowRewarded)
      .Method("OnRewardedEarned", &AdManager::OnRewardedEarned)
      .Method("RateUS", &AdManager::RateUS)
      .Method("Callnextscene", &AdManager::Callnextscene);
}
