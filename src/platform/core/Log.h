#pragma once
// The platform log: diagnostics for developers, never shown to the player. Lines go to stderr as
// "[ferrovale] LEVEL message". Tests can capture lines with Log::SetSink.
#include <fmt/format.h>
#include <functional>
#include <string>
#include <string_view>

namespace Log {

enum class Level { Info, Warning, Error };

using Sink = std::function<void(Level, std::string_view)>;

// Replaces where log lines go; an empty sink restores stderr. Returns the previous sink.
Sink SetSink(Sink sink);
// Lines below this level are dropped (default Info; FERROVALE_LOG=warning|error raises it).
void SetMinimumLevel(Level level);

void Write(Level level, std::string_view message);

template <class... Args>
void Info(fmt::format_string<Args...> fmt, Args&&... args) {
  Write(Level::Info, fmt::format(fmt, std::forward<Args>(args)...));
}
template <class... Args>
void Warning(fmt::format_string<Args...> fmt, Args&&... args) {
  Write(Level::Warning, fmt::format(fmt, std::forward<Args>(args)...));
}
template <class... Args>
void Error(fmt::format_string<Args...> fmt, Args&&... args) {
  Write(Level::Error, fmt::format(fmt, std::forward<Args>(args)...));
}

}  // namespace Log
