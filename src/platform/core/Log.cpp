/*
 * Drops lines below the minimum level and hands the rest to the installed sink or, without one, to
 * stderr. Both settings are function-local statics, so logging works even during static
 * initialisation elsewhere.
 */
#include "platform/core/Log.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace Log {
namespace {

Sink& CurrentSink() {
  static Sink sink;
  return sink;
}

// The environment is read once, on the first call; SetMinimumLevel overrides it afterwards. An
// unrecognised value means Info.
Level& MinimumLevel() {
  static Level level = [] {
    const char* env = std::getenv("FERROVALE_LOG");
    if (env && std::strcmp(env, "error") == 0) return Level::Error;
    if (env && std::strcmp(env, "warning") == 0) return Level::Warning;
    return Level::Info;
  }();
  return level;
}

const char* Name(Level level) {
  switch (level) {
    case Level::Info: return "INFO";
    case Level::Warning: return "WARNING";
    case Level::Error: return "ERROR";
  }
  return "?";
}

}  // namespace

Sink SetSink(Sink sink) {
  Sink previous = std::move(CurrentSink());
  CurrentSink() = std::move(sink);
  return previous;
}

void SetMinimumLevel(Level level) { MinimumLevel() = level; }

void Write(Level level, std::string_view message) {
  if (level < MinimumLevel()) return;
  if (CurrentSink()) {
    CurrentSink()(level, message);
    return;
  }
  // The explicit length is needed because a string_view need not end in a null character.
  std::fprintf(stderr, "[ferrovale] %s %.*s\n", Name(level), static_cast<int>(message.size()), message.data());
}

}  // namespace Log
