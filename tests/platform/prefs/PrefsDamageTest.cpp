/*
 * Puts broken, foreign or blocked files where the store expects its own and checks what opening
 * does. A file that cannot be used is moved aside unchanged under a "prefs.sqlite.damaged-" name,
 * with one warning, and a fresh store takes its place. A path that cannot be created, or a store
 * locked by someone else, instead gives a store in memory and one error, and nothing is moved. The
 * case table builds the files; the parameterised test opens, writes and reopens each, and the
 * single tests below handle what does not fit that pattern.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <functional>
#include <random>
#include <string>

#include "PrefsTestSupport.h"
#include "platform/prefs/PrefsStore.h"

using prefs_test::LogCapture;
using prefs_test::ReadFile;
using prefs_test::TempDir;
using prefs_test::WriteFile;

namespace fs = std::filesystem;

namespace {

// The generator is seeded by the caller, so a case gets the same bytes on every run and a failure
// can be repeated.
std::string RandomBytes(std::size_t count, unsigned seed) {
  std::mt19937 rng(seed);
  std::string bytes(count, '\0');
  for (char& c : bytes) c = static_cast<char>(rng() & 0xff);
  return bytes;
}

// A healthy store spread over many pages, closed cleanly (its log folded into the file).
void MakeBigStore(const std::string& path) {
  PrefsStore store(path);
  // 300 values of 300 characters make at least 90000 bytes, enough for the size checks in the
  // cases that cut or overwrite the file.
  for (int i = 0; i < 300; ++i) store.SetString("key" + std::to_string(i), std::string(300, static_cast<char>('a' + i % 26)));
}

// ASSERT needs a void function and leaves only that function, so a failure here does not stop the
// caller by itself; the test looks at HasFatalFailure after building its file.
void ExecSql(const std::string& path, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
  // Copied before the free below. The connection is also closed before the result is asserted, so
  // a failed statement does not leave the file open.
  const std::string message = error ? error : "";
  sqlite3_free(error);
  sqlite3_close(db);
  ASSERT_EQ(rc, SQLITE_OK) << message;
}

struct DamageCase {
  const char* name;
  std::function<void(const std::string& path)> make;
};

const DamageCase kDamageCases[] = {
    {"RandomBytes", [](const std::string& path) { WriteFile(path, RandomBytes(8192, 1)); }},
    {"SqliteHeaderThenGarbage",
     [](const std::string& path) { WriteFile(path, std::string("SQLite format 3", 16) + RandomBytes(8176, 2)); }},
    {"TruncatedDatabase",
     [](const std::string& path) {
       MakeBigStore(path);
       const auto size = fs::file_size(path);
       ASSERT_GT(size, 40000u);
       // Keeps two fifths, for example 40000 of 100000 bytes: the header survives, but pages it
       // counts on are gone.
       fs::resize_file(path, size * 2 / 5);
     }},
    {"TruncatedInsideHeader",
     [](const std::string& path) {
       MakeBigStore(path);
       // SQLite's header is 100 bytes long, so this cuts it in half.
       fs::resize_file(path, 50);
     }},
    {"PageOverwritten",
     [](const std::string& path) {
       MakeBigStore(path);
       std::string bytes = ReadFile(path);
       ASSERT_GT(bytes.size(), 6u * 4096);
       // Overwrites bytes 16384 to 20479 and keeps the length. The header stays intact, so looking
       // at the start of the file is not enough to find this damage. The size check above makes
       // sure the range lies inside the file.
       bytes.replace(4 * 4096, 4096, RandomBytes(4096, 3));
       WriteFile(path, bytes);
     }},
    {"OtherProgramsSchema",
     [](const std::string& path) {
       ExecSql(path, "CREATE TABLE scores (name TEXT, points INTEGER); INSERT INTO scores VALUES ('a', 1);");
     }},
    {"OurIdButOtherColumns",
     [](const std::string& path) {
       // The id and version are set, but a single value column stands where the store has
       // int_value and text_value, so the columns have to be checked as well.
       ExecSql(path,
               "CREATE TABLE prefs (key TEXT PRIMARY KEY, value); INSERT INTO prefs VALUES ('CoinsAvalaibleInGame', 5);"
               "PRAGMA application_id = 1179801168; PRAGMA user_version = 1;");
     }},
    {"NewerSchemaVersion",
     [](const std::string& path) {
       { PrefsStore store(path); store.SetInt("a", 1); }
       // The block above closes the store first, so this edit is made to a finished file that
       // differs from a good one in its version alone.
       ExecSql(path, "PRAGMA user_version = 2;");
     }},
    // SQLite would open it read-only on every launch, and no progress would be saved again.
    {"HeaderAsksForANewerWriter",
     [](const std::string& path) {
       { PrefsStore store(path); store.SetInt("a", 1); }
       std::string bytes = ReadFile(path);
       ASSERT_GT(bytes.size(), 100u);
       // Byte 18 of the header is the format version needed for writing. SQLite knows 1 and 2, so
       // 3 leaves the file readable but not writable.
       bytes[18] = 3;
       WriteFile(path, bytes);
     }},
    {"DirectoryInTheWay", [](const std::string& path) { fs::create_directories(fs::path(path) / "inside"); }},
    // Our table with a check changed (found by the fuzzer: "2/47483647"), or a trigger beside it: every
    // write of the game would be refused.
    {"TableWithAnotherCheck",
     [](const std::string& path) {
       { PrefsStore store(path); store.SetInt("a", 1); }
       std::string bytes = ReadFile(path);
       const auto at = bytes.find("AND 2147483647");
       ASSERT_NE(at, std::string::npos);
       // Offset 5 is the digit after the 2, so the limit becomes 2/47483647, an integer division
       // that gives 0. The SQL still parses and the length is unchanged, so the file stays well
       // formed and just the rule differs.
       bytes[at + 5] = '/';
       WriteFile(path, bytes);
     }},
    {"TriggerBesideTheTable",
     [](const std::string& path) {
       { PrefsStore store(path); store.SetInt("a", 1); }
       ExecSql(path, "CREATE TRIGGER t BEFORE INSERT ON prefs BEGIN SELECT RAISE(ABORT, 'no'); END;");
     }},
    // Keys stored out of order pass SQLite's quick check; writes into such a file are refused or
    // leave a second row whose old value comes back at the next launch.
    {"KeysOutOfOrder",
     [](const std::string& path) {
       { PrefsStore store(path); store.SetInt("aaaa-first", 1); store.SetInt("mmmm-middle", 2); store.SetInt("pppp-last", 3); }
       std::string bytes = ReadFile(path);
       std::size_t found = 0;
       // The new key has the same length, so the page layout holds, but "zzzz-first" now sits
       // where "aaaa-first" was, ahead of "mmmm-middle". The loop ends because a replaced copy no
       // longer matches.
       for (std::size_t at; (at = bytes.find("aaaa-first")) != std::string::npos; ++found) bytes.replace(at, 4, "zzzz");
       ASSERT_GT(found, 0u);
       WriteFile(path, bytes);
     }},
};

// The instances run under the suite name "Cases/PrefsDamage", so the plain tests below can use the
// name PrefsDamage without this fixture.
class PrefsDamage : public ::testing::TestWithParam<DamageCase> {};

TEST_P(PrefsDamage, FileIsMovedAsideAndFreshStoreWorks) {
  TempDir dir;
  const std::string path = dir.File("prefs.sqlite");
  GetParam().make(path);
  if (HasFatalFailure()) return;
  const bool isFile = fs::is_regular_file(path);
  // Read before the store opens, to compare with the copy moved aside. The directory case has no
  // bytes, so there the kind of entry is checked instead.
  const std::string before = isFile ? ReadFile(path) : std::string();

  {
    LogCapture log;
    PrefsStore store(path);
    EXPECT_FALSE(store.IsInMemory());
    EXPECT_EQ(store.Path(), path);
    EXPECT_EQ(store.KeyCount(), 0u);
    const auto warnings = log.At(Log::Level::Warning);
    // Exactly one warning, and no error: the loss is reported once and the store goes on working
    // from a file.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].text.find("damaged"), std::string::npos) << warnings[0].text;
    EXPECT_NE(warnings[0].text.find(path), std::string::npos) << warnings[0].text;
    EXPECT_TRUE(log.At(Log::Level::Error).empty());
    ASSERT_TRUE(store.SetInt("CoinsAvalaibleInGame", 250));
  }

  // The damaged file is kept, untouched, under its new name.
  const auto aside = dir.Entries("prefs.sqlite.damaged-");
  ASSERT_EQ(aside.size(), 1u);
  if (isFile) EXPECT_TRUE(ReadFile(dir.File(aside[0])) == before) << "damaged file changed before it was moved";
  else EXPECT_TRUE(fs::is_directory(dir.File(aside[0])));

  LogCapture log;
  PrefsStore reopened(path);
  // The replacement must pass the same checks on the next open, or progress would be moved aside
  // at each launch.
  EXPECT_TRUE(log.At(Log::Level::Warning).empty());
  EXPECT_EQ(reopened.GetInt("CoinsAvalaibleInGame"), 250);
}

INSTANTIATE_TEST_SUITE_P(Cases, PrefsDamage, ::testing::ValuesIn(kDamageCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PrefsDamage, LogOfDamagedFileGoesAsideWithIt) {
  // A log left beside a fresh file would be read as part of it: it must go with its database.
  TempDir dir;
  const std::string path = dir.File("prefs.sqlite");
  WriteFile(path, RandomBytes(4096, 4));
  const std::string log = RandomBytes(8192, 5);
  WriteFile(path + "-wal", log);

  {
    PrefsStore store(path);
    EXPECT_FALSE(store.IsInMemory());
    EXPECT_EQ(store.KeyCount(), 0u);
    ASSERT_TRUE(store.SetInt("new", 1));
  }
  const auto aside = dir.Entries("prefs.sqlite.damaged-");
  ASSERT_EQ(aside.size(), 2u);  // the file and its log, under the same new name
  // The order of the entries is not relied on: the longer name is taken as the log, and the next
  // check requires it to be the other name plus "-wal".
  const std::string asideLog = dir.File(aside[0].size() < aside[1].size() ? aside[1] : aside[0]);
  EXPECT_EQ(asideLog, dir.File(aside[0].size() < aside[1].size() ? aside[0] : aside[1]) + "-wal");
  EXPECT_TRUE(ReadFile(asideLog) == log);
  PrefsStore reopened(path);
  EXPECT_EQ(reopened.GetInt("new"), 1);
}

TEST(PrefsDamage, EmptyFileIsAFreshStoreNotDamage) {
  TempDir dir;
  const std::string path = dir.File("prefs.sqlite");
  // SQLite treats a file of zero bytes as an empty database, so there is nothing to keep and no
  // reason to warn.
  WriteFile(path, "");
  LogCapture log;
  PrefsStore store(path);
  EXPECT_FALSE(store.IsInMemory());
  EXPECT_TRUE(log.At(Log::Level::Warning).empty());
  EXPECT_TRUE(dir.Entries("prefs.sqlite.damaged-").empty());
  EXPECT_TRUE(store.SetInt("a", 1));
}

TEST(PrefsDamage, UncreatableFileFallsBackToMemory) {
  TempDir dir;
  // A regular file where the folder should be: no store file can be created below it.
  WriteFile(dir.File("blocker"), "x");
  const std::string path = dir.File("blocker/prefs.sqlite");
  LogCapture log;
  PrefsStore store(path);
  EXPECT_TRUE(store.IsInMemory());
  ASSERT_EQ(log.At(Log::Level::Error).size(), 1u);
  EXPECT_NE(log.At(Log::Level::Error)[0].text.find(path), std::string::npos);
  EXPECT_TRUE(log.At(Log::Level::Warning).empty());
  // The fallback must still take writes and read them back, so the game can run without a file.
  ASSERT_TRUE(store.SetInt("a", 5));
  ASSERT_TRUE(store.SetString("b", "five"));
  EXPECT_EQ(store.GetInt("a"), 5);
  EXPECT_EQ(store.GetString("b"), "five");
}

TEST(PrefsDamage, LockedStoreIsNotDamagedAndStaysUntouched) {
  TempDir dir;
  const std::string path = dir.File("prefs.sqlite");
  { PrefsStore store(path); store.SetInt("CoinsAvalaibleInGame", 777); }

  // Another process holding an exclusive write lock past the busy wait.
  sqlite3* holder = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &holder), SQLITE_OK);
  // In WAL mode BEGIN EXCLUSIVE alone still lets readers in; the exclusive locking mode set before
  // it shuts them out too.
  ASSERT_EQ(sqlite3_exec(holder, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr), SQLITE_OK);
  {
    LogCapture log;
    PrefsStore store(path);
    EXPECT_TRUE(store.IsInMemory());
    EXPECT_EQ(log.At(Log::Level::Error).size(), 1u);
    EXPECT_TRUE(log.At(Log::Level::Warning).empty());
  }
  // The lock has to go before the last open, which would otherwise fall back to memory and not
  // find 777.
  sqlite3_exec(holder, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(holder);

  EXPECT_TRUE(dir.Entries("prefs.sqlite.damaged-").empty());
  PrefsStore store(path);
  EXPECT_EQ(store.GetInt("CoinsAvalaibleInGame"), 777);
}

}  // namespace
