#pragma once
// Facts about the device the game runs on.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace SystemInfo {

// The device's interface language as its English name ("English", "French", "Portuguese",
// "Chinese", "Arabic", ...), or "Unknown" when it is not one we can name. The translation table's
// header spells its language names the same way, so this value can be matched against it.
// On the desktop it comes from the locale environment (see LanguageFromEnvironment).
std::string Language();

// Makes Language() return `language` until cleared with std::nullopt (tests, headless runs).
void SetLanguageOverride(std::optional<std::string> language);

// The English name of the language of a POSIX locale or language code: "fr_FR.UTF-8" -> "French",
// "pt_BR" -> "Portuguese", "zh_TW" -> "Chinese", "de" -> "German". "C" and "POSIX" are the
// untranslated (English) interface. Anything else unrecognised, or empty, is "Unknown".
std::string LanguageFromLocale(std::string_view locale);

// Reads the language from the locale environment in the order the C library and gettext use for
// interface messages: the locale is the first non-empty of LC_ALL, LC_MESSAGES and LANG; unless
// that locale is "C"/"POSIX" (or unset), the first recognised entry of the colon-separated
// LANGUAGE priority list wins over it.
using EnvironmentLookup = std::function<const char*(const char* name)>;
std::string LanguageFromEnvironment(const EnvironmentLookup& getenv);

}  // namespace SystemInfo
