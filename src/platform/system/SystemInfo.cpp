/*
 * Works out the interface language as an English name. An override wins if one is set; otherwise
 * the locale variables are read in order of priority, and the chosen locale is cut down to its
 * language code and looked up in a table. The environment reader takes its look-up as a parameter,
 * so it can run on made-up variables. The override is the one piece of changing state, and a mutex
 * guards it.
 */
#include "platform/system/SystemInfo.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <mutex>
#include <utility>

namespace SystemInfo {
namespace {

constexpr const char* kUnknown = "Unknown";

// ISO 639 codes (with the retired codes some systems still use) to English names.
constexpr std::array<std::pair<std::string_view, std::string_view>, 50> kLanguages{{
    {"en", "English"},     {"fr", "French"},      {"es", "Spanish"},    {"pt", "Portuguese"},
    {"it", "Italian"},     {"nl", "Dutch"},       {"ru", "Russian"},    {"de", "German"},
    {"ko", "Korean"},      {"ja", "Japanese"},    {"zh", "Chinese"},    {"ar", "Arabic"},
    {"af", "Afrikaans"},   {"eu", "Basque"},      {"be", "Belarusian"}, {"bg", "Bulgarian"},
    {"ca", "Catalan"},     {"cs", "Czech"},       {"da", "Danish"},     {"et", "Estonian"},
    {"fo", "Faroese"},     {"fi", "Finnish"},     {"el", "Greek"},      {"he", "Hebrew"},
    {"iw", "Hebrew"},      {"hu", "Hungarian"},   {"is", "Icelandic"},  {"id", "Indonesian"},
    {"in", "Indonesian"},  {"lv", "Latvian"},     {"lt", "Lithuanian"}, {"nb", "Norwegian"},
    {"nn", "Norwegian"},   {"no", "Norwegian"},   {"pl", "Polish"},     {"ro", "Romanian"},
    {"sr", "Serbian"},     {"hr", "Croatian"},    {"bs", "Bosnian"},    {"sk", "Slovak"},
    {"sl", "Slovenian"},   {"sv", "Swedish"},     {"th", "Thai"},       {"tr", "Turkish"},
    {"uk", "Ukrainian"},   {"vi", "Vietnamese"},  {"hi", "Hindi"},      {"fa", "Persian"},
    {"ms", "Malay"},       {"ga", "Irish"},
}};

// Built on first use, so a call made during another file's static initialisation still finds it
// ready.
std::mutex& OverrideMutex() {
  static std::mutex mutex;
  return mutex;
}
// Hands out a bare reference, so callers must hold OverrideMutex() for as long as they use it.
std::optional<std::string>& Override() {
  static std::optional<std::string> value;
  return value;
}

// Drops the charset and modifier first, so "C.UTF-8" counts as the C locale too.
bool IsCLocale(std::string_view locale) {
  const std::string_view base = locale.substr(0, locale.find_first_of(".@"));
  return base == "C" || base == "POSIX";
}

const char* NonEmpty(const EnvironmentLookup& getenv, const char* name) {
  const char* value = getenv(name);
  return value && *value ? value : nullptr;
}

}  // namespace

std::string LanguageFromLocale(std::string_view locale) {
  if (locale.empty()) return kUnknown;
  if (IsCLocale(locale)) return "English";
  // Keeps what comes before the region, charset or modifier: "pt_BR.UTF-8" and "pt-BR" both become
  // "pt".
  std::string code(locale.substr(0, locale.find_first_of("_.@-")));
  // The unsigned char parameter matters: std::tolower is undefined for negative char values.
  std::transform(code.begin(), code.end(), code.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  for (const auto& [iso, name] : kLanguages) {
    if (iso == code) return std::string(name);
  }
  return kUnknown;
}

std::string LanguageFromEnvironment(const EnvironmentLookup& getenv) {
  const char* locale = NonEmpty(getenv, "LC_ALL");
  if (!locale) locale = NonEmpty(getenv, "LC_MESSAGES");
  if (!locale) locale = NonEmpty(getenv, "LANG");

  // gettext ignores LANGUAGE in the C locale, and so do we: such a system shows English.
  if (locale && !IsCLocale(locale)) {
    if (const char* list = NonEmpty(getenv, "LANGUAGE")) {
      std::string_view rest(list);
      // With "xx:pt_BR:fr", "xx" is Unknown and skipped, then "pt_BR" returns Portuguese and "fr"
      // is never looked at. Empty entries are skipped the same way.
      while (!rest.empty()) {
        const std::size_t colon = rest.find(':');
        const std::string name = LanguageFromLocale(rest.substr(0, colon));
        if (name != kUnknown) return name;
        if (colon == std::string_view::npos) break;
        rest.remove_prefix(colon + 1);
      }
    }
  }
  // With no locale variable set, "C" stands in and the result is English, not Unknown.
  return LanguageFromLocale(locale ? locale : "C");
}

std::string Language() {
  {
    std::lock_guard lock(OverrideMutex());
    // The string is copied while the lock is still held, so a concurrent SetLanguageOverride
    // cannot change it midway.
    if (Override()) return *Override();
  }
  return LanguageFromEnvironment([](const char* name) { return std::getenv(name); });
}

void SetLanguageOverride(std::optional<std::string> language) {
  std::lock_guard lock(OverrideMutex());
  Override() = std::move(language);
}

}  // namespace SystemInfo
