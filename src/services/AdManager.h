#pragma once
// The owner of the two advertising slots (an interstitial and a rewarded video), created in the
// first scene and kept for the whole process. Callers ask it to show an ad and carry on at once:
// an ad that is not loaded is simply not shown, so the game never waits for one.
//
// There is no advertising service on the desktop: the slots report "not loaded" until a backend
// provides ads (SetAdsReady, for headless runs and tests), and the reward arrives through
// OnRewardedEarned on the main loop.
#include <cstdint>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

class GameObject;

class AdManager : public Component {
 public:
  // The live controller, set when it wakes in the first scene and kept across scene loads.
  static inline Handle<AdManager> Instance;

  bool _testMode = true;
  std::string PackageName = "com.quorvane.ferrovale";
  std::string _interstitialUnitId;
  std::string _rewardedUnitId;
  GameObject* Loadingpopup = nullptr;  // hidden when the next scene is loaded
  std::string Adsinpagesnum;           // "1": interstitials at the selection scenes' Play buttons
  std::int32_t Ratelvlnum = 0;
  std::string Ratetext;

  void ShowInterstitial();
  void ShowRewarded();
  // The reward of a rewarded video: 500 coins when the player asked for it in a level result.
  void OnRewardedEarned();
  void RateUS();
  void Callnextscene();

  // Whether each slot holds a loaded ad (no service: false).
  bool interstitialLoaded = false;
  bool rewardedLoaded = false;
  std::int32_t interstitialsShown = 0;
  std::int32_t rewardedShown = 0;
  void SetAdsReady(bool interstitial, bool rewarded);

  void Awake() override;
  void OnDestroy() override;
};
