/*
 * Plays the scene's sounds through its audio sources and sets the shared listener volume from the
 * saved mute setting. Clicks and jingles go through PlayOnce and engine sounds through PlayEngine
 * on one shared source, while music, horn and brake drive their own source directly. Each path
 * asks Have first, so a missing source costs a warning and the call does nothing with it. Braking
 * also resets the GamePlayManager flags that govern which engine sound may start next.
 */
#include "audio/SoundController.h"

#include "level/GamePlayManager.h"
#include "platform/audio/AudioClipField.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "state/SavedProgress.h"

// The strings are independent of the C++ identifiers: after renaming a member, keep its old string
// or lookups by the old name no longer match.
FERRO_COMPONENT(SoundController) {
  type.Field("_ButtonClick", &SoundController::_ButtonClick)
      .Field("_ButtonClick2", &SoundController::_ButtonClick2)
      .Field("_HornClip", &SoundController::_HornClip)
      .Field("_LFClip", &SoundController::_LFClip)
      .Field("_LCClip", &SoundController::_LCClip)
      .Field("TrainCrowd", &SoundController::TrainCrowd)
      .Field("TrainSlow", &SoundController::TrainSlow)
      .Field("TrainSpeed", &SoundController::TrainSpeed)
      .Field("Trainidle", &SoundController::Trainidle)
      .Field("_ButtonSource", &SoundController::_ButtonSource)
      .Field("_ButtonSource2", &SoundController::_ButtonSource2)
      .Field("_HornSource", &SoundController::_HornSource)
      .Field("_BreakSource", &SoundController::_BreakSource)
      .Field("_BGSource", &SoundController::_BGSource)
      .Field("_TrainSource", &SoundController::_TrainSource)
      .Field("_LevelFailed", &SoundController::_LevelFailed)
      .Field("_LevelCompleted", &SoundController::_LevelCompleted)
      .Method("CheckForSoundEnable", &SoundController::CheckForSoundEnable)
      .Method("ChangeSoundState", &SoundController::ChangeSoundState)
      .Method("PlayBG", &SoundController::PlayBG)
      .Method("OnButtonClick", &SoundController::OnButtonClick)
      .Method("OnButtonClick2", &SoundController::OnButtonClick2)
      .Method("StartHorn", &SoundController::StartHorn)
      .Method("StopHorn", &SoundController::StopHorn)
      .Method("PlayBreakSound", &SoundController::PlayBreakSound)
      .Method("StopBreakSound", &SoundController::StopBreakSound)
      .Method("playTrainidle", &SoundController::playTrainidle)
      .Method("playTrainCrowd", &SoundController::playTrainCrowd)
      .Method("TrainSlowSound", &SoundController::TrainSlowSound)
      .Method("TrainFastSound", &SoundController::TrainFastSound)
      .Method("PlayLevelFailed", &SoundController::PlayLevelFailed)
      .Method("PlayLevelComplete", &SoundController::PlayLevelComplete);
}

namespace {

// The idle clip is authored for slow playback: the engine's low rumble.
constexpr float kIdlePitch = 0.2f;

// A scene without some source simply lacks that sound.
bool Have(const AudioSource* source, const char* what) {
  // The warning is logged on every request, not only the first, so a sound asked for often can
  // fill the log.
  if (source) return true;
  Log::Warning("SoundController: no {} source in the scene", what);
  return false;
}

// The source is tested before the clip, so a missing source is logged while an empty clip is
// skipped silently.
void PlayOnce(AudioSource* source, const AudioClipPtr& clip, const char* what) {
  if (Have(source, what) && clip) source->PlayOneShot(clip);
}

}  // namespace

// The volume is set before the music starts, so a player who muted the game does not hear its
// first moment.
void SoundController::Awake() {
  Instance = this;
  CheckForSoundEnable();
  PlayBG();
}

void SoundController::OnDestroy() {
  // Clears the handle only if it still points here; a controller that registered itself in the
  // meantime must not be wiped out by the old one's destruction.
  if (Instance.get() == this) Instance = nullptr;
}

void SoundController::CheckForSoundEnable() { AudioListener::volume = SavedProgress::IsSoundMuted() ? 0.0f : 1.0f; }

void SoundController::ChangeSoundState() {
  // The switch is flipped first because CheckForSoundEnable reads the saved value back.
  SavedProgress::ToggleSound();
  CheckForSoundEnable();
}

void SoundController::PlayBG() {
  if (Have(_BGSource, "music")) _BGSource->Play();
}

void SoundController::OnButtonClick() { PlayOnce(_ButtonSource, _ButtonClick, "button"); }

void SoundController::OnButtonClick2() { PlayOnce(_ButtonSource2, _ButtonClick2, "second button"); }

void SoundController::StartHorn() {
  if (Have(_HornSource, "horn")) _HornSource->Play();
}

void SoundController::StopHorn() {
  if (Have(_HornSource, "horn")) _HornSource->Stop();
}

void SoundController::PlayBreakSound() {
  // The flags below are set even when the brake source is missing, so the choice of engine sound
  // does not depend on it.
  if (Have(_BreakSource, "brake")) _BreakSource->Play();
  // After braking the slow sound may start again as soon as the train runs slowly, and the idle
  // sound once it stands; the fast one waits until the slow one has played.
  GamePlayManager::goingSlow = false;
  GamePlayManager::goingSpeed = true;
  GamePlayManager::crowdSnd = true;
}

void SoundController::StopBreakSound() {
  if (Have(_BreakSource, "brake")) _BreakSource->Stop();
}

void SoundController::PlayEngine(const AudioClipPtr& clip, float pitch) {
  if (!Have(_TrainSource, "engine")) return;
  // Clip and pitch are both set on every start because the source is shared: without the pitch, a
  // clip started after the idle one would still run at 0.2, a fifth of its speed.
  _TrainSource->clip = clip;
  _TrainSource->pitch = pitch;
  _TrainSource->Play();
}

void SoundController::playTrainidle() { PlayEngine(Trainidle, kIdlePitch); }

void SoundController::playTrainCrowd() { PlayEngine(TrainCrowd, 1.0f); }

void SoundController::TrainSlowSound() { PlayEngine(TrainSlow, 1.0f); }

void SoundController::TrainFastSound() { PlayEngine(TrainSpeed, 1.0f); }

void SoundController::PlayLevelFailed() { PlayOnce(_LevelFailed, _LFClip, "level-failed"); }

void SoundController::PlayLevelComplete() { PlayOnce(_LevelCompleted, _LCClip, "level-complete"); }
