// The sound controller: the sound switch, music, engine clips, horn, brake, clicks and jingles.
#include <optional>

#include "SoundFixture.h"
#include "state/SavedProgress.h"

namespace {

using ::testing::ElementsAre;

// One stored switch value and the listener volume it must lead to. An empty value leaves the key
// unwritten, as on a first run.
struct SwitchCase {
  std::optional<int> stored;  // "CheckForSounds", absent when empty
  float volume;
};
// WithParamInterface adds only the parameter. TestWithParam would bring in a second
// ::testing::Test base beside the one from SoundTest.
class SoundSwitchTest : public SoundTest, public ::testing::WithParamInterface<SwitchCase> {};

// Only a stored 1 mutes; the music starts either way (muted through the listener).
TEST_P(SoundSwitchTest, NewControllerAppliesTheStoredSwitchAndStartsTheMusic) {
  // Written before MakeController, because the controller applies the stored switch while it is
  // being created.
  if (GetParam().stored) PlayerPrefs::SetInt("CheckForSounds", *GetParam().stored);
  SoundController* c = MakeController();
  EXPECT_EQ(SoundController::Instance, c);
  EXPECT_FLOAT_EQ(AudioListener::volume, GetParam().volume);
  EXPECT_FLOAT_EQ(recorder->ListenerVolume(), GetParam().volume);
  EXPECT_THAT(Ops("BGSource"), ElementsAre("Play music_drive"));
}
INSTANTIATE_TEST_SUITE_P(Stored, SoundSwitchTest,
                         ::testing::Values(SwitchCase{std::nullopt, 1.0f}, SwitchCase{0, 1.0f}, SwitchCase{1, 0.0f},
                                           SwitchCase{2, 1.0f}));

TEST_F(SoundTest, ToggleStoresTheSwitchAndAppliesItAtOnce) {
  PlayerPrefs::SetInt("CheckForSounds", 1);
  SoundController* c = MakeController();
  // Starting muted makes the first toggle visible: stored 1 becomes 0 and the volume goes from 0
  // to 1, then the second toggle reverses both.
  ASSERT_FLOAT_EQ(AudioListener::volume, 0.0f);

  c->ChangeSoundState();
  EXPECT_EQ(PlayerPrefs::GetInt("CheckForSounds"), 0);
  EXPECT_FLOAT_EQ(AudioListener::volume, 1.0f);

  c->ChangeSoundState();
  EXPECT_EQ(PlayerPrefs::GetInt("CheckForSounds"), 1);
  EXPECT_FLOAT_EQ(AudioListener::volume, 0.0f);
}

TEST_F(SoundTest, NextScenesControllerReplacesTheFirstAndReappliesTheSwitch) {
  SoundController* first = MakeController();
  first->ChangeSoundState();  // muted and stored
  // This ends the life of the first controller, so its pointer must not be used after this line.
  Engine::Get().DestroySceneObjects();
  EXPECT_EQ(SoundController::Instance, nullptr);
  AudioListener::volume = 1.0f;  // whatever happened in between

  // Drops the calls made so far, so that AllOps below lists only what creating the second
  // controller causes.
  recorder->Clear();
  SoundController* second = MakeController();
  EXPECT_EQ(SoundController::Instance, second);
  // The volume was put back to 1 above, so 0 has to come from the second controller applying the
  // stored switch.
  EXPECT_FLOAT_EQ(AudioListener::volume, 0.0f);
  // Silenced before its music starts.
  EXPECT_THAT(AllOps(), ElementsAre("listener ListenerVolume ", "BGSource Play music_drive"));
}

// The member pointer lets one test body drive four methods; clip and pitch are what the engine
// source must then be playing.
struct EngineCase {
  const char* name;
  void (SoundController::*play)();
  const char* clip;
  float pitch;
};
class EngineSoundTest : public SoundTest, public ::testing::WithParamInterface<EngineCase> {};

// Every engine clip replaces the one playing on the engine source and starts from its beginning.
TEST_P(EngineSoundTest, PlaysItsClipOnTheEngineSourceAtItsPitch) {
  SoundController* c = MakeController();
  c->TrainFastSound();  // something else running first
  Frames(3);
  (c->*GetParam().play)();
  (c->*GetParam().play)();  // asked again: restarts
  // Kept in a named local because plays stores pointers into it.
  const std::vector<AudioCall> calls = recorder->CallsFor("TrainSource");
  std::vector<const AudioCall*> plays;
  for (const AudioCall& call : calls)
    if (call.op == AudioOp::Play) plays.push_back(&call);
  // One play from TrainFastSound and two from the tested method. The loop below starts at 1 to
  // skip the first, which may be another clip at another pitch.
  ASSERT_EQ(plays.size(), 3u);
  for (std::size_t i = 1; i < plays.size(); ++i) {
    EXPECT_EQ(plays[i]->clip, GetParam().clip);
    EXPECT_FLOAT_EQ(plays[i]->pitch, GetParam().pitch);
  }
  EXPECT_EQ(c->_TrainSource->clip->name(), GetParam().clip);
  EXPECT_TRUE(c->_TrainSource->isPlaying());
}
INSTANTIATE_TEST_SUITE_P(
    Clips, EngineSoundTest,
    ::testing::Values(EngineCase{"Idle", &SoundController::playTrainidle, "engine_idle", 0.2f},
                      EngineCase{"Crowd", &SoundController::playTrainCrowd, "crowd", 1.0f},
                      EngineCase{"Slow", &SoundController::TrainSlowSound, "engine_slow", 1.0f},
                      EngineCase{"Fast", &SoundController::TrainFastSound, "engine_fast", 1.0f}),
    [](const ::testing::TestParamInfo<EngineCase>& info) { return std::string(info.param.name); });

TEST_F(SoundTest, IdleAfterAnotherClipReturnsToPitchOne) {
  SoundController* c = MakeController();
  c->playTrainidle();
  c->TrainSlowSound();
  // All engine clips share one source, so the 0.2 set by the idle would slow the next clip to a
  // fifth of its speed if it were not put back.
  EXPECT_FLOAT_EQ(c->_TrainSource->pitch, 1.0f);
}

TEST_F(SoundTest, HornRestartsWhenPressedAgainAndStopsOnRelease) {
  SoundController* c = MakeController();
  c->StartHorn();
  Frames(2);
  c->StartHorn();
  EXPECT_TRUE(c->_HornSource->isPlaying());
  c->StopHorn();
  EXPECT_FALSE(c->_HornSource->isPlaying());
  // No stop is recorded between the two plays: pressing again restarts the horn through Play
  // alone.
  EXPECT_THAT(Ops("HornSource"), ElementsAre("Play horn", "Play horn", "Stop horn"));
}

TEST_F(SoundTest, BrakePlaysUntilReleasedAndRearmsTheEngineSoundFlags) {
  SoundController* c = MakeController();
  c->TrainFastSound();
  // Each flag starts at the opposite of what the brake must leave. This one is set by hand, while
  // the other two are already false from SetUp.
  GamePlayManager::goingSlow = true;  // the train was running slowly
  c->PlayBreakSound();
  EXPECT_TRUE(c->_BreakSource->isPlaying());
  EXPECT_FALSE(GamePlayManager::goingSlow);
  EXPECT_TRUE(GamePlayManager::goingSpeed);
  EXPECT_TRUE(GamePlayManager::crowdSnd);
  // One second of frames at 0.02 s. The brake source loops, so holding the brake must add no
  // second play to the list below.
  Frames(50);
  c->StopBreakSound();
  EXPECT_FALSE(c->_BreakSource->isPlaying());
  EXPECT_THAT(Ops("BreakSource"), ElementsAre("Play brake", "Stop brake"));
  // The brake leaves the engine clip alone: the speed readout changes it.
  EXPECT_THAT(Ops("TrainSource"), ElementsAre("Play engine_fast"));
}

TEST_F(SoundTest, ClicksAndJinglesPlayOnceOnTheirOwnSources) {
  SoundController* c = MakeController();
  c->OnButtonClick();
  c->OnButtonClick();  // quick presses overlap
  c->OnButtonClick2();
  c->PlayLevelFailed();
  c->PlayLevelComplete();
  EXPECT_THAT(Ops("ButtonSource"), ElementsAre("PlayOneShot click", "PlayOneShot click"));
  EXPECT_THAT(Ops("ButtonSource2"), ElementsAre("PlayOneShot click2"));
  EXPECT_THAT(Ops("LevelFailed"), ElementsAre("PlayOneShot level_failed"));
  EXPECT_THAT(Ops("LevelCompleted"), ElementsAre("PlayOneShot level_complete"));
}

TEST_F(SoundTest, SceneWithoutSourcesStaysSilentButKeepsTheFlags) {
  PlayerPrefs::SetInt("CheckForSounds", 1);
  // The clips are still set but every source pointer stays null, so each method has to cope with a
  // missing source.
  SoundController* c = MakeController(/*withSources=*/false);
  for (void (SoundController::*op)() :
       {&SoundController::PlayBG, &SoundController::OnButtonClick, &SoundController::OnButtonClick2,
        &SoundController::StartHorn, &SoundController::StopHorn, &SoundController::StopBreakSound,
        &SoundController::playTrainidle, &SoundController::playTrainCrowd, &SoundController::TrainSlowSound,
        &SoundController::TrainFastSound, &SoundController::PlayLevelFailed, &SoundController::PlayLevelComplete})
    (c->*op)();
  // Kept out of the loop because it has an effect to check even without a source: goingSpeed goes
  // from false to true.
  c->PlayBreakSound();
  EXPECT_TRUE(GamePlayManager::goingSpeed);
  EXPECT_FLOAT_EQ(AudioListener::volume, 0.0f);
  // The one call is the mute applied at creation. The string ends in a space because AllOps puts
  // one before the clip name, which is empty for a listener change.
  EXPECT_THAT(AllOps(), ElementsAre("listener ListenerVolume "));
}

}  // namespace
