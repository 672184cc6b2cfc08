/*
 * Asks fontconfig for installed font files and keeps the answers for the life of the process. The
 * language lookup and the fallback list share one exact-family search, which starts fontconfig on
 * first use. The first request for a language fills its slot under a mutex, while the fallback
 * list is built whole on its own first request. A font installed later is therefore not seen until
 * the program restarts.
 */
#include "platform/fonts/FontLibrary.h"

#include <fontconfig/fontconfig.h>
#include <strings.h>

#include <array>
#include <mutex>
#include <vector>

#include "platform/core/Log.h"

namespace FontLibrary {
namespace {

struct Wanted {
  std::array<std::string_view, 2> families;  // preferred first; empty = none
  std::string_view script;
};

// Indexed by the game's language index.
constexpr std::array<Wanted, kLanguageCount> kWanted = {{
    {{"DejaVu Sans", ""}, "Latn"},              // 0 English
    {{"DejaVu Sans", ""}, "Latn"},              // 1 French
    {{"DejaVu Sans", ""}, "Latn"},              // 2 Spanish
    {{"DejaVu Sans", ""}, "Latn"},              // 3 Portuguese
    {{"DejaVu Sans", ""}, "Latn"},              // 4 Italian
    {{"DejaVu Sans", ""}, "Latn"},              // 5 Dutch
    {{"DejaVu Sans", ""}, "Cyrl"},              // 6 Russian
    {{"DejaVu Sans", ""}, "Latn"},              // 7 German
    {{"Noto Sans CJK KR", ""}, "Hang"},         // 8 Korean
    {{"Noto Sans CJK JP", ""}, "Hani"},         // 9 Japanese
    {{"Noto Sans CJK SC", ""}, "Hani"},         // 10 Chinese
    {{"Noto Sans Arabic", "Noto Naskh Arabic"}, "Arab"},  // 11 Arabic
}};

constexpr std::array<std::string_view, 4> kFallbackFamilies = {"DejaVu Sans", "Noto Sans CJK SC", "Noto Sans Arabic",
                                                                "Noto Naskh Arabic"};

std::mutex& Mutex() {
  static std::mutex m;
  return m;
}

// fontconfig keeps its configuration until FcFini; releasing it at exit keeps leak checkers quiet
// about memory that is in use until the end anyway.
struct Fontconfig {
  bool ok = FcInit() == FcTrue;
  ~Fontconfig() {
    if (ok) FcFini();
  }
};

// The static is built on the first call, so FcInit runs once. A failure is remembered too, and
// Find then returns a face with found == false every time.
bool EnsureFontconfig() {
  static Fontconfig fc;
  return fc.ok;
}

}  // namespace

FontFace Find(std::string_view family, bool bold) {
  FontFace face;
  if (!EnsureFontconfig()) return face;
  const std::string name(family);
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
  FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
  FcPatternAddInteger(pattern, FC_WIDTH, FC_WIDTH_NORMAL);
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  if (!match) return face;

  // fontconfig always offers something; only a face of the family asked for will do.
  FcChar8* value = nullptr;
  // A face can carry several family names, so each is compared, ignoring case. When the family is
  // missing, fontconfig offers some other face, no name agrees and found stays false.
  for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &value) == FcResultMatch; ++i) {
    if (strcasecmp(reinterpret_cast<const char*>(value), name.c_str()) == 0) {
      face.found = true;
      face.family = name;
      break;
    }
  }
  int index = 0, weight = FC_WEIGHT_REGULAR;
  // The strings belong to the pattern, so they are copied into the face before match is destroyed.
  // A match without a file counts as not found.
  if (face.found && FcPatternGetString(match, FC_FILE, 0, &value) == FcResultMatch) {
    face.file = reinterpret_cast<const char*>(value);
    if (FcPatternGetInteger(match, FC_INDEX, 0, &index) == FcResultMatch) face.index = index;
    // Set from the weight that was matched, not the one requested; ForLanguage relies on the
    // difference.
    if (FcPatternGetInteger(match, FC_WEIGHT, 0, &weight) == FcResultMatch) face.bold = weight >= FC_WEIGHT_BOLD;
  } else {
    face.found = false;
  }
  FcPatternDestroy(match);
  return face;
}

const LanguageFont& ForLanguage(int language) {
  static std::array<LanguageFont, kLanguageCount> fonts;
  static std::array<bool, kLanguageCount> looked{};
  if (language < 0 || language >= kLanguageCount) language = 0;
  std::lock_guard lock(Mutex());
  const size_t i = static_cast<size_t>(language);
  if (!looked[i]) {
    // Marked before the search, so a language without a font is neither searched for nor warned
    // about again. A filled slot is not written a second time, so the returned reference can be
    // read after the lock is released.
    looked[i] = true;
    LanguageFont& f = fonts[i];
    f.script = kWanted[i].script;
    for (std::string_view family : kWanted[i].families) {
      if (family.empty()) continue;
      f.regular = Find(family, false);
      if (!f.regular.found) continue;
      f.bold = Find(family, true);
      // A family without a bold face can still match with a lighter one. Dropping it here makes
      // the rasterizer embolden the regular face instead.
      if (!f.bold.bold) f.bold.found = false;
      break;
    }
    if (!f.regular.found)
      Log::Warning("Fonts: no font installed for language {} (wanted {}); its text falls back to other fonts",
                   language, kWanted[i].families[0]);
  }
  return fonts[i];
}

std::span<const FontFace> Fallbacks() {
  static const std::vector<FontFace> faces = [] {
    std::vector<FontFace> out;
    for (std::string_view family : kFallbackFamilies) {
      FontFace f = Find(family, false);
      if (f.found) out.push_back(std::move(f));
    }
    return out;
  }();
  return faces;
}

}  // namespace FontLibrary
