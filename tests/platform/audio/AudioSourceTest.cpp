/*
 * Drives AudioSource components through the engine and checks the calls that reach the backend,
 * using a recorder that keeps a list of calls instead of making sound. The tests build their
 * sources with the fixture's helper, step the engine by fixed frames, then compare the recorded
 * calls or ask the source whether it is still playing. Nothing here sleeps: clip lengths are
 * measured on the engine's own clock. Later tests swap in a second recorder, or set a source's
 * fields by name through the component registry.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/audio/Audio.h"
#include "platform/audio/AudioClips.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/core/Time.h"

namespace {

using ::testing::ElementsAre;

class AudioSourceTest : public ::testing::Test {
 protected:
  // Listener volume is global, so the engine is reset on both sides of a test: a volume of 0 left
  // behind would otherwise carry into the next one.
  void SetUp() override {
    recorder = &Audio::UseRecorder();
    Engine::Get().Reset();
  }
  void TearDown() override { Engine::Get().Reset(); }

  // A source set up before it wakes, as a scene file would do it.
  static AudioSource* MakeSource(const std::string& name, const char* clip, bool playOnAwake = false, bool loop = false) {
    // The batch holds back waking until EndBatch, so the clip and playOnAwake set in between are
    // in place when the source decides whether to start. Without it AddComponent would wake the
    // source before its fields were filled in.
    Engine::Get().BeginBatch();
    AudioSource* s = Engine::Get().CreateObject(name)->AddComponent<AudioSource>();
    s->clip = clip ? AudioClips::Get(clip) : nullptr;
    s->playOnAwake = playOnAwake;
    s->loop = loop;
    Engine::Get().EndBatch();
    return s;
  }
  static void Frames(int n, float dt = 0.02f) {
    for (int i = 0; i < n; ++i) Engine::Get().Frame(dt);
  }
  // One string per recorded call, so a whole history can be matched in order and an extra call
  // fails the match just as a missing one does.
  std::vector<std::string> Ops() const {
    std::vector<std::string> out;
    for (const AudioCall& c : recorder->Calls())
      out.push_back(c.source + " " + std::string(ToString(c.op)) + " " + c.clip);
    return out;
  }

  AudioRecorder* recorder = nullptr;
};

TEST_F(AudioSourceTest, RecordsEachCallWithTimeSourceClipAndSettings) {
  AudioSource* horn = MakeSource("HornSource", "horn");
  // Moves the clock off zero, so the recorded time can be told from a field that was never filled
  // in.
  Frames(5);
  horn->pitch = 1.5f;
  horn->volume = 0.8f;
  horn->Play();
  horn->PlayOneShot(AudioClips::Get("click"), 0.5f);
  horn->Stop();
  EXPECT_THAT(Ops(), ElementsAre("HornSource Play horn", "HornSource PlayOneShot click", "HornSource Stop horn"));
  const AudioCall& play = recorder->Calls()[0];
  EXPECT_EQ(play.frame, Time::frameCount);
  EXPECT_FLOAT_EQ(play.time, Time::time);
  EXPECT_GT(play.time, 0.0f);
  EXPECT_FLOAT_EQ(play.pitch, 1.5f);
  EXPECT_FLOAT_EQ(play.volume, 0.8f);
  EXPECT_FLOAT_EQ(recorder->Calls()[1].volume, 0.4f) << "one-shot volume is the source's times its scale";
  EXPECT_EQ(Describe(play).find("HornSource Play horn volume=0.8 pitch=1.5"), Describe(play).find("HornSource"));
}

TEST_F(AudioSourceTest, PlayingEndsAfterTheClipHasRunAtItsPitch) {
  struct Case {
    float pitch;
    bool loop;
    float seconds;  // how long the 2.2 s horn is heard
  };
  // 2.2 s divided by the pitch gives the expected time: 2.2 / 2.0 = 1.1 and 2.2 / 0.5 = 4.4. The
  // looping case's 1e9 is never compared; the 6 s cap below ends its wait, and the source must
  // still be playing then.
  for (const Case& c : {Case{1.0f, false, 2.2f}, Case{2.0f, false, 1.1f}, Case{0.5f, false, 4.4f}, Case{1.0f, true, 1e9f}}) {
    SCOPED_TRACE(testing::Message() << "pitch " << c.pitch << (c.loop ? " looping" : ""));
    Engine::Get().Reset();
    AudioSource* s = MakeSource("S", "horn", false, c.loop);
    s->pitch = c.pitch;
    s->Play();
    const float start = Time::unscaledTime;
    while (s->isPlaying() && Time::unscaledTime - start < 6.0f) Frames(1);
    const float heard = Time::unscaledTime - start;
    if (c.loop) {
      EXPECT_TRUE(s->isPlaying());
    } else {
      // Playing is only looked at between frames, so the measured end can be up to one 0.02 s step
      // late; the tolerance is that step plus a little for rounding.
      EXPECT_NEAR(heard, c.seconds, 0.021f);
    }
  }
}

TEST_F(AudioSourceTest, SoundRunsOnRealTimeAndPauseHoldsIt) {
  AudioSource* s = MakeSource("S", "horn");
  s->Play();
  Time::timeScale = 0.0f;  // the game's pause stops game time, not sound
  // The times add up around the 2.2 s horn: 1.0 s heard here, 10 s paused that must not count,
  // then 61 frames or 1.22 s, for 2.22 s in all.
  Frames(50);
  EXPECT_TRUE(s->isPlaying());
  s->Pause();
  EXPECT_FALSE(s->isPlaying());
  Frames(500);
  s->UnPause();
  EXPECT_TRUE(s->isPlaying()) << "time spent paused does not count";
  Frames(61);
  EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, OneShotsOverlapAndStopEndsThemToo) {
  AudioSource* s = MakeSource("Buttons", nullptr);
  for (int i = 0; i < 3; ++i) s->PlayOneShot(AudioClips::Get("click"));
  EXPECT_TRUE(s->isPlaying());
  Frames(5);  // 0.1 s: longer than a click
  EXPECT_FALSE(s->isPlaying());
  s->PlayOneShot(AudioClips::Get("level_complete"));
  s->Stop();
  EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, ChangedSettingsReachThePlayingSoundOncePerChange) {
  AudioSource* engine = MakeSource("TrainSource", "engine_slow", false, true);
  Frames(1);
  engine->Play();
  // Changed after Play but before the next frame, so it arrives as a separate Pitch call. Three
  // frames follow to show that an unchanged value is not sent again.
  engine->pitch = 0.2f;
  Frames(3);
  engine->volume = 0.5f;
  engine->mute = true;
  Frames(1);
  // Volume and mute changed before the same frame give one call each, volume first.
  EXPECT_THAT(Ops(), ElementsAre("TrainSource Play engine_slow", "TrainSource Pitch engine_slow",
                                 "TrainSource Volume engine_slow", "TrainSource Mute engine_slow"));
  EXPECT_FLOAT_EQ(recorder->Calls()[1].pitch, 0.2f);
}

TEST_F(AudioSourceTest, ReplayingSwapsTheClipOnTheSameSource) {
  AudioSource* train = MakeSource("TrainSource", "engine_idle");
  train->Play();
  EXPECT_EQ(recorder->CurrentClip(1), "engine_idle");
  train->clip = AudioClips::Get("engine_fast");
  train->Play();
  EXPECT_EQ(recorder->CurrentClip(1), "engine_fast") << "one clip at a time per source";
}

TEST_F(AudioSourceTest, PlayOnAwakeFollowsEnableAndDisable) {
  AudioSource* music = MakeSource("BGSource", "music_menu", true, true);
  EXPECT_TRUE(music->isPlaying());
  music->gameObject().SetActive(false);
  EXPECT_FALSE(music->isPlaying());
  music->gameObject().SetActive(true);
  EXPECT_TRUE(music->isPlaying());
  EXPECT_THAT(Ops(), ElementsAre("BGSource Play music_menu", "BGSource Stop music_menu", "BGSource Play music_menu"));

  AudioSource* quiet = MakeSource("Quiet", "horn", false);
  EXPECT_FALSE(quiet->isPlaying());
}

TEST_F(AudioSourceTest, ADisabledSourceDoesNotPlay) {
  AudioSource* s = MakeSource("S", "horn");
  s->SetEnabled(false);
  std::vector<std::string> warnings;
  // The sink writes into a local vector, so the old one must be put back before this test returns.
  // Each refused play is expected to log one warning.
  Log::Sink old = Log::SetSink([&](Log::Level, std::string_view m) { warnings.emplace_back(m); });
  s->Play();
  s->PlayOneShot(AudioClips::Get("click"));
  Log::SetSink(old);
  EXPECT_FALSE(s->isPlaying());
  EXPECT_TRUE(recorder->Calls().empty());
  EXPECT_EQ(warnings.size(), 2u);
}

TEST_F(AudioSourceTest, ListenerVolumeIsGlobalClampedAndResetWithTheEngine) {
  AudioListener::volume = 0.0f;
  EXPECT_EQ(static_cast<float>(AudioListener::volume), 0.0f);
  EXPECT_EQ(recorder->ListenerVolume(), 0.0f);
  AudioListener::volume = 7.0f;
  EXPECT_EQ(static_cast<float>(AudioListener::volume), 1.0f);
  AudioListener::volume = 0.0f;
  // Three assignments, three calls: the 7 is clamped to 1 and still counts as one.
  ASSERT_EQ(recorder->Calls().size(), 3u);
  EXPECT_EQ(recorder->Calls()[0].op, AudioOp::ListenerVolume);

  // A new backend hears at the volume already set.
  AudioRecorder& fresh = Audio::UseRecorder();
  EXPECT_EQ(fresh.ListenerVolume(), 0.0f);
  Engine::Get().Reset();
  EXPECT_EQ(static_cast<float>(AudioListener::volume), 1.0f);
  EXPECT_EQ(fresh.ListenerVolume(), 1.0f);
}

TEST_F(AudioSourceTest, SourcesMoveToANewBackend) {
  AudioSource* s = MakeSource("S", "horn");
  s->Play();
  AudioRecorder& fresh = Audio::UseRecorder();
  EXPECT_FALSE(s->isPlaying()) << "what played on the old backend is gone";
  s->Play();
  EXPECT_TRUE(s->isPlaying());
  // Only the second Play shows up here; moving to the new backend does not replay the first.
  EXPECT_EQ(fresh.Calls().size(), 1u);
}

TEST_F(AudioSourceTest, ADestroyedSourceFallsSilent) {
  // Looped, so the clip cannot run out and the silence has to come from the destroy.
  AudioSource* s = MakeSource("S", "music_drive", false, true);
  s->Play();
  Destroy(&s->gameObject());
  Frames(1);
  EXPECT_THAT(Ops(), ElementsAre("S Play music_drive", "S Stop music_drive"));
}

// Scene files give clips by name.
class Context : public FieldContext {
 public:
  std::vector<std::string> errors;
  void Error(const std::string& m) override { errors.push_back(m); }
  void ResolveObject(const nlohmann::json&, std::function<void(GameObject*)>) override {}
  std::shared_ptr<Prefab> ResolvePrefab(const nlohmann::json&) override { return nullptr; }
};

TEST_F(AudioSourceTest, SceneFieldsNameClipsAndSettings) {
  const TypeInfo* type = ComponentRegistry::Get().Find("AudioSource");
  ASSERT_NE(type, nullptr);
  AudioSource* s = MakeSource("S", nullptr);
  Context ctx;
  // Only the first pair is spelled out, which fixes the element type; the braces after it then
  // convert their values to JSON.
  for (auto [field, value] : {std::pair{"clip", nlohmann::json("brake")}, {"loop", true}, {"pitch", 0.5},
                              {"volume", 0.25}, {"mute", true}, {"playOnAwake", false}}) {
    ASSERT_NE(type->FindField(field), nullptr) << field;
    type->FindField(field)->set(*s, value, ctx);
  }
  EXPECT_EQ(s->clip, AudioClips::Get("brake"));
  EXPECT_TRUE(s->loop);
  EXPECT_FLOAT_EQ(s->pitch, 0.5f);
  EXPECT_FLOAT_EQ(s->volume, 0.25f);
  EXPECT_TRUE(s->mute);
  EXPECT_FALSE(s->playOnAwake);
  EXPECT_TRUE(ctx.errors.empty());

  // An unknown clip name and a value of the wrong type each report one error, while null further
  // down clears the clip.
  type->FindField("clip")->set(*s, "trumpet", ctx);
  type->FindField("clip")->set(*s, 3, ctx);
  EXPECT_EQ(ctx.errors.size(), 2u);
  EXPECT_EQ(s->clip, AudioClips::Get("brake")) << "a bad value leaves the field alone";
  type->FindField("clip")->set(*s, nullptr, ctx);
  EXPECT_EQ(s->clip, nullptr);

  ASSERT_NE(type->FindMethod("Play"), nullptr);
  s->clip = AudioClips::Get("click");
  type->FindMethod("Play")->call(*s, "");
  EXPECT_TRUE(s->isPlaying());
}

}  // namespace
