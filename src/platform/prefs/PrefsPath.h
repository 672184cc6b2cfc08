#pragma once
// Where the player's preference store lives. First match wins:
//   1. the command line's --prefs PATH (passed in as cliPath),
//   2. the environment setting FERROVALE_PREFS,
//   3. $XDG_DATA_HOME/ferrovale/prefs.sqlite (XDG_DATA_HOME only when it is an absolute path),
//   4. $HOME/.local/share/ferrovale/prefs.sqlite.
// Empty settings count as unset. Returns an empty string when none applies (no HOME either); the
// store then keeps progress in memory.
#include <functional>
#include <optional>
#include <string>

std::string ResolvePrefsPath(const std::optional<std::string>& cliPath);

// The same with the environment read through `getEnv` (tests pass a table instead of setenv).
using PrefsEnvLookup = std::function<std::optional<std::string>(const char* name)>;
std::string ResolvePrefsPath(const std::optional<std::string>& cliPath, const PrefsEnvLookup& getEnv);
