/*
 * Runs the static PlayerPrefs calls against files in a temporary folder. PlayerPrefs keeps one
 * open store for the whole process, so the fixture closes it after each test and no store carries
 * over to the next. The tests cover reads, defaults and deletes, switching between files with
 * Open, and the opening that happens by itself on first use, with the environment variable set for
 * that test alone.
 */
#include "platform/prefs/PlayerPrefs.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "PrefsTestSupport.h"
#include "platform/prefs/PrefsStore.h"

using prefs_test::TempDir;

namespace {

// Points FERROVALE_PREFS somewhere for one test and puts the old setting back afterwards.
class ScopedPrefsEnv {
 public:
  explicit ScopedPrefsEnv(const std::string& value) {
    // The text must be copied before setenv, which may invalidate the pointer that getenv
    // returned.
    if (const char* old = std::getenv("FERROVALE_PREFS")) old_ = old;
    setenv("FERROVALE_PREFS", value.c_str(), 1);
  }
  ~ScopedPrefsEnv() {
    if (old_) setenv("FERROVALE_PREFS", old_->c_str(), 1);
    else unsetenv("FERROVALE_PREFS");
  }

 private:
  // Empty when the variable was not set at all, which differs from set to "": the destructor then
  // unsets it.
  std::optional<std::string> old_;
};

class PlayerPrefsTest : public ::testing::Test {
 protected:
  // Runs before dir_ is destroyed, so the store no longer has a file open in the folder when the
  // folder object goes.
  void TearDown() override { PlayerPrefs::Close(); }
  TempDir dir_;
};

TEST_F(PlayerPrefsTest, SevenOperations) {
  PlayerPrefs::Open(dir_.File("prefs.sqlite"));
  EXPECT_FALSE(PlayerPrefs::HasKey("CoinsAvalaibleInGame"));
  EXPECT_EQ(PlayerPrefs::GetInt("CoinsAvalaibleInGame"), 0);
  EXPECT_EQ(PlayerPrefs::GetInt("TotalLevelsToUnlock", 3), 3);
  EXPECT_EQ(PlayerPrefs::GetString("UnlockedTrainString"), "");
  EXPECT_EQ(PlayerPrefs::GetString("trainnshow", "false"), "false");

  PlayerPrefs::SetInt("CoinsAvalaibleInGame", 5000);
  PlayerPrefs::SetString("UnlockedTrainString", "10001000000000000000");
  EXPECT_TRUE(PlayerPrefs::HasKey("CoinsAvalaibleInGame"));
  EXPECT_EQ(PlayerPrefs::GetInt("CoinsAvalaibleInGame"), 5000);
  EXPECT_EQ(PlayerPrefs::GetInt("CoinsAvalaibleInGame", 1), 5000);
  EXPECT_EQ(PlayerPrefs::GetString("UnlockedTrainString"), "10001000000000000000");
  EXPECT_EQ(PlayerPrefs::GetString("UnlockedTrainString", "x"), "10001000000000000000");
  // The other kind reads as its default.
  EXPECT_EQ(PlayerPrefs::GetString("CoinsAvalaibleInGame", "x"), "x");
  EXPECT_EQ(PlayerPrefs::GetInt("UnlockedTrainString", -1), -1);

  PlayerPrefs::DeleteKey("CoinsAvalaibleInGame");
  EXPECT_FALSE(PlayerPrefs::HasKey("CoinsAvalaibleInGame"));
  PlayerPrefs::DeleteAll();
  EXPECT_FALSE(PlayerPrefs::HasKey("UnlockedTrainString"));
}

TEST_F(PlayerPrefsTest, OpenSwitchesBetweenPlayerFiles) {
  const std::string first = dir_.File("first.sqlite");
  const std::string second = dir_.File("second.sqlite");
  PlayerPrefs::Open(first);
  PlayerPrefs::SetInt("level", 7);
  PlayerPrefs::Open(second);
  EXPECT_FALSE(PlayerPrefs::HasKey("level"));
  PlayerPrefs::SetInt("level", 2);
  PlayerPrefs::Open(first);
  EXPECT_EQ(PlayerPrefs::GetInt("level"), 7);
  EXPECT_EQ(PlayerPrefs::Store().Path(), first);
}

TEST_F(PlayerPrefsTest, FirstUseBeforeOpenOpensDefaultPath) {
  const std::string path = dir_.File("lazy/prefs.sqlite");
  ScopedPrefsEnv env(path);
  // With no store open, the SetInt below has to open one itself, at the path the variable gives.
  PlayerPrefs::Close();
  EXPECT_EQ(PlayerPrefs::DefaultPath(), path);

  PlayerPrefs::SetInt("CheckForSounds", 1);
  EXPECT_EQ(PlayerPrefs::Store().Path(), path);
  PlayerPrefs::Close();

  EXPECT_TRUE(std::filesystem::exists(path));
  // A separate PrefsStore reads the file directly, so the value must have come from disk and not
  // from PlayerPrefs' own state.
  PrefsStore store(path);
  EXPECT_EQ(store.GetInt("CheckForSounds"), 1);
}

}  // namespace
