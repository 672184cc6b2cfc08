// Writes grouped into one transaction reach the file together or not at all, and the store reads
// as the file does afterwards either way.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>

#include "PrefsTestSupport.h"
#include "platform/prefs/PrefsStore.h"

using prefs_test::LogCapture;
using prefs_test::TempDir;

namespace {

void ExecOnTheSide(const std::string& path, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
  sqlite3_free(error);
  sqlite3_close(db);
}

// A second connection makes the file refuse one key, as a full disk or a failing write would; the
// store opened before does not see it coming. (A store opening such a file takes it for damage.)
void RefuseKey(const std::string& path, const std::string& key) {
  ExecOnTheSide(path, "CREATE TRIGGER refuse BEFORE INSERT ON prefs WHEN NEW.key = '" + key +
                          "' BEGIN SELECT RAISE(ABORT, 'refused'); END;");
}
void AllowAgain(const std::string& path) { ExecOnTheSide(path, "DROP TRIGGER refuse;"); }

TEST(PrefsTransaction, CommittedWritesAreReadInsideAndAfterAReopen) {
  TempDir dir;
  const std::string path = dir.File("prefs.sqlite");
  {
    PrefsStore store(path);
    store.SetInt("coins", 10);
    bool sawOwnWrite = false;
    EXPECT_TRUE(store.Transaction([&] {
      store.SetInt("coins", 25);
      store.SetString("name", "x");
      // A transaction inside joins the outer one.
      EXPECT_TRUE(store.Transaction([&] { store.DeleteKey("missing"); }));
      sawOwnWrite = store.GetInt("coins") == 25;
    }));
    EXPECT_TRUE(sawOwnWrite);
  }
  PrefsStore reopened(path);
  EXPECT_EQ(reopened.GetInt("coins"), 25);
  EXPECT_EQ(reopened.GetString("name"), "x");
}

TEST(PrefsTransaction, AFailedWriteLeavesEveryKeyAsBefore) {
  TempDir dir;
  const std::string path = dir.File("prefs.sqlite");
  {
    PrefsStore store(path);
    store.SetInt("stars", 1);
    store.SetString("train", "100");
    RefuseKey(path, "pointer");
    LogCapture log;
    const bool ok = store.Transaction([&] {
      store.SetInt("stars", 3);          // replaced
      store.DeleteKey("train");          // removed
      store.SetInt("coins", 500);        // new
      store.SetInt("pointer", 4);        // refused by the file
    });
    EXPECT_FALSE(ok);
    EXPECT_FALSE(log.At(Log::Level::Error).empty());
    // The store reads as the file holds it: nothing of the transaction.
    EXPECT_EQ(store.GetInt("stars"), 1);
    EXPECT_EQ(store.GetString("train"), "100");
    EXPECT_FALSE(store.HasKey("coins"));
    EXPECT_FALSE(store.HasKey("pointer"));
    // A later write outside a transaction goes through as usual.
    EXPECT_TRUE(store.SetInt("coins", 7));
  }
  AllowAgain(path);
  PrefsStore reopened(path);
  EXPECT_EQ(reopened.GetInt("stars"), 1);
  EXPECT_EQ(reopened.GetString("train"), "100");
  EXPECT_EQ(reopened.GetInt("coins"), 7);
  EXPECT_FALSE(reopened.HasKey("pointer"));
}

}  // namespace
