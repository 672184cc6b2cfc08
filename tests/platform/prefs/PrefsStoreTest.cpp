/*
 * Checks a key-value store kept in an SQLite file: what reads give back for each kind of value,
 * and what survives closing and reopening. A table of cases drives the reads of one key, and the
 * separate tests cover odd keys, deletes, missing folders, refused writes and a store with no
 * file. The file-backed tests usually write inside an inner block, so that the first store is
 * destroyed before a second one opens the same path and has to read from disk.
 */
#include "platform/prefs/PrefsStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <limits>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "PrefsTestSupport.h"

using prefs_test::LogCapture;
using prefs_test::TempDir;

namespace {

using Write = std::variant<std::int32_t, std::string>;
using Int = std::numeric_limits<std::int32_t>;

// The writes made to one key, in order, and what each read must give back afterwards.
struct KindCase {
  const char* name;
  std::vector<Write> writes;
  bool hasKey;
  // A key that is absent or holds a string reads as 0 here, so this field alone cannot tell a
  // missing key from a stored zero; hasKey and getIntDefault do that.
  std::int32_t getInt;           // GetInt(key)
  std::int32_t getIntDefault;    // GetInt(key, 42)
  std::string getString;         // GetString(key)
  std::string getStringDefault;  // GetString(key, "dflt")
};

// Fields follow the order of KindCase. In the IntThenString row, 5 and then "five" are written to
// the same key: GetInt gives 0, GetInt with a default gives 42, and both string reads give "five",
// so nothing of the earlier int is left.
const KindCase kKindCases[] = {
    {"Absent", {}, false, 0, 42, "", "dflt"},
    {"Int", {7}, true, 7, 7, "", "dflt"},
    // A stored zero is a value, not an absent key.
    {"IntZero", {0}, true, 0, 0, "", "dflt"},
    {"IntMin", {Int::min()}, true, Int::min(), Int::min(), "", "dflt"},
    {"IntMax", {Int::max()}, true, Int::max(), Int::max(), "", "dflt"},
    {"String", {"hello"}, true, 0, 42, "hello", "hello"},
    // A string of digits stays a string: reading it as an int gives the int default.
    {"NumericString", {"12"}, true, 0, 42, "12", "12"},
    // An empty string is a value, not an absent key.
    {"EmptyString", {""}, true, 0, 42, "", ""},
    // Writing the other kind replaces the key: the last write wins, in value and kind.
    {"IntThenString", {5, "five"}, true, 0, 42, "five", "five"},
    {"StringThenInt", {"nine", 9}, true, 9, 9, "", "dflt"},
    {"Overwritten", {1, 2, 3}, true, 3, 3, "", "dflt"},
};

class PrefsStoreKinds : public ::testing::TestWithParam<KindCase> {};

// Uses EXPECT rather than ASSERT so that one wrong read does not hide the others. It runs on the
// open store and again on the reopened one, and the caller's SCOPED_TRACE tells which of the two
// failed.
void CheckReads(const PrefsStore& store, const KindCase& c) {
  EXPECT_EQ(store.HasKey("k"), c.hasKey);
  EXPECT_EQ(store.GetInt("k"), c.getInt);
  EXPECT_EQ(store.GetInt("k", 42), c.getIntDefault);
  EXPECT_EQ(store.GetString("k"), c.getString);
  EXPECT_EQ(store.GetString("k", "dflt"), c.getStringDefault);
}

TEST_P(PrefsStoreKinds, ReadsGiveValueOrDefaultBeforeAndAfterReopen) {
  const KindCase& c = GetParam();
  TempDir dir;
  const std::string path = dir.File("prefs.sqlite");
  {
    PrefsStore store(path);
    ASSERT_FALSE(store.IsInMemory());
    for (const Write& write : c.writes) {
      // The alternative held by the variant picks the setter, so the kind written comes from the
      // type in the table and not from how the text looks: "12" goes through SetString.
      const bool ok = std::holds_alternative<std::int32_t>(write) ? store.SetInt("k", std::get<std::int32_t>(write))
                                                                   : store.SetString("k", std::get<std::string>(write));
      ASSERT_TRUE(ok);
    }
    SCOPED_TRACE("open store");
    CheckReads(store, c);
  }
  PrefsStore reopened(path);
  SCOPED_TRACE("reopened store");
  CheckReads(reopened, c);
  // Repeated writes to one key must leave one entry: the Overwritten row writes 1, 2 and 3 and
  // still counts 1.
  EXPECT_EQ(reopened.KeyCount(), c.hasKey ? 1u : 0u);
}

// The case name becomes part of the test name, so GoogleTest needs it to be unique and made of
// letters, digits and underscores only.
INSTANTIATE_TEST_SUITE_P(Cases, PrefsStoreKinds, ::testing::ValuesIn(kKindCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PrefsStore, OddAndUnicodeKeysAndValuesAreStoredVerbatim) {
  using namespace std::string_literals;
  // The keys must all differ, because the count below is compared with the array size. The one
  // with a NUL needs the s suffix: it keeps all 10 bytes, where a plain literal would end at
  // "nul".
  const std::string keys[] = {
      "",
      "it's",
      "say \"hi\"",
      "a;b",
      "'; DROP TABLE prefs; --",
      "%_*?[]",
      "line\nbreak\ttab",
      "Поезд",
      "列车の駅",
      "قطار",
      "🚂🚃",
      "StarsGainedInEachLevel7",
      "starsgainedineachlevel7",  // keys differ by case
      "StarsGainedInEachLevel7 ",  // and by a trailing space
      "nul\0inside"s,
      std::string(10000, 'x'),
  };
  TempDir dir;
  const std::string path = dir.File("prefs.sqlite");
  {
    PrefsStore store(path);
    for (std::size_t i = 0; i < std::size(keys); ++i) {
      ASSERT_TRUE(store.SetString(keys[i], "value of " + keys[i]));
    }
  }
  PrefsStore store(path);
  // The 16 keys must give 16 entries; folding case, trimming the trailing space or cutting at the
  // NUL would merge some or change their names.
  EXPECT_EQ(store.KeyCount(), std::size(keys));
  for (const std::string& key : keys) {
    EXPECT_EQ(store.GetString(key), "value of " + key) << "key of " << key.size() << " bytes";
  }
  EXPECT_FALSE(store.HasKey("nul"));
}

TEST(PrefsStore, DeletesPersist) {
  TempDir dir;
  const std::string path = dir.File("prefs.sqlite");
  {
    PrefsStore store(path);
    store.SetInt("a", 1);
    store.SetString("b", "two");
    store.SetInt("c", 3);
    ASSERT_TRUE(store.DeleteKey("b"));
    // Deleting a key that does not exist counts as success.
    ASSERT_TRUE(store.DeleteKey("never there"));
    EXPECT_FALSE(store.HasKey("b"));
  }
  {
    PrefsStore store(path);
    EXPECT_FALSE(store.HasKey("b"));
    EXPECT_EQ(store.GetInt("a"), 1);
    ASSERT_TRUE(store.DeleteAll());
    EXPECT_EQ(store.KeyCount(), 0u);
    // Written after DeleteAll, so the last reopening shows both that the old keys stayed gone and
    // that the emptied store still takes new ones.
    ASSERT_TRUE(store.SetInt("after", 4));
  }
  PrefsStore store(path);
  EXPECT_EQ(store.KeyCount(), 1u);
  EXPECT_EQ(store.GetInt("after"), 4);
}

TEST(PrefsStore, CreatesMissingFoldersAndLogsNothing) {
  TempDir dir;
  // Starts before the store is constructed, so messages from creating the folders and opening the
  // file would be caught too.
  LogCapture log;
  const std::string path = dir.File("a/b/prefs.sqlite");
  {
    PrefsStore store(path);
    EXPECT_EQ(store.Path(), path);
    ASSERT_TRUE(store.SetInt("x", 1));
  }
  EXPECT_TRUE(std::filesystem::exists(path));
  EXPECT_TRUE(log.At(Log::Level::Warning).empty());
  EXPECT_TRUE(log.At(Log::Level::Error).empty());
}

TEST(PrefsStore, WriteIsInTheFileWhenItReturns) {
  // A second connection sees the value without the first one closing: it is not only cached.
  TempDir dir;
  const std::string path = dir.File("prefs.sqlite");
  PrefsStore writer(path);
  ASSERT_TRUE(writer.SetInt("coins", 1500));
  ASSERT_TRUE(writer.SetString("lang", "fr"));
  PrefsStore reader(path);
  EXPECT_EQ(reader.GetInt("coins"), 1500);
  EXPECT_EQ(reader.GetString("lang"), "fr");
}

TEST(PrefsStore, FailedWriteLeavesPreviousValueAndLogsError) {
  TempDir dir;
  const std::string path = dir.File("prefs.sqlite");
  PrefsStore store(path);
  ASSERT_TRUE(store.SetInt("coins", 10));

  // Another connection makes the database refuse writes to one key.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  // RAISE(ABORT) makes SQLite fail the statement and undo its changes. The trigger is added after
  // the store has opened the file, and its WHEN clause spares other keys.
  ASSERT_EQ(sqlite3_exec(db,
                         "CREATE TRIGGER refuse BEFORE INSERT ON prefs WHEN NEW.key = 'coins' "
                         "BEGIN SELECT RAISE(ABORT, 'refused'); END",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);

  // Capturing starts after the setup, so the two errors counted below belong to the two refused
  // writes.
  LogCapture log;
  EXPECT_FALSE(store.SetInt("coins", 99));
  EXPECT_FALSE(store.SetString("coins", "many"));
  EXPECT_EQ(store.GetInt("coins"), 10);
  // The key still holds the int 10, so the string read falls back to its default.
  EXPECT_EQ(store.GetString("coins", "none"), "none");
  ASSERT_EQ(log.At(Log::Level::Error).size(), 2u);
  EXPECT_NE(log.At(Log::Level::Error)[0].text.find("coins"), std::string::npos);
  EXPECT_TRUE(store.SetInt("other", 1));  // the store stays usable
}

TEST(PrefsStore, EmptyPathGivesWorkingMemoryStore) {
  LogCapture log;
  PrefsStore store("");
  EXPECT_TRUE(store.IsInMemory());
  EXPECT_TRUE(store.SetInt("a", 3));
  EXPECT_TRUE(store.SetString("b", "x"));
  EXPECT_EQ(store.GetInt("a"), 3);
  EXPECT_EQ(store.GetString("b"), "x");
  // One error covers the whole test: the writes that follow add none.
  EXPECT_EQ(log.At(Log::Level::Error).size(), 1u);
}

}  // namespace
