#include "platform/system/Application.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <cerrno>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>

#include "platform/core/Log.h"

extern char** environ;

namespace Application {
namespace {

constexpr std::string_view kMarketPrefix = "market://details?id=";
constexpr std::string_view kStorePage = "https://play.google.com/store/apps/details?id=";

std::mutex& HookMutex() {
  static std::mutex mutex;
  return mutex;
}
URLHook& Hook() {
  static URLHook hook;
  return hook;
}

// Launchers still running; each is reaped by its own waiting thread so none lingers as a zombie.
struct Launchers {
  std::mutex mutex;
  std::condition_variable exited;
  int running = 0;
};
// Never destroyed: a reaper thread may still be waiting when the process runs its exit handlers.
Launchers& RunningLaunchers() {
  static Launchers* launchers = new Launchers;
  return *launchers;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  }
  return true;
}

// A link is one token: spaces and control characters have no place in it, and refusing them keeps
// a crafted link from smuggling extra lines into a launcher or into our log.
bool HasForbiddenCharacters(std::string_view url) {
  for (unsigned char c : url) {
    if (c <= 0x20 || c == 0x7F) return true;
  }
  return false;
}

bool IsPackageName(std::string_view id) {
  if (id.empty()) return false;
  for (unsigned char c : id) {
    if (!std::isalnum(c) && c != '.' && c != '_') return false;
  }
  return true;
}

// For log lines: the refused text with anything unprintable masked.
std::string Printable(std::string_view text) {
  std::string out(text.substr(0, 200));
  for (char& c : out) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7F) c = '?';
  }
  return out;
}

bool StartLauncher(const std::string& url) {
  const char* setting = std::getenv("FERROVALE_URL_OPENER");
  const std::string opener = setting && *setting ? setting : "xdg-open";

  std::string arg0 = opener;
  std::string arg1 = url;
  char* argv[] = {arg0.data(), arg1.data(), nullptr};

  // The launcher must not inherit signals the game blocks for its own threads.
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK);

  pid_t pid = 0;
  const int error = posix_spawnp(&pid, opener.c_str(), nullptr, &attr, argv, environ);
  posix_spawnattr_destroy(&attr);
  if (error != 0) {
    Log::Error("OpenURL: cannot start \"{}\": {}", Printable(opener), std::strerror(error));
    return false;
  }

  Launchers& launchers = RunningLaunchers();
  {
    std::lock_guard lock(launchers.mutex);
    ++launchers.running;
  }
  std::thread([pid, &launchers] {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    std::lock_guard lock(launchers.mutex);
    --launchers.running;
    launchers.exited.notify_all();
  }).detach();
  return true;
}

}  // namespace

std::optional<std::string> ResolveURL(std::string_view url) {
  if (HasForbiddenCharacters(url)) return std::nullopt;
  for (std::string_view scheme : {std::string_view("http://"), std::string_view("https://")}) {
    if (StartsWithNoCase(url, scheme)) {
      const std::string_view rest = url.substr(scheme.size());
      if (rest.empty() || rest.front() == '/') return std::nullopt;  // no host
      return std::string(url);
    }
  }
  if (StartsWithNoCase(url, kMarketPrefix)) {
    const std::string_view id = url.substr(kMarketPrefix.size());
    if (!IsPackageName(id)) return std::nullopt;
    return std::string(kStorePage) + std::string(id);
  }
  return std::nullopt;
}

bool OpenURL(std::string_view url) {
  const std::optional<std::string> target = ResolveURL(url);
  if (!target) {
    Log::Warning("OpenURL: refused \"{}\" (only http, https and market://details?id= links)",
                 Printable(url));
    return false;
  }
  URLHook hook;
  {
    std::lock_guard lock(HookMutex());
    hook = Hook();
  }
  if (hook) {
    hook(*target);
    return true;
  }
  return StartLauncher(*target);
}

URLHook SetURLHook(URLHook hook) {
  std::lock_guard lock(HookMutex());
  URLHook previous = std::move(Hook());
  Hook() = std::move(hook);
  return previous;
}

void WaitForURLOpeners() {
  Launchers& launchers = RunningLaunchers();
  std::unique_lock lock(launchers.mutex);
  launchers.exited.wait(lock, [&] { return launchers.running == 0; });
}

}  // namespace Application

namespace Application {
namespace {
bool quitRequested = false;
}  // namespace

void Quit() { quitRequested = true; }
bool QuitRequested() { return quitRequested; }
void ClearQuitRequest() { quitRequested = false; }

}  // namespace Application
