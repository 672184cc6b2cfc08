// The named-clip provider: what a registration makes, when, and how often.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

#include "platform/audio/AudioClips.h"

namespace {

// Atomic because clips can be made on worker threads as well as on the test's own.
std::atomic<int> made{0};

AudioClipPtr MakeTick() {
  ++made;
  return std::make_shared<const AudioClip>("test_tick", 8000, std::vector<float>(80, 0.25f));
}

const ClipRegistration kTick("test_tick", &MakeTick);

TEST(AudioClips, MakesARegisteredClipOnceAndSharesIt) {
  // Another test may already have made this clip through GenerateAll, so the count is taken as a
  // difference and checked as at most 1, not exactly 1. That check comes before Synthesize, which
  // builds another clip.
  const int before = made;
  const AudioClipPtr a = AudioClips::Get("test_tick");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->name(), "test_tick");
  EXPECT_EQ(AudioClips::Get("test_tick"), a);
  AudioClips::GenerateAll();
  EXPECT_EQ(AudioClips::Get("test_tick"), a) << "making all keeps the clips already made";
  EXPECT_LE(made - before, 1);

  const AudioClipPtr fresh = AudioClips::Synthesize("test_tick");
  ASSERT_NE(fresh, nullptr);
  EXPECT_NE(fresh, a);
  EXPECT_EQ(AudioClips::Get("test_tick"), a) << "a fresh copy does not replace the shared one";
}

std::atomic<int> slowMade{0};

AudioClipPtr MakeSlow() {
  ++slowMade;
  // Long enough that the worker is likely still busy when the test asks for the samples, so the
  // waiting is really exercised.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  return std::make_shared<const AudioClip>("test_slow", 8000, std::vector<float>{0.0f, 0.5f, -0.5f}, true);
}

// Naming a sound (as a scene does) makes nothing; the first look at its samples makes it, and a
// worker already making it is waited for rather than raced.
TEST(AudioClips, MakesASoundWhenFirstNeededAndOnlyOnce) {
  AudioClips::Register("test_slow", &MakeSlow);  // here, so no other test has made it yet
  const AudioClipPtr slow = AudioClips::Get("test_slow");
  ASSERT_NE(slow, nullptr);
  EXPECT_EQ(slow->name(), "test_slow");
  EXPECT_EQ(slowMade, 0) << "handing out a clip does not make its sound";

  AudioClips::StartMaking();
  EXPECT_EQ(slow->samples(), 3) << "the sound a worker is making is waited for";
  EXPECT_EQ(slow->frequency(), 8000);
  EXPECT_TRUE(slow->loopable());
  EXPECT_FLOAT_EQ(slow->data()[1], 0.5f);
  // Both ways of making everything run again here, and the count must stay at 1.
  AudioClips::GenerateAll();
  AudioClips::StartMaking();
  EXPECT_EQ(AudioClips::Get("test_slow"), slow);
  EXPECT_EQ(slowMade, 1);
}

// A clip can be built from a name and a maker that runs later. When the maker returns null, the
// clip reads as empty with length 0, so its samples can be asked for without a null check.
TEST(AudioClips, APromiseThatMakesNothingIsSilence) {
  const AudioClip nothing("test_nothing", [] { return AudioClipPtr{}; });
  EXPECT_EQ(nothing.samples(), 0);
  EXPECT_EQ(nothing.length(), 0.0f);
  EXPECT_TRUE(nothing.data().empty());
}

TEST(AudioClips, UnknownNamesGiveNothing) {
  EXPECT_EQ(AudioClips::Get("no such sound"), nullptr);
  EXPECT_EQ(AudioClips::Synthesize("no such sound"), nullptr);
}

TEST(AudioClips, NamesAreEveryRegistrationInOrder) {
  AudioClips::Register("test_late", [] { return std::make_shared<const AudioClip>("test_late", 8000, std::vector<float>(8)); });
  const auto names = AudioClips::Names();
  EXPECT_NE(std::find(names.begin(), names.end(), "test_tick"), names.end());
  EXPECT_NE(std::find(names.begin(), names.end(), "test_late"), names.end()) << "a registration after start-up counts too";
  // The order is by name, not by time of registration: test_late is registered late yet must land
  // in its sorted place.
  EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
  EXPECT_EQ(AudioClips::Get("test_late")->samples(), 8);
}

}  // namespace
