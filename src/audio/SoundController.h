#pragma once
// The one audio component of each scene: it starts the scene's music, applies the player's sound
// switch, and plays every sound the game makes on request (clicks, horn, brake, engine, jingles).
// Other components reach it through Instance.
//
// The sound switch is the stored flag "CheckForSounds" (1 = muted). Muting works on the listener
// volume, so music and effects fall silent together, and every new scene's controller applies the
// stored value again when it is created.
//
// The four engine clips share _TrainSource: starting one replaces the one playing and restarts it
// from its beginning. Which one to start, by speed, is the level controller's business (it keeps
// the flags GamePlayManager::goingSlow / goingSpeed / crowdSnd so a clip is not restarted every
// frame); the brake sets those flags so the slow sound comes back as soon as the train runs slowly.
#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

class AudioSource;

class SoundController : public Component {
 public:
  // The controller of the running scene, set when it is created.
  static inline Handle<SoundController> Instance;

  // --- Clips (scene) -------------------------------------------------------------------------------
  AudioClipPtr _ButtonClick;   // button click
  AudioClipPtr _ButtonClick2;  // second click (level selection)
  AudioClipPtr _HornClip;      // the horn (the horn source plays its own clip)
  AudioClipPtr _LFClip;        // level-failed jingle
  AudioClipPtr _LCClip;        // level-complete jingle
  AudioClipPtr TrainCrowd;     // train waiting at the platform with passengers
  AudioClipPtr TrainSlow;      // engine at low speed
  AudioClipPtr TrainSpeed;     // engine at high speed
  AudioClipPtr Trainidle;      // engine idling after a stop

  // --- Sources (scene) -----------------------------------------------------------------------------
  AudioSource* _ButtonSource = nullptr;
  AudioSource* _ButtonSource2 = nullptr;
  AudioSource* _HornSource = nullptr;
  AudioSource* _BreakSource = nullptr;
  AudioSource* _BGSource = nullptr;
  AudioSource* _TrainSource = nullptr;  // the engine; one clip at a time
  AudioSource* _LevelFailed = nullptr;
  AudioSource* _LevelCompleted = nullptr;

  // Listener volume 0 when "CheckForSounds" is 1, otherwise 1.
  void CheckForSoundEnable();
  // Flips the stored switch, then applies it.
  void ChangeSoundState();
  void PlayBG();
  void OnButtonClick();   // _ButtonClick once on _ButtonSource (plays may overlap)
  void OnButtonClick2();  // _ButtonClick2 once on _ButtonSource2
  void StartHorn();
  void StopHorn();
  // Plays the brake and sets the engine-sound flags (goingSlow false, goingSpeed and crowdSnd true).
  void PlayBreakSound();
  void StopBreakSound();
  void playTrainidle();   // Trainidle at pitch 0.2
  void playTrainCrowd();  // TrainCrowd at pitch 1
  void TrainSlowSound();  // TrainSlow at pitch 1
  void TrainFastSound();  // TrainSpeed at pitch 1
  void PlayLevelFailed();    // _LFClip once on _LevelFailed
  void PlayLevelComplete();  // _LCClip once on _LevelCompleted

  void Awake() override;
  void OnDestroy() override;

 private:
  void PlayEngine(const AudioClipPtr& clip, float pitch);
};
