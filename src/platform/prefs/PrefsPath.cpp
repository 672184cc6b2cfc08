/*
 * Builds the store's path as plain text, returning at the first setting that yields one. Nothing
 * here touches the disk; PrefsStore creates missing parent folders when it opens the path.
 */
#include "platform/prefs/PrefsPath.h"

#include <cstdlib>

namespace {

constexpr const char* kFolder = "ferrovale";
constexpr const char* kFileName = "prefs.sqlite";

}  // namespace

std::string ResolvePrefsPath(const std::optional<std::string>& cliPath, const PrefsEnvLookup& getEnv) {
  if (cliPath && !cliPath->empty()) return *cliPath;
  // Folds unset into empty, so one empty() test covers both cases below.
  const auto setting = [&](const char* name) -> std::string {
    std::optional<std::string> value = getEnv(name);
    return value ? *value : std::string();
  };
  if (std::string path = setting("FERROVALE_PREFS"); !path.empty()) return path;
  // The XDG rules say a relative XDG_DATA_HOME is invalid and must be ignored.
  if (std::string dataHome = setting("XDG_DATA_HOME"); !dataHome.empty() && dataHome.front() == '/') {
    return dataHome + "/" + kFolder + "/" + kFileName;
  }
  // For example, HOME=/home/p gives /home/p/.local/share/ferrovale/prefs.sqlite.
  if (std::string home = setting("HOME"); !home.empty()) {
    return home + "/.local/share/" + kFolder + "/" + kFileName;
  }
  return {};
}

std::string ResolvePrefsPath(const std::optional<std::string>& cliPath) {
  return ResolvePrefsPath(cliPath, [](const char* name) -> std::optional<std::string> {
    const char* value = std::getenv(name);
    // Building a std::string from a null pointer is undefined, so an unset variable leaves here as
    // nullopt.
    if (!value) return std::nullopt;
    return std::string(value);
  });
}
