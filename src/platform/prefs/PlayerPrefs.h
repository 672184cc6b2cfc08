#pragma once
// The game's preference store: all saved progress goes through these seven operations
// (GetInt, GetInt with default, SetInt, GetString, GetString with default, SetString, HasKey).
//
// Integers and strings are different kinds: GetInt on a key that holds a string returns the int
// default (0 unless given), GetString on a key that holds an int returns the string default
// ("" unless given). Writing a key with the other kind replaces its value and kind.
//
// The program opens the player's store once at start (PlayerPrefs::Open with the path from
// ResolvePrefsPath); if the game touches the store before that, the default path is opened then.
// Every write is saved before it returns. Main loop only: no locking.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

class PrefsStore;

class PlayerPrefs {
 public:
  static std::int32_t GetInt(std::string_view key);
  static std::int32_t GetInt(std::string_view key, std::int32_t defaultValue);
  static void SetInt(std::string_view key, std::int32_t value);
  static std::string GetString(std::string_view key);
  static std::string GetString(std::string_view key, std::string_view defaultValue);
  static void SetString(std::string_view key, std::string_view value);
  static bool HasKey(std::string_view key);

  // The writes made by `writes` reach the disk together or not at all (PrefsStore::Transaction), so
  // one result of play never lands half-saved.
  static bool Transaction(const std::function<void()>& writes);

  // For tests and tools.
  static void DeleteKey(std::string_view key);
  static void DeleteAll();

  // Opens the store at `path` (closing the one in use); an empty path keeps progress in memory.
  static void Open(const std::string& path);
  // Closes the store; the next operation opens the default path again.
  static void Close();
  // ResolvePrefsPath without a command-line path: FERROVALE_PREFS or the per-user data folder.
  static std::string DefaultPath();
  // The store in use, opened at the default path if none is open yet.
  static PrefsStore& Store();
};
