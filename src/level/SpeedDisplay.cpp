/*
 * Turns the train's speed into an engine sound and a coloured readout. UpdatedSpeed reads the
 * speed, lets NextEngineSound pick a sound change from the controller's shared band flags, then
 * writes the text and colour. SetSpeedLimit fills the separate limit text when the train announces
 * a new limit.
 */
#include "level/SpeedDisplay.h"

#include <fmt/format.h>

#include "level/GamePlayManager.h"
#include "level/LevelEnabler.h"
#include "level/LevelNeighbours.h"

using namespace level_neighbours;

SpeedDisplay::EngineSound SpeedDisplay::NextEngineSound(float speed, EngineSoundFlags flags) {
  // The flags are references inside a struct passed by value, so these writes reach the
  // controller's own flags.
  if (speed >= 50.0f && !flags.goingSpeed) {
    flags.goingSpeed = true;
    flags.goingSlow = false;
    return EngineSound::Fast;
  }
  // Speeds between 49 and 50, or between 0 and 1, match no band and keep the current sound: going
  // from 48 to 49.5 changes nothing until 50.
  if (speed >= 1.0f && speed <= 49.0f && !flags.goingSlow) {
    flags.goingSlow = true;
    flags.goingSpeed = false;
    flags.crowdSnd = true;
    return EngineSound::Slow;
  }
  // crowdSnd is set by the slow band and cleared here, so standing still asks for the idle sound
  // once, not every frame.
  if (speed <= 0.0f && flags.crowdSnd) {
    flags.crowdSnd = false;
    flags.goingSlow = false;
    flags.goingSpeed = false;
    return EngineSound::Idle;
  }
  return EngineSound::Keep;
}

std::string SpeedDisplay::ReadoutText(float speed, std::int32_t direction) {
  // The cast drops the fraction, so 59.9 shows as 59, or R59 in reverse.
  const long long shown = static_cast<long long>(speed);
  return direction == 1 ? fmt::format("{}", shown) : fmt::format("R{}", shown);
}

void SpeedDisplay::UpdatedSpeed() {
  TrainMovementScript* train = Train();
  const float v = train ? train->m_fTrainSpeed : 0.0f;

  const EngineSound next = NextEngineSound(
      v, {GamePlayManager::goingSlow, GamePlayManager::goingSpeed, GamePlayManager::crowdSnd});
  if (SoundController* sound = Sound()) {
    switch (next) {
      case EngineSound::Fast: sound->TrainFastSound(); break;
      case EngineSound::Slow: sound->TrainSlowSound(); break;
      case EngineSound::Idle: sound->playTrainidle(); break;
      case EngineSound::Keep: break;
    }
  }

  Text* readout = level_._gSpeed;
  if (!readout) return;
  if (!train) {
    readout->text.assign(1, '0');  // (assigning the literal trips a false -Wrestrict in GCC 12)
    return;
  }
  readout->text = ReadoutText(v, LevelEnabler::TrainDirection);
  if (LevelEnabler::TrainDirection != 1 && v == 0.0f) LevelEnabler::ReverseDone = true;
  readout->color = OverLimit(v, train->m_iSpeedLimiterValue) ? level_._cColorForWaringText : level_._cColorForNormalText;
}

void SpeedDisplay::SetSpeedLimit(std::int32_t speedLimit) {
  level_._SpeedLimitText = FindComponent<Text>("MaxSpeedText");
  if (level_._SpeedLimitText) level_._SpeedLimitText->text = fmt::format("{}", speedLimit);
}
