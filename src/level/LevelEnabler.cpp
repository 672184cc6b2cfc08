/*
 * Prepares a driving scene for the chosen level and passes its canvas buttons on to the level
 * controller. Awake publishes the component through mee, resets the shared direction of travel and
 * leaves only the chosen level's root active. A rewarded video goes out through WatchVideoClick
 * and comes back through videocoincallback, with lvlenablepage marking the request in between.
 */
#include "level/LevelEnabler.h"

#include <fmt/format.h>

#include "level/GamePlayManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Registry.h"
#include "services/AdManager.h"
#include "state/GlobalVariables.h"
#include "state/SavedProgress.h"

void LevelEnabler::Awake() {
  mee = this;
  // Every run starts driving forward, whatever the last run left behind.
  ReverseDone = false;
  TrainDirection = 1;
  LevelName = fmt::format("Level{}", GlobalVariables::iCurrentLevel);
  for (GameObject* level : levels_all) {
    // Empty slots are skipped. Names must match exactly: level 7 switches on "Level7" and not
    // "Level07", and without a match every listed root stays off.
    if (!level) continue;
    level->SetActive(false);
    if (level->name == LevelName) level->SetActive(true);
  }
}

void LevelEnabler::Start() {
  lvlenablepage = false;
  GlobalVariables::mCurrentScene = eCURRENT_SCENE::GamePlay;
}

void LevelEnabler::OnDestroy() {
  // Clears the handle only if it still points here, so a newer instance that has already taken
  // over is kept.
  if (mee.get() == this) mee = nullptr;
}

void LevelEnabler::OnButtonClick(const std::string& _str) {
  if (GamePlayManager* gm = GamePlayManager::Instance.get()) gm->OnCanvasButtonClick(_str);
}

void LevelEnabler::WatchVideoClick() {
  if (AdManager* ads = AdManager::Instance.get()) ads->ShowRewarded();
  lvlenablepage = true;
}

void LevelEnabler::videocoincallback() {
  lvlenablepage = false;
  SavedProgress::AddCoins(500);
}

FERRO_COMPONENT(LevelEnabler) {
  type.Field("levels_all", &LevelEnabler::levels_all)
      .Field("intad", &LevelEnabler::intad)
      .Field("int2ad", &LevelEnabler::int2ad)
      .Method("OnButtonClick", &LevelEnabler::OnButtonClick)
      .Method("WatchVideoClick", &LevelEnabler::WatchVideoClick)
      .Method("videocoincallback", &LevelEnabler::videocoincallback);
}
