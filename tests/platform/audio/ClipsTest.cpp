// The named-clip provider: what a registration makes, when, and how often.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>

#include "platform/audio/AudioClips.h"

namespace {

std::atomic<int> made{0};

AudioClipPtr MakeTick() {
  ++made;
  return std::make_shared<const AudioClip>("test_tick", 8000, std::vector<float>(80, 0.25f));
}

const ClipRegistration kTick("test_tick", &MakeTick);

TEST(AudioClips, MakesARegisteredClipOnceAndSharesIt) {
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

TEST(AudioClips, UnknownNamesGiveNothing) {
  EXPECT_EQ(AudioClips::Get("no such sound"), nullptr);
  EXPECT_EQ(AudioClips::Synthesize("no such sound"), nullptr);
}

TEST(AudioClips, NamesAreEveryRegistrationInOrder) {
  AudioClips::Register("test_late", [] { return std::make_shared<const AudioClip>("test_late", 8000, std::vector<float>(8)); });
  const auto names = AudioClips::Names();
  EXPECT_NE(std::find(names.begin(), names.end(), "test_tick"), names.end());
  EXPECT_NE(std::find(names.begin(), names.end(), "test_late"), names.end()) << "a registration after start-up counts too";
  EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
  EXPECT_EQ(AudioClips::Get("test_late")->samples(), 8);
}

}  // namespace
