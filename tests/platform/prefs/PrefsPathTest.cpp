/*
 * Checks which setting decides where the prefs file lies: the command line, then FERROVALE_PREFS,
 * then XDG_DATA_HOME, then HOME. An empty setting is passed over, and so is a relative
 * XDG_DATA_HOME, while a relative command line path is kept as given. The environment is handed in
 * as a lookup function, so the cases never touch the real one.
 */
#include "platform/prefs/PrefsPath.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

namespace {

struct PathCase {
  const char* name;
  std::optional<std::string> cli;
  std::map<std::string, std::string> env;
  // Empty when no setting applies, so the caller gets no path at all.
  std::string expected;
};

const PathCase kPathCases[] = {
    {"CommandLineWins", "/saves/mine.sqlite",
     {{"FERROVALE_PREFS", "/env/p.sqlite"}, {"XDG_DATA_HOME", "/xdg"}, {"HOME", "/home/p"}}, "/saves/mine.sqlite"},
    {"RelativeCommandLineKept", "here.sqlite", {{"HOME", "/home/p"}}, "here.sqlite"},
    {"EmptyCommandLineIgnored", "", {{"FERROVALE_PREFS", "/env/p.sqlite"}}, "/env/p.sqlite"},
    {"EnvironmentBeforeXdg", std::nullopt, {{"FERROVALE_PREFS", "/env/p.sqlite"}, {"XDG_DATA_HOME", "/xdg"}},
     "/env/p.sqlite"},
    {"XdgDataHome", std::nullopt, {{"FERROVALE_PREFS", ""}, {"XDG_DATA_HOME", "/xdg"}, {"HOME", "/home/p"}},
     "/xdg/ferrovale/prefs.sqlite"},
    {"RelativeXdgIgnored", std::nullopt, {{"XDG_DATA_HOME", "rel/data"}, {"HOME", "/home/p"}},
     "/home/p/.local/share/ferrovale/prefs.sqlite"},
    {"EmptyXdgIgnored", std::nullopt, {{"XDG_DATA_HOME", ""}, {"HOME", "/home/p"}},
     "/home/p/.local/share/ferrovale/prefs.sqlite"},
    {"NothingSet", std::nullopt, {}, ""},
};

class PrefsPathResolution : public ::testing::TestWithParam<PathCase> {};

TEST_P(PrefsPathResolution, PicksFirstSettingThatApplies) {
  const PathCase& c = GetParam();
  // Tells a missing variable (nullopt) from one set to "", since the resolver must skip both.
  const auto lookup = [&](const char* name) -> std::optional<std::string> {
    const auto it = c.env.find(name);
    if (it == c.env.end()) return std::nullopt;
    return it->second;
  };
  EXPECT_EQ(ResolvePrefsPath(c.cli, lookup), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, PrefsPathResolution, ::testing::ValuesIn(kPathCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
