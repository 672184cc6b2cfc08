/*
 * Keeps an object over scene loads, and adds a ball's worth to both the running score and the
 * stored one.
 */
#include "ui/KeepAlive.h"

#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/prefs/PlayerPrefs.h"

void DontDestroy::Awake() { Engine::Get().DontDestroyOnLoad(&gameObject()); }

// The worth is set on the first frame; until then giveScore is 0.
void ballDestroy::Start() { giveScore = level == 2 ? 20 : 10; }

void ballDestroy::ScoreOnDestroy() {
  ScoreManager::score += giveScore;
  PlayerPrefs::SetInt("Score", PlayerPrefs::GetInt("Score") + giveScore);
}

FERRO_COMPONENT(DontDestroy) {}
FERRO_COMPONENT(ScoreManager) {}
FERRO_COMPONENT(ballDestroy) {
  type.Field("level", &ballDestroy::level).Method("ScoreOnDestroy", &ballDestroy::ScoreOnDestroy);
}
FERRO_COMPONENT(SelectedLevelAnimation) {}
