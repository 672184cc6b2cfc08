/*
 * Checks that one bad row does not cost the player the rest of the store. Rows are inserted with
 * plain SQL past the table's checks, then the store is opened twice: the first open repairs or
 * drops the row and warns, the second must find the result on disk. A row with both values set is
 * the exception and stays until its key is written. The last test covers ParseInt, the strict
 * reading of text as a 32-bit number.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "PrefsTestSupport.h"
#include "platform/prefs/PrefsStore.h"

using prefs_test::LogCapture;
using prefs_test::TempDir;

namespace {

using Int = std::numeric_limits<std::int32_t>;

// Runs `sql` on the file and returns its rows, each as "column|column|...".
std::vector<std::string> Sql(const std::string& path, const std::string& sql) {
  sqlite3* db = nullptr;
  EXPECT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  std::vector<std::string> rows;
  char* error = nullptr;
  sqlite3_exec(
      db, sql.c_str(),
      [](void* out, int n, char** values, char**) {
        // The lambda captures nothing so that it can serve as a C callback; the result list comes
        // in through `out`. A NULL column is written as "?", and returning 0 lets SQLite go on to
        // the next row.
        std::string row;
        for (int i = 0; i < n; ++i) row += (i ? "|" : "") + std::string(values[i] ? values[i] : "?");
        static_cast<std::vector<std::string>*>(out)->push_back(row);
        return 0;
      },
      &rows, &error);
  EXPECT_EQ(error, nullptr) << error;
  sqlite3_free(error);
  sqlite3_close(db);
  return rows;
}

// One row another writer left behind, written past the table's checks, and how it must read.
struct RepairCase {
  const char* name;
  const char* row;  // "key, int_value, text_value" as SQL
  PrefsStore::Kind kind;
  // None of the rows holds 42 or "dflt", so getting one back means the default was used.
  std::int32_t getInt;     // GetInt(key, 42)
  std::string getString;   // GetString(key, "dflt")
  const char* storedAfter;  // quote(int_value)|quote(text_value) once opened; "" when the row went
};

// Numbers are brought into range or rounded, not thrown away: 1099511627776 becomes 2147483647 and
// 2.6 becomes 3. Bytes are read as characters, so X'3132' is "12" and gives the number 12, while a
// word in the integer column moves to the text column.
const RepairCase kRepairCases[] = {
    {"IntegerBeyond32Bits", "'k', 1099511627776, NULL", PrefsStore::Kind::Int, Int::max(), "dflt", "2147483647|NULL"},
    {"NegativeBeyond32Bits", "'k', -1099511627776, NULL", PrefsStore::Kind::Int, Int::min(), "dflt",
     "-2147483648|NULL"},
    {"RealIsRounded", "'k', 2.6, NULL", PrefsStore::Kind::Int, 3, "dflt", "3|NULL"},
    {"HugeRealSaturates", "'k', 1e300, NULL", PrefsStore::Kind::Int, Int::max(), "dflt", "2147483647|NULL"},
    {"DigitsAsBytesInTheIntegerColumn", "'k', X'3132', NULL", PrefsStore::Kind::Int, 12, "dflt", "12|NULL"},
    {"WordInTheIntegerColumnIsText", "'k', 'many', NULL", PrefsStore::Kind::String, 42, "many", "NULL|'many'"},
    {"BytesInTheTextColumnAreText", "'k', NULL, X'6869'", PrefsStore::Kind::String, 42, "hi", "NULL|'hi'"},
    {"KeyStoredAsBytes", "X'6B', 4, NULL", PrefsStore::Kind::Int, 4, "dflt", "4|NULL"},
    // Only the reader knows the kind: both readings stay until the key is written.
    {"BothColumnsSet", "'k', 5, 'five'", PrefsStore::Kind::Both, 5, "five", "5|'five'"},
    {"NeitherColumnSet", "'k', NULL, NULL", PrefsStore::Kind::Absent, 42, "dflt", ""},
};

class PrefsRepair : public ::testing::TestWithParam<RepairCase> {};

TEST_P(PrefsRepair, BadRowIsReadSoundlyAndTheRestOfTheStoreIsKept) {
  const RepairCase& c = GetParam();
  TempDir dir;
  const std::string path = dir.File("prefs.sqlite");
  {
    PrefsStore store(path);
    ASSERT_TRUE(store.SetInt("CoinsAvalaibleInGame", 5000));
    ASSERT_TRUE(store.SetString("UnlockedTrainString", "11000000000000000000"));
  }
  Sql(path, std::string("PRAGMA ignore_check_constraints = 1; INSERT INTO prefs VALUES (") + c.row + ");");

  // The second pass shows that the repair was saved and not just applied to the values in memory.
  for (const char* pass : {"first open", "reopened"}) {
    SCOPED_TRACE(pass);
    LogCapture log;
    PrefsStore store(path);
    EXPECT_FALSE(store.IsInMemory());
    EXPECT_EQ(store.KindOf("k"), c.kind);
    EXPECT_EQ(store.HasKey("k"), c.kind != PrefsStore::Kind::Absent);
    EXPECT_EQ(store.GetInt("k", 42), c.getInt);
    EXPECT_EQ(store.GetString("k", "dflt"), c.getString);
    EXPECT_EQ(store.GetInt("CoinsAvalaibleInGame"), 5000);
    EXPECT_EQ(store.GetString("UnlockedTrainString"), "11000000000000000000");
    // The repair is named once, when the bad row is first read; a row left for its reader is
    // named every time.
    const bool named = std::string(pass) == "first open" || c.kind == PrefsStore::Kind::Both;
    const auto warnings = log.At(Log::Level::Warning);
    ASSERT_EQ(warnings.size(), named ? 1u : 0u);
    if (named) {
      EXPECT_NE(warnings[0].text.find("\"k\""), std::string::npos) << warnings[0].text;
    }
    EXPECT_TRUE(log.At(Log::Level::Error).empty());
  }
  EXPECT_TRUE(dir.Entries("prefs.sqlite.damaged-").empty());
  // quote() turns NULL into the word NULL, without which the whole joined string would be NULL,
  // and puts quotes round text, so 5 and '5' stay apart.
  const auto rows = Sql(path, "SELECT quote(int_value) || '|' || quote(text_value) FROM prefs WHERE key = 'k'");
  // An empty storedAfter expects no row at all, not a row holding an empty string.
  EXPECT_EQ(rows, std::string(c.storedAfter).empty() ? std::vector<std::string>{}
                                                      : std::vector<std::string>{c.storedAfter});
}

INSTANTIATE_TEST_SUITE_P(Cases, PrefsRepair, ::testing::ValuesIn(kRepairCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Writing an integer must also clear the text left beside it, or the key would still have two
// kinds after the next open.
TEST(PrefsRepair, WritingARowWithBothValuesSettlesItsKind) {
  TempDir dir;
  const std::string path = dir.File("prefs.sqlite");
  { PrefsStore store(path); }
  Sql(path, "PRAGMA ignore_check_constraints = 1; INSERT INTO prefs VALUES ('k', 5, 'five');");
  {
    PrefsStore store(path);
    ASSERT_TRUE(store.SetInt("k", 6));
    EXPECT_EQ(store.KindOf("k"), PrefsStore::Kind::Int);
    EXPECT_EQ(store.GetString("k", "dflt"), "dflt");
  }
  // There is no WHERE here, so this also shows that the write replaced the row and did not add a
  // second one.
  EXPECT_EQ(Sql(path, "SELECT quote(int_value) || '|' || quote(text_value) FROM prefs"),
            std::vector<std::string>{"6|NULL"});
}

TEST(PrefsStore, ParseIntReadsPlainDecimalIntegersOnly) {
  struct Case {
    const char* text;
    std::optional<std::int32_t> value;
  };
  // Blanks around the number and one sign are accepted, and a value out of range is held at the
  // limit: 2147483648 gives 2147483647. Anything else beside the digits gives nullopt, which keeps
  // "not a number" apart from a real 0.
  const Case cases[] = {
      {"5000", 5000},  {" -12\n", -12}, {"+7", 7},      {"0", 0},          {"2147483648", Int::max()},
      {"-99999999999999999999999", Int::min()},         {"", std::nullopt}, {"  ", std::nullopt},
      {"-", std::nullopt}, {"12abc", std::nullopt},     {"1.5", std::nullopt}, {"1e3", std::nullopt},
      {"0x10", std::nullopt}, {"1 2", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(PrefsStore::ParseInt(c.text), c.value);
  }
}

}  // namespace
