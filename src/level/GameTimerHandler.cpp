/*
 * Counts a leg's remaining seconds down in game time, shows them as minutes and seconds, and fails
 * the level once they run out. UpdateTime loads a leg; Update then counts only while isStartUpdate
 * is set and the state is GamePlay. ShowTime prints min and sec, not the raw timer, so both must
 * be refreshed before it is called.
 */
#include "level/GameTimerHandler.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "level/GamePlayManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Registry.h"
#include "platform/core/Time.h"
#include "platform/ui/Text.h"
#include "state/GlobalVariables.h"

std::string GameTimerHandler::FormatTime(float secondsLeft) {
  // A leg of 90 s reads 01:30 until a whole second has gone; a time just below zero reads 00:00.
  const double whole = std::max(0.0, std::ceil(static_cast<double>(secondsLeft)));
  const long long s = static_cast<long long>(whole);
  // Minutes do not roll over into hours: 3600 s reads 60:00.
  return fmt::format("{:02}:{:02}", s / 60, s % 60);
}

void GameTimerHandler::Awake() {
  Instance = this;
  text_ = GetComponent<Text>();
}

void GameTimerHandler::OnDestroy() {
  // A newer timer may have taken Instance in its Awake; the check keeps that one registered.
  if (Instance.get() == this) Instance = nullptr;
}

void GameTimerHandler::Start() { ShowTime(); }

void GameTimerHandler::UpdateTime(std::int32_t timeToChange) {
  mf_LevelCompleteTimer = static_cast<float>(timeToChange);
  const long long s = std::max(0LL, static_cast<long long>(std::ceil(static_cast<double>(mf_LevelCompleteTimer))));
  min = static_cast<std::int32_t>(s / 60);
  sec = static_cast<std::int32_t>(s % 60);
  ShowTime();
}

void GameTimerHandler::ShowTime() {
  if (text_) text_->text = fmt::format("{:02}:{:02}", min, sec);
}

void GameTimerHandler::Update() {
  if (!isStartUpdate || GlobalVariables::mGameState != eGAME_STATE::GamePlay) return;
  mf_LevelCompleteTimer -= Time::deltaTime;

  // Leaving GamePlay first makes later frames return early, so the failure is reported once.
  // Exactly 0 does not fail yet.
  if (mf_LevelCompleteTimer < 0.0f) {
    GlobalVariables::mGameState = eGAME_STATE::LevelFailed;
    if (GamePlayManager* gm = GamePlayManager::Instance.get()) {
      gm->mb_isCrashed = false;
      gm->OnLevelFailed();
    }
  }

  if (mf_LevelCompleteTimer <= 5.0f && !isColorChange) {
    isColorChange = true;
  } else if (mf_LevelCompleteTimer > 5.0f && isColorChange) {
    // Reloading more than 5 s during the blinking restores the base colour at once.
    isColorChange = false;
    if (text_) text_->color = BaseColor;
  }
  if (isColorChange) {
    _fColorChnageTimeCu += Time::deltaTime;
    if (_fColorChnageTimeCu >= _fColorChnageTime) {
      // colorVal holds the colour due next: 0 alert, 1 base.
      if (text_) text_->color = colorVal == 0 ? AlertColor : BaseColor;
      _fColorChnageTimeCu = 0.0f;
      colorVal = colorVal == 0 ? 1 : 0;
    }
  }

  // Rounding up shows 4.2 s as 00:05; the clamp turns a long frame's -1.5 into 00:00.
  const long long s = std::max(0LL, static_cast<long long>(std::ceil(static_cast<double>(mf_LevelCompleteTimer))));
  min = static_cast<std::int32_t>(s / 60);
  sec = static_cast<std::int32_t>(s % 60);
  ShowTime();
}

FERRO_COMPONENT(GameTimerHandler) {
  type.Field("_fColorChnageTime", &GameTimerHandler::_fColorChnageTime)
      .Field("BaseColor", &GameTimerHandler::BaseColor)
      .Field("AlertColor", &GameTimerHandler::AlertColor)
      .Field("isStartUpdate", &GameTimerHandler::isStartUpdate)
      .Method("UpdateTime", &GameTimerHandler::UpdateTime);
}
