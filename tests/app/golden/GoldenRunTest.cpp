// Golden runs: the game executable, in a process of its own and from a fresh profile, plays levels
// with the autopilot, and what comes out -- its exit status, its summary line (less the wall-clock
// time) and a hash of its whole per-frame trace -- must match the golden file of the run in this
// folder. A second run inside one test program shows the game repeats itself there; this shows that
// separate processes, started the way a player or a replay starts the game, play the same game too.
//
// A change that moves a golden run (the physics, the autopilot, a level's content) updates the
// golden files in the same commit and says why in its message. To rewrite them, run this program
// with FERROVALE_UPDATE_GOLDEN=1 (see README.md here).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/Scratch.h"

extern char** environ;

namespace {

struct GoldenCase {
  int level;
  int train;
};

std::string NameOf(const GoldenCase& c) {
  return "level" + std::to_string(c.level) + "_train" + std::to_string(c.train);
}

void PrintTo(const GoldenCase& c, std::ostream* out) { *out << NameOf(c); }

std::filesystem::path GoldenFile(const GoldenCase& c) {
  return std::filesystem::path(FERRO_GOLDEN_DIR) / (NameOf(c) + ".json");
}

// FNV-1a, 64 bits: enough to tell two traces apart, and small enough to keep here.
struct Fnv1a64 {
  std::uint64_t hash = 0xcbf29ce484222325ull;
  void Add(const char* data, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
      hash ^= static_cast<unsigned char>(data[i]);
      hash *= 0x100000001b3ull;
    }
  }
  std::string Hex() const {
    char out[17];
    std::snprintf(out, sizeof out, "%016llx", static_cast<unsigned long long>(hash));
    return out;
  }
};

// The trace file's line count and hash, as the golden file keeps them.
nlohmann::ordered_json TraceDigest(const std::filesystem::path& trace) {
  std::ifstream in(trace, std::ios::binary);
  Fnv1a64 fnv;
  long long lines = 0;
  char buffer[1 << 16];
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
    const std::size_t n = static_cast<std::size_t>(in.gcount());
    fnv.Add(buffer, n);
    for (std::size_t i = 0; i < n; ++i) lines += buffer[i] == '\n';
  }
  nlohmann::ordered_json j;
  j["lines"] = lines;
  j["fnv1a64"] = fnv.Hex();
  return j;
}

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Outcome {
  int exitStatus = -1;  // -1: it did not exit by itself
  std::string out;
  std::string err;
};

// Runs the game executable with `args`, its output and errors into files in `dir`.
Outcome Spawn(const std::vector<std::string>& args, const testsupport::TempDir& dir) {
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(FERROVALE_EXE));
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  const std::string outFile = dir.File("stdout.txt"), errFile = dir.File("stderr.txt");
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&files, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&files, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  Outcome run;
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, FERROVALE_EXE, &files, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&files);
  if (spawned != 0) {
    run.err = "cannot start " + std::string(FERROVALE_EXE);
    return run;
  }
  int status = 0;
  if (waitpid(pid, &status, 0) == pid && WIFEXITED(status)) run.exitStatus = WEXITSTATUS(status);
  run.out = ReadFile(outFile);
  run.err += ReadFile(errFile);
  return run;
}

class GoldenRunTest : public ::testing::TestWithParam<GoldenCase> {
 protected:
  testsupport::TempDir dir_;
  // Headless needs neither, but a stray window or sound card must not change a run.
  testsupport::ScopedEnv video_{"SDL_VIDEODRIVER", "offscreen"};
  testsupport::ScopedEnv audio_{"SDL_AUDIODRIVER", "dummy"};
  // The game's language follows the locale, and the trace shows its messages: golden runs are
  // played in English on every machine.
  testsupport::ScopedEnv locale_{"LC_ALL", "C.UTF-8"};
};

TEST_P(GoldenRunTest, PlaysAsItsGoldenFileSays) {
  const GoldenCase c = GetParam();
  const std::string trace = dir_.File("trace.jsonl");
  const Outcome run = Spawn({"--headless", "--scene", "GreenIland_theme", "--level", std::to_string(c.level), "--train",
                         std::to_string(c.train), "--autopilot", "--prefs", dir_.File("prefs.sqlite"), "--trace", trace},
                        dir_);
  ASSERT_NE(run.exitStatus, -1) << run.err;
  // The summary is the one line on standard output; its wall-clock time is the machine's, not the game's.
  nlohmann::ordered_json summary = nlohmann::ordered_json::parse(run.out, nullptr, false);
  ASSERT_TRUE(summary.is_object() && summary.contains("wall_seconds")) << "not a summary line: " << run.out << run.err;
  summary.erase("wall_seconds");
  nlohmann::ordered_json actual;
  actual["exit_status"] = run.exitStatus;
  actual["summary"] = summary;
  actual["trace"] = TraceDigest(trace);

  const std::filesystem::path golden = GoldenFile(c);
  if (const char* update = std::getenv("FERROVALE_UPDATE_GOLDEN"); update && std::string(update) == "1") {
    std::ofstream(golden, std::ios::binary | std::ios::trunc) << actual.dump(2) << '\n';
    ASSERT_EQ(ReadFile(golden), actual.dump(2) + '\n') << "cannot write " << golden;
    return;
  }
  ASSERT_TRUE(std::filesystem::exists(golden)) << golden << " is missing: run with FERROVALE_UPDATE_GOLDEN=1 to write it";
  const nlohmann::ordered_json expected = nlohmann::ordered_json::parse(ReadFile(golden));
  EXPECT_EQ(actual["exit_status"], expected["exit_status"]) << run.err;
  EXPECT_EQ(actual["summary"].dump(), expected["summary"].dump());
  EXPECT_EQ(actual["trace"].dump(), expected["trace"].dump())
      << "the per-frame trace has changed; if that is meant, rewrite the golden files with "
         "FERROVALE_UPDATE_GOLDEN=1 and say why in the commit";
}

// Levels 3, 6 and 10 on the first train, with their switches, signals and crossings; and level 6
// once more on the last of the trains.
INSTANTIATE_TEST_SUITE_P(Autopilot, GoldenRunTest,
                         ::testing::Values(GoldenCase{3, 1}, GoldenCase{6, 1}, GoldenCase{10, 1}, GoldenCase{6, 20}),
                         [](const ::testing::TestParamInfo<GoldenCase>& info) { return NameOf(info.param); });

}  // namespace
