/*
 * Translates between KeyCode values and their text names through one table indexed by the
 * enumerator's value. KeyName indexes it directly; KeyFromName searches it without regard to case,
 * then tries the aliases, then single digits.
 */
#include "platform/input/KeyCode.h"

#include <array>
#include <cctype>
#include <string>

namespace {

// Must list the names in exactly the enum's order. Too many entries fail to compile, but a missing
// one leaves an empty name at the end and shifts the names after the gap.
constexpr std::array<std::string_view, static_cast<std::size_t>(KeyCode::Count)> kNames = {
    "None",
    "Backspace", "Tab", "Return", "Escape", "Space", "Delete", "Insert", "Home", "End", "PageUp", "PageDown",
    "UpArrow", "DownArrow", "LeftArrow", "RightArrow",
    "LeftShift", "RightShift", "LeftControl", "RightControl", "LeftAlt", "RightAlt",
    "Alpha0", "Alpha1", "Alpha2", "Alpha3", "Alpha4", "Alpha5", "Alpha6", "Alpha7", "Alpha8", "Alpha9",
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S", "T", "U",
    "V", "W", "X", "Y", "Z",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
    "Minus", "Equals", "Comma", "Period", "Slash", "Semicolon", "Quote", "LeftBracket", "RightBracket",
    "Backslash", "BackQuote",
    "Keypad0", "Keypad1", "Keypad2", "Keypad3", "Keypad4", "Keypad5", "Keypad6", "Keypad7", "Keypad8",
    "Keypad9",
    "KeypadEnter", "KeypadPlus", "KeypadMinus", "KeypadMultiply", "KeypadDivide", "KeypadPeriod",
};

std::string Lower(std::string_view s) {
  std::string out(s);
  // The cast to unsigned char is needed because std::tolower is undefined for negative values
  // other than EOF.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

struct Alias {
  std::string_view name;
  KeyCode key;
};
// Names here must be lower case, since they are compared with the lowered input. Modifiers without
// a side mean the left key.
constexpr Alias kAliases[] = {
    {"esc", KeyCode::Escape},       {"back", KeyCode::Escape},      {"enter", KeyCode::Return},
    {"up", KeyCode::UpArrow},       {"down", KeyCode::DownArrow},   {"left", KeyCode::LeftArrow},
    {"right", KeyCode::RightArrow}, {"shift", KeyCode::LeftShift},  {"ctrl", KeyCode::LeftControl},
    {"control", KeyCode::LeftControl}, {"alt", KeyCode::LeftAlt},
};

}  // namespace

std::string_view KeyName(KeyCode key) {
  const auto i = static_cast<std::size_t>(key);
  // Count and any value outside the enum fail this bound and give an empty name.
  return i < kNames.size() ? kNames[i] : std::string_view{};
}

std::optional<KeyCode> KeyFromName(std::string_view name) {
  if (name.empty()) return std::nullopt;
  const std::string lower = Lower(name);
  // "None" names no key a player could press.
  for (std::size_t i = 1; i < kNames.size(); ++i)
    if (Lower(kNames[i]) == lower) return static_cast<KeyCode>(i);
  for (const Alias& a : kAliases)
    if (a.name == lower) return a.key;
  // Relies on Alpha0 to Alpha9 being consecutive: "7" becomes Alpha0 + 7, which is Alpha7.
  if (lower.size() == 1 && lower[0] >= '0' && lower[0] <= '9')
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (lower[0] - '0'));
  return std::nullopt;
}
