#include "platform/prefs/PrefsStore.h"

#include <sqlite3.h>

#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <algorithm>
#include <filesystem>
#include <limits>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/core/Log.h"

namespace fs = std::filesystem;

using Failure = PrefsStore::Failure;

namespace {

// Marks a database as ours ("FRVP") so that some other program's SQLite file at our path is
// recognised as the wrong schema instead of being written into.
constexpr std::int32_t kApplicationId = 0x46525650;
constexpr std::int32_t kSchemaVersion = 1;

// One row per key. Exactly one of the two value columns is set, and that column is the kind.
// Without ROWID: the key is the only thing we look rows up by.
constexpr const char* kCreateTable =
    "CREATE TABLE prefs ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " int_value INTEGER CHECK (int_value BETWEEN -2147483648 AND 2147483647),"
    " text_value TEXT,"
    " CHECK ((int_value IS NULL) <> (text_value IS NULL))"
    ") WITHOUT ROWID";

// Owns one prepared statement for the duration of a block (used at open; the write statements are
// kept for the life of the store).
class Statement {
 public:
  Statement(sqlite3* db, const char* sql) { rc_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr); }
  ~Statement() { sqlite3_finalize(stmt_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  bool Ok() const { return rc_ == SQLITE_OK; }
  int PrepareCode() const { return rc_; }
  sqlite3_stmt* get() const { return stmt_; }

 private:
  sqlite3_stmt* stmt_ = nullptr;
  int rc_ = SQLITE_OK;
};

std::string ColumnText(sqlite3_stmt* stmt, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
  const int bytes = sqlite3_column_bytes(stmt, column);
  return text ? std::string(text, static_cast<std::size_t>(bytes)) : std::string();
}

Failure Fail(sqlite3* db, int rc) {
  std::string text = sqlite3_errstr(rc);
  if (db && sqlite3_extended_errcode(db) == rc) {
    const char* msg = sqlite3_errmsg(db);
    if (msg && text != msg) text += std::string(": ") + msg;
  }
  return {rc, text};
}

// A check of the file's contents failed; no SQLite error is involved.
Failure Content(std::string reason) { return {SQLITE_OK, std::move(reason)}; }

// Failures that say nothing about the file's contents: the file is left alone and the game plays
// from memory, instead of throwing away progress that is only locked or briefly unreadable.
bool IsEnvironmentFailure(int rc) {
  switch (rc & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_NOMEM:
    case SQLITE_READONLY:
    case SQLITE_FULL:
    case SQLITE_IOERR:
    case SQLITE_PERM:
    case SQLITE_INTERRUPT:
    case SQLITE_AUTH:
      return true;
    default:
      return false;
  }
}

bool Exec(sqlite3* db, const char* sql, int& rc) {
  rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
  return rc == SQLITE_OK;
}

bool QueryInt(sqlite3* db, const char* sql, std::int64_t& out, int& rc) {
  Statement stmt(db, sql);
  if (!stmt.Ok()) {
    rc = stmt.PrepareCode();
    return false;
  }
  rc = sqlite3_step(stmt.get());
  if (rc != SQLITE_ROW) return false;
  out = sqlite3_column_int64(stmt.get(), 0);
  rc = SQLITE_OK;
  return true;
}

std::string Timestamp() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm local{};
  localtime_r(&now, &local);
  char buffer[32];
  std::strftime(buffer, sizeof buffer, "%Y%m%d-%H%M%S", &local);
  return buffer;
}

bool Exists(const fs::path& path) {
  std::error_code ec;
  return fs::symlink_status(path, ec).type() != fs::file_type::not_found && !ec;
}

// Renames a damaged store (and the journal that belongs to it) out of the way, keeping it for
// whoever wants to look at it. Returns the new name, or empty when the rename failed.
std::string MoveAside(const std::string& path) {
  const std::string base = path + ".damaged-" + Timestamp();
  std::string aside = base;
  for (int n = 2; Exists(aside); ++n) aside = base + "-" + std::to_string(n);

  std::error_code ec;
  fs::rename(path, aside, ec);
  if (ec) return {};
  // A journal left beside a fresh file would be replayed into it; it goes with its database.
  // (Opening the file to check it may have left an empty log, which tells nothing: dropped.)
  for (const char* suffix : {"-wal", "-journal"}) {
    const std::string journal = path + suffix;
    if (!Exists(journal)) continue;
    if (fs::is_regular_file(journal, ec) && fs::file_size(journal, ec) == 0) fs::remove(journal, ec);
    else fs::rename(journal, aside + suffix, ec);
  }
  fs::remove(path + "-shm", ec);  // only an index of the WAL, rebuilt on demand
  return aside;
}

}  // namespace

PrefsStore::PrefsStore(const std::string& path) {
  if (path.empty()) {
    Log::Error("prefs: no folder to keep the preference store in; progress is kept in memory for this run only");
    OpenInMemory();
    return;
  }

  std::error_code ec;
  const fs::path parent = fs::path(path).parent_path();
  if (!parent.empty()) fs::create_directories(parent, ec);

  Failure failure;
  OpenResult result = OpenFile(path, failure);
  if (result == OpenResult::Damaged) {
    const std::string aside = MoveAside(path);
    if (aside.empty()) {
      Log::Error("prefs: store file {} is damaged ({}) and cannot be moved aside; progress is kept in memory for this run only",
                 path, failure.reason);
      OpenInMemory();
      return;
    }
    Log::Warning("prefs: store file {} is damaged ({}); moved it aside to {} and started a fresh store", path,
                 failure.reason, aside);
    result = OpenFile(path, failure);
  }
  if (result != OpenResult::Ok) {
    Log::Error("prefs: cannot use a store file at {} ({}); progress is kept in memory for this run only", path,
               failure.reason);
    OpenInMemory();
    return;
  }
  path_ = path;
  if (sqlite3_db_readonly(db_, "main") == 1) {
    // The progress can still be read; every write will fail and say so.
    Log::Error("prefs: store file {} is read-only; changes will not be saved", path);
  }
  ApplyRepairs();
}

PrefsStore::~PrefsStore() { CloseDatabase(); }

void PrefsStore::CloseDatabase() {
  for (sqlite3_stmt** stmt : {&setInt_, &setString_, &delete_, &deleteAll_}) {
    sqlite3_finalize(*stmt);
    *stmt = nullptr;
  }
  sqlite3_close_v2(db_);
  db_ = nullptr;
  cache_.clear();
}

bool PrefsStore::Prepare(const std::string* path, Failure& failure) {
  // Read-only checks come first, so that a file we refuse is moved aside exactly as we found it.
  return IntegrityCheck(failure) && (!path || CheckWritable(*path, failure)) && CheckOrCreateSchema(failure) &&
         (!path || SetDurability(failure)) && LoadCache(failure) && PrepareStatements(failure);
}

PrefsStore::OpenResult PrefsStore::OpenFile(const std::string& path, Failure& failure) {
  const bool existed = Exists(path);
  const int rc = sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  bool ok = rc == SQLITE_OK;
  if (!ok) {
    failure = Fail(db_, rc);
  } else {
    sqlite3_extended_result_codes(db_, 1);
    // Another copy of the game may hold the file for a moment; wait rather than call it damaged.
    sqlite3_busy_timeout(db_, 2000);
    // Closing a connection normally folds the log into the file and deletes it; a file we reject
    // must be moved aside with its log as found, so that only happens once the file is accepted.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    ok = Prepare(&path, failure);
    if (ok) sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  }
  if (ok) return OpenResult::Ok;

  CloseDatabase();
  // A file that never existed is not damaged: we simply could not create it.
  if (!existed) return OpenResult::Unavailable;
  if (failure.code != SQLITE_OK && IsEnvironmentFailure(failure.code)) return OpenResult::Unavailable;
  return OpenResult::Damaged;
}

bool PrefsStore::OpenInMemory() {
  CloseDatabase();
  path_.clear();
  Failure failure;
  const int rc = sqlite3_open_v2(":memory:", &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc == SQLITE_OK && Prepare(nullptr, failure)) return true;
  if (rc != SQLITE_OK) failure = Fail(db_, rc);
  // Only running out of memory gets here; reads still answer with defaults.
  Log::Error("prefs: cannot create an in-memory store ({}); nothing will be saved", failure.reason);
  CloseDatabase();
  return false;
}

bool PrefsStore::IntegrityCheck(Failure& failure) {
  int rc = SQLITE_OK;
  // The first read of the file: garbage, truncated files and broken pages are caught here. The full
  // check, not the quick one: keys stored out of order pass the quick check, and writes into such a
  // file fail or leave a second row of the key whose old value comes back at the next launch. The
  // store is a few dozen rows, so the full check costs nothing worth saving.
  std::vector<std::string> problems;
  {
    Statement check(db_, "PRAGMA integrity_check");
    if (!check.Ok()) {
      failure = Fail(db_, check.PrepareCode());
      return false;
    }
    while ((rc = sqlite3_step(check.get())) == SQLITE_ROW) problems.push_back(ColumnText(check.get(), 0));
    if (rc != SQLITE_DONE) {
      failure = Fail(db_, rc);
      return false;
    }
  }
  // A row that breaks the table's checks is not damage to the file: LoadCache reads such rows one
  // by one and repairs them, so only the problems of the file's structure count here.
  std::erase_if(problems, [](const std::string& p) { return p.starts_with("CHECK constraint failed in prefs"); });
  if (problems.empty()) return true;
  if (problems.size() != 1 || problems.front() != "ok") {
    failure = Content("integrity check failed: " + (problems.empty() ? std::string("no result") : problems.front()));
    return false;
  }
  return true;
}

namespace {

// Byte 18 of the database header: the file format version SQLite needs to write the file.
int HeaderWriteVersion(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return -1;
  unsigned char header[19] = {};
  const std::size_t got = std::fread(header, 1, sizeof header, file);
  std::fclose(file);
  return got == sizeof header ? header[18] : -1;
}

}  // namespace

bool PrefsStore::CheckWritable(const std::string& path, Failure& failure) {
  // SQLite opens a file whose header asks for a newer writer read-only, and would keep doing so on
  // every launch: the progress could never be saved again. A file that is only write-protected
  // (permissions, a read-only disk) is a matter of the device, not damage, and is left alone.
  if (sqlite3_db_readonly(db_, "main") != 1 || ::access(path.c_str(), W_OK) != 0) return true;
  failure = Content(fmt::format("its header makes it read-only (write version {})", HeaderWriteVersion(path)));
  return false;
}

bool PrefsStore::SetDurability(Failure& failure) {
  int rc = SQLITE_OK;
  // Durability: write-ahead log with synchronous=FULL. A commit appends its pages to the WAL and
  // fsyncs it before sqlite3_step returns, so a write that returned survives a kill of the process
  // (and a power cut) at any later moment; the next open replays the log. A rollback journal with
  // FULL is as safe but needs several fsyncs per commit (journal, database, journal removal)
  // where WAL needs one, and the game writes often (coins, stars, every level end).
  {
    Statement mode(db_, "PRAGMA journal_mode=WAL");
    if (!mode.Ok()) {
      failure = Fail(db_, mode.PrepareCode());
      return false;
    }
    rc = sqlite3_step(mode.get());
    if (rc != SQLITE_ROW) {
      failure = Fail(db_, rc);
      return false;
    }
    if (ColumnText(mode.get(), 0) != "wal") {
      // Some file systems lack the shared memory WAL needs; the rollback journal with FULL below
      // keeps the same guarantee, only slower.
      Log::Info("prefs: write-ahead log unavailable here; using a rollback journal");
      if (!Exec(db_, "PRAGMA journal_mode=DELETE", rc)) {
        failure = Fail(db_, rc);
        return false;
      }
    }
  }
  if (!Exec(db_, "PRAGMA synchronous=FULL", rc)) {
    failure = Fail(db_, rc);
    return false;
  }
  return true;
}

bool PrefsStore::CheckOrCreateSchema(Failure& failure) {
  int rc = SQLITE_OK;
  std::int64_t applicationId = 0, version = 0, objects = 0;
  if (!QueryInt(db_, "PRAGMA application_id", applicationId, rc) || !QueryInt(db_, "PRAGMA user_version", version, rc) ||
      !QueryInt(db_, "SELECT count(*) FROM sqlite_schema", objects, rc)) {
    failure = Fail(db_, rc);
    return false;
  }

  if (applicationId == 0 && version == 0 && objects == 0) {
    // A new (or zero-length) file: lay out the table in one transaction, so a kill here leaves
    // either an empty file or a complete store.
    const std::string create = std::string("BEGIN IMMEDIATE; ") + kCreateTable + "; PRAGMA application_id=" +
                               std::to_string(kApplicationId) + "; PRAGMA user_version=" +
                               std::to_string(kSchemaVersion) + "; COMMIT;";
    if (!Exec(db_, create.c_str(), rc)) {
      failure = Fail(db_, rc);
      sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
      return false;
    }
    return true;
  }

  if (applicationId != kApplicationId || version != kSchemaVersion) {
    failure = Content(fmt::format("wrong schema: application id {:#x}, version {}", applicationId, version));
    return false;
  }
  // The table must be exactly the one we create, column for column.
  struct Column {
    const char* name;
    const char* type;
    bool notNull;
    int primaryKey;
  };
  static constexpr Column kExpected[] = {
      {"key", "TEXT", true, 1}, {"int_value", "INTEGER", false, 0}, {"text_value", "TEXT", false, 0}};
  Statement info(db_, "PRAGMA table_info(prefs)");
  if (!info.Ok()) {
    failure = Fail(db_, info.PrepareCode());
    return false;
  }
  std::size_t index = 0;
  bool matches = true;
  while ((rc = sqlite3_step(info.get())) == SQLITE_ROW) {
    if (index >= std::size(kExpected)) {
      matches = false;
      break;
    }
    const Column& want = kExpected[index++];
    matches = matches && ColumnText(info.get(), 1) == want.name && ColumnText(info.get(), 2) == want.type &&
              (sqlite3_column_int(info.get(), 3) != 0) == want.notNull && sqlite3_column_int(info.get(), 5) == want.primaryKey;
  }
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
    failure = Fail(db_, rc);
    return false;
  }
  if (!matches || index != std::size(kExpected)) {
    failure = Content("wrong schema: table prefs missing or different");
    return false;
  }
  // Its checks too, word for word, and nothing else in the file: a changed check or a trigger would
  // refuse the game's writes after the file had been taken for ours.
  std::int64_t same = 0, others = 0;
  const std::string sameSql = std::string("SELECT count(*) FROM sqlite_schema WHERE name = 'prefs' AND sql = '") +
                              kCreateTable + "'";
  if (!QueryInt(db_, sameSql.c_str(), same, rc) ||
      !QueryInt(db_, "SELECT count(*) FROM sqlite_schema WHERE name <> 'prefs'", others, rc)) {
    failure = Fail(db_, rc);
    return false;
  }
  if (same != 1 || others != 0) {
    failure = Content("wrong schema: table prefs has other checks, or the file holds more than it");
    return false;
  }
  return true;
}

namespace {

std::int32_t Saturate(std::int64_t value) {
  return static_cast<std::int32_t>(
      std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

// A real number as the nearest 32-bit integer; nullopt only for NaN (which SQLite never stores).
std::optional<std::int32_t> SaturateReal(double value) {
  if (std::isnan(value)) return std::nullopt;
  // Compared as doubles first: the cast is defined only for values inside the target range.
  if (value >= 2147483647.0) return std::numeric_limits<std::int32_t>::max();
  if (value <= -2147483648.0) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(std::lround(value));
}

std::string ColumnBytes(sqlite3_stmt* stmt, int column) {
  const auto* bytes = static_cast<const char*>(sqlite3_column_blob(stmt, column));
  const int size = sqlite3_column_bytes(stmt, column);
  return bytes ? std::string(bytes, static_cast<std::size_t>(size)) : std::string();
}

// What one stored row reads as, and whether it is already in the form we write.
struct RowReading {
  std::optional<std::int32_t> integer;
  std::optional<std::string> text;
  bool sound = true;
  std::string problem;  // for the log, when not sound
};

RowReading ReadRow(sqlite3_stmt* row) {
  RowReading r;
  std::string intColumnText;
  bool intColumnIsText = false;
  switch (sqlite3_column_type(row, 1)) {
    case SQLITE_NULL:
      break;
    case SQLITE_INTEGER: {
      const std::int64_t value = sqlite3_column_int64(row, 1);
      r.integer = Saturate(value);
      if (*r.integer != value) {
        r.sound = false;
        r.problem = fmt::format("the integer {} does not fit 32 bits", value);
      }
      break;
    }
    case SQLITE_FLOAT: {
      const double value = sqlite3_column_double(row, 1);
      r.integer = SaturateReal(value);
      r.sound = false;
      r.problem = fmt::format("the real number {} in place of an integer", value);
      break;
    }
    default:  // TEXT or BLOB where an integer belongs
      intColumnText = ColumnBytes(row, 1);
      intColumnIsText = true;
      r.integer = PrefsStore::ParseInt(intColumnText);
      r.sound = false;
      r.problem = "text in place of an integer";
      break;
  }
  switch (sqlite3_column_type(row, 2)) {
    case SQLITE_NULL:
      break;
    case SQLITE_TEXT:
      r.text = ColumnText(row, 2);
      break;
    case SQLITE_BLOB:
      r.text = ColumnBytes(row, 2);
      r.sound = false;
      r.problem = "bytes in place of a text";
      break;
    default:  // a number where a text belongs: its decimal text, as SQLite spells it
      r.text = ColumnText(row, 2);
      r.sound = false;
      r.problem = "a number in place of a text";
      break;
  }
  // Text in the integer column that spells no integer is the key's text, unless a text is set too.
  if (intColumnIsText && !r.integer && !r.text) r.text = std::move(intColumnText);
  if (r.integer && r.text) {
    r.sound = false;
    r.problem = "both an integer and a text";
  } else if (!r.integer && !r.text) {
    r.sound = false;
    r.problem = "no value";
  }
  return r;
}

}  // namespace

std::string PrefsStore::Describe(const std::optional<Value>& value) {
  if (!value) return "an absent key";
  if (const auto* integer = std::get_if<std::int32_t>(&*value)) return fmt::format("the integer {}", *integer);
  if (std::holds_alternative<std::string>(*value)) return "that text";
  return "its integer or its text, whichever the game asks for";
}

bool PrefsStore::LoadCache(Failure& failure) {
  cache_.clear();
  repairs_.clear();
  Statement select(db_, "SELECT key, int_value, text_value FROM prefs");
  if (!select.Ok()) {
    failure = Fail(db_, select.PrepareCode());
    return false;
  }
  int rc = SQLITE_OK;
  while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
    sqlite3_stmt* row = select.get();
    const bool keyIsBlob = sqlite3_column_type(row, 0) == SQLITE_BLOB;
    std::string key = keyIsBlob ? ColumnBytes(row, 0) : ColumnText(row, 0);
    RowReading r = ReadRow(row);

    std::optional<Value> value;
    if (r.integer && r.text) value = Both{*r.integer, std::move(*r.text)};
    else if (r.integer) value = *r.integer;
    else if (r.text) value = std::move(*r.text);

    if (!r.sound || keyIsBlob) {
      Log::Warning("prefs: key \"{}\" held {}; read as {}", key, r.sound ? "a key stored as bytes" : r.problem,
                   Describe(value));
      // A row with both values is left as it is for the reader who knows the key's kind.
      if (!value || !std::holds_alternative<Both>(*value)) repairs_.push_back({key, keyIsBlob, value});
    }
    if (value) cache_.insert_or_assign(std::move(key), std::move(*value));
    else if (const auto it = cache_.find(key); it != cache_.end()) cache_.erase(it);
  }
  if (rc != SQLITE_DONE) {
    failure = Fail(db_, rc);
    cache_.clear();
    repairs_.clear();
    return false;
  }
  return true;
}

void PrefsStore::ApplyRepairs() {
  std::vector<Repair> repairs = std::move(repairs_);
  repairs_.clear();
  if (repairs.empty() || !db_) return;
  // One transaction: the file holds either every row as it was or every row in its sound form.
  int rc = SQLITE_OK;
  bool ok = Exec(db_, "BEGIN IMMEDIATE", rc);
  for (const Repair& repair : repairs) {
    if (!ok) break;
    Statement remove(db_, "DELETE FROM prefs WHERE key = ?1");
    ok = remove.Ok();
    if (!ok) break;
    if (repair.keyIsBlob) {
      sqlite3_bind_blob64(remove.get(), 1, repair.key.data(), repair.key.size(), SQLITE_STATIC);
    } else {
      sqlite3_bind_text64(remove.get(), 1, repair.key.data(), repair.key.size(), SQLITE_STATIC, SQLITE_UTF8);
    }
    rc = sqlite3_step(remove.get());
    ok = rc == SQLITE_DONE;
    if (!ok || !repair.value) continue;
    // Only an integer or a text is written back; a Both row is never queued (see LoadCache).
    sqlite3_stmt* write = std::holds_alternative<std::int32_t>(*repair.value) ? setInt_ : setString_;
    sqlite3_bind_text64(write, 1, repair.key.data(), repair.key.size(), SQLITE_STATIC, SQLITE_UTF8);
    if (const auto* integer = std::get_if<std::int32_t>(&*repair.value)) {
      sqlite3_bind_int(write, 2, *integer);
    } else if (const auto* text = std::get_if<std::string>(&*repair.value)) {
      sqlite3_bind_text64(write, 2, text->data(), text->size(), SQLITE_STATIC, SQLITE_UTF8);
    }
    rc = sqlite3_step(write);
    sqlite3_reset(write);
    sqlite3_clear_bindings(write);
    ok = rc == SQLITE_DONE;
  }
  if (ok && Exec(db_, "COMMIT", rc)) return;
  const std::string reason = Fail(db_, rc).reason;
  sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  // The repaired readings still hold for this run; the next launch repairs them again.
  Log::Error("prefs: could not rewrite the repaired values in {}: {}", path_, reason);
}

std::optional<std::int32_t> PrefsStore::ParseInt(std::string_view text) {
  const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
  while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  if (text.empty()) return std::nullopt;
  // Accumulated with a ceiling, so a thousand digits saturate instead of overflowing.
  constexpr std::int64_t kCeiling = std::int64_t{1} << 40;
  std::int64_t magnitude = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    magnitude = std::min(kCeiling, magnitude * 10 + (c - '0'));
  }
  return Saturate(negative ? -magnitude : magnitude);
}

bool PrefsStore::PrepareStatements(Failure& failure) {
  // Keys come from anywhere (level numbers, names): they are always bound, never spliced into SQL.
  // One statement in autocommit mode is one transaction, so every write commits on its own.
  const std::pair<sqlite3_stmt**, const char*> statements[] = {
      {&setInt_, "INSERT OR REPLACE INTO prefs (key, int_value, text_value) VALUES (?1, ?2, NULL)"},
      {&setString_, "INSERT OR REPLACE INTO prefs (key, int_value, text_value) VALUES (?1, NULL, ?2)"},
      {&delete_, "DELETE FROM prefs WHERE key = ?1"},
      {&deleteAll_, "DELETE FROM prefs"},
  };
  for (const auto& [stmt, sql] : statements) {
    const int rc = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr);
    if (rc != SQLITE_OK) {
      failure = Fail(db_, rc);
      return false;
    }
  }
  return true;
}

namespace {

int BindText(sqlite3_stmt* stmt, int index, std::string_view text) {
  // A null pointer would bind SQL NULL; an empty key or value is a real, empty text.
  return sqlite3_bind_text64(stmt, index, text.data() ? text.data() : "", text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

}  // namespace

bool PrefsStore::Run(sqlite3_stmt* stmt, std::string_view what, std::string_view key) {
  const int rc = sqlite3_step(stmt);
  sqlite3_reset(stmt);
  sqlite3_clear_bindings(stmt);
  if (rc == SQLITE_DONE) return true;
  Log::Error("prefs: could not {} \"{}\": {}", what, key, Fail(db_, rc).reason);
  if (transactionDepth_ > 0) transactionFailed_ = true;
  return false;
}

void PrefsStore::NoteForRollback(std::string_view key) {
  if (transactionDepth_ == 0) return;
  for (const auto& [k, v] : beforeTransaction_)
    if (k == key) return;
  const auto it = cache_.find(key);
  beforeTransaction_.emplace_back(std::string(key),
                                  it == cache_.end() ? std::nullopt : std::optional<Value>(it->second));
}

void PrefsStore::RollBack() {
  if (db_) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  // Undo in reverse order, so the cache again agrees with the file.
  for (auto it = beforeTransaction_.rbegin(); it != beforeTransaction_.rend(); ++it) {
    if (it->second) cache_.insert_or_assign(it->first, *it->second);
    else if (const auto found = cache_.find(it->first); found != cache_.end()) cache_.erase(found);
  }
}

bool PrefsStore::Transaction(const std::function<void()>& writes) {
  if (transactionDepth_ > 0) {
    ++transactionDepth_;
    writes();
    --transactionDepth_;
    return !transactionFailed_;
  }
  int rc = SQLITE_OK;
  if (!db_ || !Exec(db_, "BEGIN IMMEDIATE", rc)) {
    Log::Error("prefs: could not begin a transaction: {}", db_ ? Fail(db_, rc).reason : "no store");
    return false;
  }
  transactionDepth_ = 1;
  transactionFailed_ = false;
  beforeTransaction_.clear();
  writes();
  transactionDepth_ = 0;
  bool ok = !transactionFailed_;
  if (ok && !Exec(db_, "COMMIT", rc)) {
    Log::Error("prefs: could not commit a transaction: {}", Fail(db_, rc).reason);
    ok = false;
  }
  if (!ok) RollBack();
  beforeTransaction_.clear();
  transactionFailed_ = false;
  return ok;
}

std::int32_t PrefsStore::GetInt(std::string_view key, std::int32_t defaultValue) const {
  const auto it = cache_.find(key);
  if (it == cache_.end()) return defaultValue;
  if (const auto* value = std::get_if<std::int32_t>(&it->second)) return *value;
  if (const auto* both = std::get_if<Both>(&it->second)) return both->integer;
  return defaultValue;
}

std::string PrefsStore::GetString(std::string_view key, std::string_view defaultValue) const {
  const auto it = cache_.find(key);
  if (it != cache_.end()) {
    if (const auto* value = std::get_if<std::string>(&it->second)) return *value;
    if (const auto* both = std::get_if<Both>(&it->second)) return both->text;
  }
  return std::string(defaultValue);
}

PrefsStore::Kind PrefsStore::KindOf(std::string_view key) const {
  const auto it = cache_.find(key);
  if (it == cache_.end()) return Kind::Absent;
  if (std::holds_alternative<std::int32_t>(it->second)) return Kind::Int;
  if (std::holds_alternative<std::string>(it->second)) return Kind::String;
  return Kind::Both;
}

bool PrefsStore::HasKey(std::string_view key) const { return cache_.find(key) != cache_.end(); }

bool PrefsStore::SetInt(std::string_view key, std::int32_t value) {
  if (!setInt_) return false;
  if (BindText(setInt_, 1, key) != SQLITE_OK || sqlite3_bind_int(setInt_, 2, value) != SQLITE_OK) {
    sqlite3_clear_bindings(setInt_);
    Log::Error("prefs: could not bind \"{}\"", key);
    return false;
  }
  if (!Run(setInt_, "store", key)) return false;
  NoteForRollback(key);
  cache_.insert_or_assign(std::string(key), value);
  return true;
}

bool PrefsStore::SetString(std::string_view key, std::string_view value) {
  if (!setString_) return false;
  if (BindText(setString_, 1, key) != SQLITE_OK || BindText(setString_, 2, value) != SQLITE_OK) {
    sqlite3_clear_bindings(setString_);
    Log::Error("prefs: could not bind \"{}\"", key);
    return false;
  }
  if (!Run(setString_, "store", key)) return false;
  NoteForRollback(key);
  cache_.insert_or_assign(std::string(key), std::string(value));
  return true;
}

bool PrefsStore::DeleteKey(std::string_view key) {
  if (!delete_) return false;
  if (BindText(delete_, 1, key) != SQLITE_OK) {
    sqlite3_clear_bindings(delete_);
    return false;
  }
  if (!Run(delete_, "delete", key)) return false;
  NoteForRollback(key);
  if (const auto it = cache_.find(key); it != cache_.end()) cache_.erase(it);
  return true;
}

bool PrefsStore::DeleteAll() {
  if (!deleteAll_) return false;
  if (!Run(deleteAll_, "delete", "all keys")) return false;
  for (const auto& entry : cache_) NoteForRollback(entry.first);
  cache_.clear();
  return true;
}
