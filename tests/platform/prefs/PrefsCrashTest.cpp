// A write that returned must be on disk whatever happens to the process afterwards. A child
// process writes keys as fast as it can and, after each write returns, tells the parent on a pipe;
// the parent kills it with SIGKILL at a random moment, then reopens the file and checks that every
// write it was told about is there.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fmt/format.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <random>
#include <string>

#include "PrefsTestSupport.h"
#include "platform/prefs/PrefsStore.h"

using prefs_test::LogCapture;
using prefs_test::TempDir;

namespace {

std::string KeyOf(int round, int i) { return fmt::format("r{}/{}", round, i); }
std::int32_t ValueOf(int round, int i) { return round * 1000003 + i * 7; }

// Runs in the forked child only: never returns.
[[noreturn]] void WriteUntilKilled(const std::string& path, int round, int reportFd) {
  PrefsStore store(path);
  if (store.IsInMemory()) _exit(3);
  for (int i = 0;; ++i) {
    // Unique int keys, plus one string key overwritten every time (a replaced value must hold too).
    if (!store.SetInt(KeyOf(round, i), ValueOf(round, i))) _exit(4);
    if (!store.SetString("last", fmt::format("{}:{}", round, i))) _exit(4);
    char line[32];
    const int n = std::snprintf(line, sizeof line, "%d\n", i);
    // Lines are far below PIPE_BUF, so each arrives whole or not at all.
    if (write(reportFd, line, static_cast<std::size_t>(n)) != n) _exit(5);
  }
}

// Forks a child that runs `work` (it writes its progress lines to the pipe it is given and never
// returns), kills it with SIGKILL after `killAfter`, and returns every whole line it reported.
template <class Work>
std::string RunAndKill(Work work, std::chrono::milliseconds killAfter) {
  int fds[2];
  EXPECT_EQ(pipe(fds), 0);
  const pid_t child = fork();
  EXPECT_GE(child, 0);
  if (child == 0) {
    close(fds[0]);
    work(fds[1]);
    _exit(6);  // work never returns; the child must not run on into the test
  }
  close(fds[1]);
  // Keep the pipe drained while waiting, so the child never blocks on a full pipe.
  std::string received;
  const auto deadline = std::chrono::steady_clock::now() + killAfter;
  char buffer[4096];
  for (;;) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
    if (left <= 0) break;
    pollfd pfd{fds[0], POLLIN, 0};
    if (poll(&pfd, 1, static_cast<int>(left)) > 0) {
      const ssize_t n = read(fds[0], buffer, sizeof buffer);
      if (n <= 0) break;  // the child died on its own: reported below
      received.append(buffer, static_cast<std::size_t>(n));
    }
  }
  kill(child, SIGKILL);
  int status = 0;
  EXPECT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
      << "child stopped by itself, exit code " << (WIFEXITED(status) ? WEXITSTATUS(status) : -1);
  for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) received.append(buffer, static_cast<std::size_t>(n));
  close(fds[0]);
  return received;
}

// The last number of the whole lines in `received`, or `none`.
int LastReported(const std::string& received, int none) {
  int last = none;
  for (std::size_t pos = 0, end; (end = received.find('\n', pos)) != std::string::npos; pos = end + 1)
    last = std::stoi(received.substr(pos, end - pos));
  return last;
}

TEST(PrefsCrash, EveryReportedWriteSurvivesSigkill) {
  TempDir dir;
  const std::string path = dir.File("prefs.sqlite");
  std::mt19937 rng(20240611);
  std::uniform_int_distribution<int> killAfterMs(5, 150);
  std::map<int, int> lastReported;  // round -> last write index the child reported

  constexpr int kRounds = 8;
  for (int round = 0; round < kRounds; ++round) {
    const std::string received = RunAndKill([&](int fd) { WriteUntilKilled(path, round, fd); },
                                            std::chrono::milliseconds(killAfterMs(rng)));
    if (HasFailure()) return;
    const int last = LastReported(received, -1);
    lastReported[round] = last;

    // Reopen as the next launch would: the file must be intact, with every reported write.
    LogCapture log;
    PrefsStore store(path);
    ASSERT_FALSE(store.IsInMemory());
    ASSERT_TRUE(log.At(Log::Level::Warning).empty()) << log.At(Log::Level::Warning)[0].text;
    for (const auto& [r, reported] : lastReported) {
      for (int i = 0; i <= reported; ++i) {
        ASSERT_TRUE(store.HasKey(KeyOf(r, i))) << "round " << r << " write " << i << " of " << reported << " lost";
        ASSERT_EQ(store.GetInt(KeyOf(r, i)), ValueOf(r, i));
      }
      // At most the one write that returned but was not reported yet may be there beyond them.
      EXPECT_FALSE(store.HasKey(KeyOf(r, reported + 2)));
    }
    // The overwritten key holds the last reported write of this round, or the next one.
    const std::string lastValue = store.GetString("last");
    if (last >= 0) {
      EXPECT_TRUE(lastValue == fmt::format("{}:{}", round, last) || lastValue == fmt::format("{}:{}", round, last + 1))
          << "last = " << lastValue << ", reported " << last;
    }
  }

  int total = 0;
  for (const auto& [r, reported] : lastReported) total += reported + 1;
  // Several rounds must have got writes through, or the test checked nothing.
  EXPECT_GT(total, kRounds);
  RecordProperty("reported_writes", total);
}

// Runs in the forked child only: one transaction after another, each giving four keys (three
// numbers and a text, as a level result does) the same new value.
[[noreturn]] void WriteTogetherUntilKilled(const std::string& path, int reportFd) {
  PrefsStore store(path);
  if (store.IsInMemory()) _exit(3);
  // Each launch carries on from what the last one left.
  for (int i = store.GetInt("stars") + 1;; ++i) {
    const bool ok = store.Transaction([&] {
      store.SetInt("stars", i);
      store.SetInt("total", i);
      store.SetInt("coins", i);
      store.SetString("pointer", std::to_string(i));
    });
    if (!ok) _exit(4);
    char line[32];
    const int n = std::snprintf(line, sizeof line, "%d\n", i);
    if (write(reportFd, line, static_cast<std::size_t>(n)) != n) _exit(5);
  }
}

TEST(PrefsCrash, NoKillSeparatesTheWritesOfOneTransaction) {
  TempDir dir;
  const std::string path = dir.File("prefs.sqlite");
  std::mt19937 rng(20261226);
  std::uniform_int_distribution<int> killAfterMs(5, 120);
  int committed = 0;
  std::int32_t previous = 0;  // what the store held after the last round
  constexpr int kRounds = 12;
  for (int round = 0; round < kRounds; ++round) {
    const std::string received = RunAndKill([&](int fd) { WriteTogetherUntilKilled(path, fd); },
                                            std::chrono::milliseconds(killAfterMs(rng)));
    if (HasFailure()) return;
    // Nothing reported: the store still holds the last round's result (or one more).
    const int last = LastReported(received, previous);

    PrefsStore store(path);
    ASSERT_FALSE(store.IsInMemory());
    const std::int32_t stars = store.GetInt("stars");
    // All four keys come from the same transaction, and it is the last reported one or the next.
    EXPECT_EQ(store.GetInt("total"), stars) << "round " << round;
    EXPECT_EQ(store.GetInt("coins"), stars) << "round " << round;
    EXPECT_EQ(store.GetString("pointer", "0"), std::to_string(stars)) << "round " << round;
    EXPECT_TRUE(stars == last || stars == last + 1) << "stored " << stars << ", reported " << last;
    committed += stars - previous;
    previous = stars;
  }
  EXPECT_GT(committed, kRounds);  // transactions got through, so the kills fell between and inside them
}

}  // namespace
