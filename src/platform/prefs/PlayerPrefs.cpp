/*
 * Forwards static calls to one process-wide PrefsStore. The store is created by whichever call
 * needs it first, so even a read can create the file on disk. Open and Close swap or drop that
 * same store.
 */
#include "platform/prefs/PlayerPrefs.h"

#include <memory>

#include "platform/prefs/PrefsPath.h"
#include "platform/prefs/PrefsStore.h"

namespace {

// Returned by reference so that callers can replace the pointer itself, not just use the store.
std::unique_ptr<PrefsStore>& Current() {
  static std::unique_ptr<PrefsStore> store;
  return store;
}

}  // namespace

// The reference dies with the next Open or Close, so fetch it anew for each call.
PrefsStore& PlayerPrefs::Store() {
  auto& store = Current();
  if (!store) store = std::make_unique<PrefsStore>(DefaultPath());
  return *store;
}

void PlayerPrefs::Open(const std::string& path) {
  // Close first: one connection per file at a time.
  Current().reset();
  // Without the reset, the new store would be constructed before the assignment destroyed the old
  // one.
  Current() = std::make_unique<PrefsStore>(path);
}

void PlayerPrefs::Close() { Current().reset(); }

std::string PlayerPrefs::DefaultPath() { return ResolvePrefsPath(std::nullopt); }

std::int32_t PlayerPrefs::GetInt(std::string_view key) { return Store().GetInt(key, 0); }
std::int32_t PlayerPrefs::GetInt(std::string_view key, std::int32_t defaultValue) {
  return Store().GetInt(key, defaultValue);
}
void PlayerPrefs::SetInt(std::string_view key, std::int32_t value) { Store().SetInt(key, value); }
std::string PlayerPrefs::GetString(std::string_view key) { return Store().GetString(key, {}); }
std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
  return Store().GetString(key, defaultValue);
}
void PlayerPrefs::SetString(std::string_view key, std::string_view value) { Store().SetString(key, value); }
bool PlayerPrefs::HasKey(std::string_view key) { return Store().HasKey(key); }
// Setters called inside `writes` reach this same store and so join the transaction; Open or Close
// there would destroy it midway.
bool PlayerPrefs::Transaction(const std::function<void()>& writes) { return Store().Transaction(writes); }
void PlayerPrefs::DeleteKey(std::string_view key) { Store().DeleteKey(key); }
void PlayerPrefs::DeleteAll() { Store().DeleteAll(); }
