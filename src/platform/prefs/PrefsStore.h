#pragma once
// One player's preference store: every piece of saved progress lives here as key -> value.
//
// Values are of two kinds, 32-bit integers and strings, and a key holds exactly one of them.
// Reading a key as the other kind gives the caller's default (GetInt on a key holding "12" returns
// the int default, not 12), and writing a key with the other kind replaces the old value and kind.
// Keys and strings are stored byte for byte.
//
// The store never fails to open: a file that SQLite cannot read, that is not a store of ours, or
// whose header makes SQLite open it read-only although the file itself is writable, is moved aside
// as "<file>.damaged-<timestamp>" (with a warning in the log) and a fresh store takes its place;
// when not even a fresh file can be created, the store lives in memory for this run (logged as an
// error).
//
// One bad row never costs the rest of the progress: each row is read on its own, and a row that
// breaks the format (written by another program, or by hand) is read as follows, rewritten in that
// sound form when the file opens, and named in a warning:
//   - an integer beyond 32 bits is saturated to the nearest 32-bit value;
//   - a real number in the integer column is rounded to the nearest integer, then saturated;
//   - text or bytes in the integer column are an integer when they spell one (ParseInt), otherwise
//     the key holds that text;
//   - bytes (a BLOB) in the text column, or a number there, are the text of those bytes;
//   - a row with neither value set is an absent key (the row is removed).
// A row with both values set cannot be settled here, since only the reader knows which kind the
// key has: it reads as its integer through GetInt and as its text through GetString (KindOf says
// Both) until the next write of the key replaces it.
//
// Every write that returned true is on disk and survives the process being killed right after.
// Reads are served from a copy of the table loaded at open and updated only after a write has
// committed, so they never disagree with the file.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

class PrefsStore {
 public:
  // Opens or creates the store file at `path`, creating missing folders. An empty path gives an
  // in-memory store.
  explicit PrefsStore(const std::string& path);
  ~PrefsStore();
  PrefsStore(const PrefsStore&) = delete;
  PrefsStore& operator=(const PrefsStore&) = delete;

  std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0) const;
  std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
  bool HasKey(std::string_view key) const;

  // Which kind of value a key holds, for readers that repair a key holding the wrong kind.
  enum class Kind { Absent, Int, String, Both };
  Kind KindOf(std::string_view key) const;

  // The integer that `text` spells: optional spaces, an optional sign and decimal digits, saturated
  // to 32 bits; nullopt for anything else (an empty text, "12abc", "1.5").
  static std::optional<std::int32_t> ParseInt(std::string_view text);

  // Each write is one committed transaction; false (and an error in the log) when it could not be
  // stored, in which case the store still holds the previous value.
  bool SetInt(std::string_view key, std::int32_t value);
  bool SetString(std::string_view key, std::string_view value);
  bool DeleteKey(std::string_view key);
  bool DeleteAll();

  // Runs `writes` as one transaction: afterwards either every write it made is on disk, or none is
  // and the store reads as before the call (false, with an error in the log). Reads inside see the
  // writes made so far. A transaction inside another one joins it.
  bool Transaction(const std::function<void()>& writes);

  // The file in use; empty when the store lives in memory.
  const std::string& Path() const { return path_; }
  bool IsInMemory() const { return path_.empty(); }
  std::size_t KeyCount() const { return cache_.size(); }

  // Why opening a file did not work: the SQLite result code (SQLITE_OK when a content check
  // failed) and a line for the log.
  struct Failure {
    int code = 0;
    std::string reason;
  };

 private:
  // A row holding both an integer and a text (see above).
  struct Both {
    std::int32_t integer;
    std::string text;
  };
  using Value = std::variant<std::int32_t, std::string, Both>;
  // A row read in another form than it is stored in, to be rewritten once the file is open.
  struct Repair {
    std::string key;
    bool keyIsBlob = false;
    std::optional<Value> value;  // nullopt: the row goes
  };
  struct KeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  enum class OpenResult { Ok, Damaged, Unavailable };

  OpenResult OpenFile(const std::string& path, Failure& failure);
  bool OpenInMemory();
  // `path` is the file being opened, nullptr for the in-memory store.
  bool Prepare(const std::string* path, Failure& failure);
  bool IntegrityCheck(Failure& failure);
  bool CheckWritable(const std::string& path, Failure& failure);
  void ApplyRepairs();
  static std::string Describe(const std::optional<Value>& value);
  bool SetDurability(Failure& failure);
  bool CheckOrCreateSchema(Failure& failure);
  bool LoadCache(Failure& failure);
  bool PrepareStatements(Failure& failure);
  void CloseDatabase();
  bool Run(sqlite3_stmt* stmt, std::string_view what, std::string_view key);
  // Inside a transaction: remembers a key's value before its first change there, for a rollback.
  void NoteForRollback(std::string_view key);
  void RollBack();

  std::string path_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* setInt_ = nullptr;
  sqlite3_stmt* setString_ = nullptr;
  sqlite3_stmt* delete_ = nullptr;
  sqlite3_stmt* deleteAll_ = nullptr;
  std::unordered_map<std::string, Value, KeyHash, std::equal_to<>> cache_;
  std::vector<Repair> repairs_;
  // The open transaction, if any: how deep it is nested, whether a write in it failed, and the
  // values its keys had before it (nullopt: absent), to restore on a rollback.
  int transactionDepth_ = 0;
  bool transactionFailed_ = false;
  std::vector<std::pair<std::string, std::optional<Value>>> beforeTransaction_;
};
