#pragma once
// Which font draws which language, found through fontconfig.
//
//   English, French, Spanish, Portuguese, Italian, Dutch, German   DejaVu Sans (Latin)
//   Russian                                                          DejaVu Sans (Cyrillic)
//   Korean, Japanese, Chinese        Noto Sans CJK KR / JP / SC: one collection file, with the face
//                                    that draws each language's own forms of the shared characters
//   Arabic                           Noto Sans Arabic (else Noto Naskh Arabic), script Arabic
//
// Characters the language's font lacks (Latin words inside Arabic text, say) are drawn with the
// fallback faces, in order.
#include <span>
#include <string>
#include <string_view>

struct FontFace {
  std::string family;  // the family fontconfig matched
  std::string file;
  int index = 0;       // the face inside a collection (.ttc) file
  bool bold = false;   // a real bold face (else bold is emboldened from the regular one)
  bool found = false;
};

struct LanguageFont {
  FontFace regular;
  FontFace bold;          // found == false: embolden `regular`
  std::string script;     // ISO 15924 code handed to the shaper ("Latn", "Cyrl", "Arab"...)
};

namespace FontLibrary {

inline constexpr int kLanguageCount = 12;

// The installed face of exactly this family (found == false when there is none).
FontFace Find(std::string_view family, bool bold = false);

// The font of a language index (0 English ... 11 Arabic; others read as English). Looked up once.
const LanguageFont& ForLanguage(int language);

// Faces that fill in for characters a language's font lacks, most preferred first.
std::span<const FontFace> Fallbacks();

}  // namespace FontLibrary
