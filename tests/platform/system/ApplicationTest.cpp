/*
 * Checks which links may leave the program and in what form they do. The mapping is tested first
 * on its own through `ResolveURL`, then through `OpenURL` with a hook that collects the result,
 * and last with a real script started as the launcher. The hook and the launcher's environment
 * variable are process-wide, so each fixture sets its own and undoes it afterwards. Launcher tests
 * must wait for the child process before reading what it wrote.
 */
#include "platform/system/Application.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <vector>

#include "TestSupport.h"

namespace {

// The scheme is matched without regard to case, but an accepted web link comes back unchanged,
// capitals included. A market link is rebuilt around its id as a web address.
TEST(ApplicationOpenURL, ResolvesWebAndStoreLinks) {
  const std::pair<const char*, const char*> accepted[] = {
      {"https://example.com/page?a=1", "https://example.com/page?a=1"},
      {"http://example.com", "http://example.com"},
      {"HTTPS://Example.com/", "HTTPS://Example.com/"},
      {"market://details?id=com.quorvane.ferrovale",
       "https://play.google.com/store/apps/details?id=com.quorvane.ferrovale"},
      {"market://details?id=org.example.my_game2",
       "https://play.google.com/store/apps/details?id=org.example.my_game2"},
  };
  for (const auto& [url, expected] : accepted) {
    EXPECT_EQ(Application::ResolveURL(url), std::optional<std::string>(expected)) << url;
  }

  // Many entries are one step from an accepted link: an empty id, an extra parameter after the id,
  // a missing host, or one character before the scheme. The whole string has to match, not just a
  // part of it.
  const char* const refused[] = {
      "",
      "ftp://example.com/file",
      "file:///etc/passwd",
      "javascript:alert(1)",
      "mailto:someone@example.com",
      "intent://details#Intent;end",
      "market://search?q=trains",
      "market://details?id=",
      "market://details?id=com.example&url=https://evil.example",
      "https://",
      "https:///no-host",
      "https://example.com/a b",
      "https://example.com/\nsecond line",
      "https://example.com/\ttab",
      " https://example.com",
      "-https://example.com",
      "xhttps://example.com",
  };
  for (const char* url : refused) {
    EXPECT_EQ(Application::ResolveURL(url), std::nullopt) << url;
  }
}

class ApplicationHook : public ::testing::Test {
 protected:
  void SetUp() override {
    Application::SetURLHook([this](const std::string& url) { opened.push_back(url); });
  }
  // The hook captures `this`, so it has to be cleared before the fixture is destroyed.
  void TearDown() override { Application::SetURLHook({}); }
  std::vector<std::string> opened;
};

TEST_F(ApplicationHook, AcceptedLinksReachTheHookMapped) {
  EXPECT_TRUE(Application::OpenURL("market://details?id=com.quorvane.ferrovale"));
  EXPECT_TRUE(Application::OpenURL("https://example.com/x"));
  EXPECT_EQ(opened, (std::vector<std::string>{
                        "https://play.google.com/store/apps/details?id=com.quorvane.ferrovale",
                        "https://example.com/x"}));
}

TEST_F(ApplicationHook, RefusedLinksAreLoggedAndNotOpened) {
  testsupport::LogCapture log;
  EXPECT_FALSE(Application::OpenURL("file:///etc/passwd"));
  EXPECT_FALSE(Application::OpenURL("https://example.com/\nInjected log line"));
  EXPECT_TRUE(opened.empty());
  // One line per refused link: the line break in the second must not make a third.
  ASSERT_EQ(log.lines().size(), 2u);
  EXPECT_TRUE(log.Has(Log::Level::Warning, "file:///etc/passwd"));
  // The control character is masked, so the refused link cannot forge a log line of its own.
  EXPECT_TRUE(log.Has(Log::Level::Warning, "https://example.com/?Injected log line"));
}

// Runs a real launcher: a script that records the arguments it was given.
class ApplicationLauncher : public ::testing::Test {
 protected:
  // The script stores its argument count and its first argument in separate files. The count is
  // written under a temporary name and then renamed, so `argc` never exists half written.
  void SetUp() override {
    const std::string dir = scratch.path().string();
    const auto script = scratch.Write(
        "opener.sh", "#!/bin/sh\n"
                     "printf '%s' \"$#\" > '" + dir + "/argc.tmp' && mv '" + dir + "/argc.tmp' '" +
                         dir + "/argc'\n"
                     "printf '%s' \"$1\" > '" + dir + "/arg1'\n");
    // The launcher is executed as a program, so the script needs its execute bit.
    chmod(script.c_str(), 0755);
    opener.emplace("FERROVALE_URL_OPENER", script.string());
  }

  // Members are destroyed in reverse order, so the variable is released before the folder it
  // points into.
  testsupport::TempDir scratch;
  std::optional<testsupport::ScopedEnv> opener;
};

TEST_F(ApplicationLauncher, ShellMetacharactersReachTheLauncherAsOneArgument) {
  // This file can only appear if a shell expands the substitutions in the link, so its absence
  // shows that none did.
  const std::string marker = (scratch.path() / "injected").string();
  // No spaces (a link never has one), so the command substitutions use ${IFS} instead.
  const std::string url = "https://example.com/p?q=a;b&c=$(touch${IFS}" + marker +
                          ")|`touch${IFS}" + marker + "`'\"*?<>{x,y}~#!\\";
  ASSERT_TRUE(Application::OpenURL(url));
  // The launcher runs as its own process; without this wait its files might not be there yet.
  Application::WaitForURLOpeners();

  EXPECT_EQ(testsupport::ReadFile(scratch.path() / "argc"), "1");
  EXPECT_EQ(testsupport::ReadFile(scratch.path() / "arg1"), url);
  EXPECT_FALSE(std::filesystem::exists(marker));
}

TEST_F(ApplicationLauncher, StoreLinkIsHandedOverAsTheWebPage) {
  ASSERT_TRUE(Application::OpenURL("market://details?id=com.quorvane.ferrovale"));
  Application::WaitForURLOpeners();
  EXPECT_EQ(testsupport::ReadFile(scratch.path() / "arg1"),
            "https://play.google.com/store/apps/details?id=com.quorvane.ferrovale");
}

TEST_F(ApplicationLauncher, MissingLauncherIsReportedNotFatal) {
  // Replaces the fixture's launcher for the length of this test.
  testsupport::ScopedEnv missing("FERROVALE_URL_OPENER",
                                 (scratch.path() / "no-such-opener").string());
  testsupport::LogCapture log;
  EXPECT_FALSE(Application::OpenURL("https://example.com/"));
  // A launcher that cannot start is logged as an Error, while a refused link is only a Warning.
  EXPECT_TRUE(log.Has(Log::Level::Error, "no-such-opener"));
}

}  // namespace
