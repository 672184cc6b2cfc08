#include "platform/text/ArabicShaping.h"

#include <fribidi.h>

#include <vector>

#include "platform/core/Log.h"
#include "platform/text/Utf8.h"

namespace ArabicShaping {
namespace {

// Combining marks of the Arabic blocks: harakat, tanween, shadda, sukun, superscript alef and the
// Quranic annotation signs. They are transparent for joining, so removing them before joining
// gives the same letter forms as keeping them.
bool IsDiacritic(char32_t c) {
  return (c >= 0x0610 && c <= 0x061A) || (c >= 0x064B && c <= 0x065F) || c == 0x0670 ||
         (c >= 0x06D6 && c <= 0x06DC) || (c >= 0x06DF && c <= 0x06E4) ||
         (c >= 0x06E7 && c <= 0x06E8) || (c >= 0x06EA && c <= 0x06ED) ||
         (c >= 0x08D3 && c <= 0x08E1) || (c >= 0x08E3 && c <= 0x08FF);
}

// Code points that only steer joining or direction and must not reach the glyph renderer.
// FRIBIDI_CHAR_FILL is what fribidi leaves in the slot of the second letter of a ligature.
bool IsDroppedAfterShaping(char32_t c) {
  switch (c) {
    case 0x0640:  // tatweel
    case FRIBIDI_CHAR_ZWNJ:
    case FRIBIDI_CHAR_ZWJ:
    case FRIBIDI_CHAR_FILL:
    case FRIBIDI_CHAR_LRM:
    case FRIBIDI_CHAR_RLM:
    case 0x061C:  // Arabic letter mark
      return true;
    default:
      return (c >= FRIBIDI_CHAR_LRE && c <= FRIBIDI_CHAR_RLO) ||
             (c >= FRIBIDI_CHAR_LRI && c <= FRIBIDI_CHAR_PDI);
  }
}

bool IsStrongRightToLeft(char32_t c) {
  const FriBidiCharType type = fribidi_get_bidi_type(c);
  return type == FRIBIDI_TYPE_RTL || type == FRIBIDI_TYPE_AL;
}

// Shapes one line (no '\n' inside) and returns it in visual order.
std::u32string ShapeLine(const std::u32string& logical) {
  std::u32string line;
  line.reserve(logical.size());
  for (char32_t c : logical) {
    if (!IsDiacritic(c)) line.push_back(c);
  }
  if (line.empty()) return line;

  const auto len = static_cast<FriBidiStrIndex>(line.size());
  std::vector<FriBidiChar> str(line.begin(), line.end());
  std::vector<FriBidiCharType> types(line.size());
  std::vector<FriBidiBracketType> brackets(line.size());
  std::vector<FriBidiLevel> levels(line.size());
  std::vector<FriBidiArabicProp> joining(line.size());

  fribidi_get_bidi_types(str.data(), len, types.data());
  fribidi_get_bracket_types(str.data(), len, types.data(), brackets.data());
  // Our Arabic texts are right-to-left paragraphs even when they open with a number or a Latin
  // word, so the base direction is fixed rather than guessed from the first strong letter.
  FriBidiParType base = FRIBIDI_PAR_RTL;
  if (fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), len, &base,
                                          levels.data()) == 0) {
    Log::Error("Arabic shaping: bidi level resolution failed; text left unshaped");
    return logical;
  }

  fribidi_get_joining_types(str.data(), len, joining.data());
  fribidi_join_arabic(types.data(), len, levels.data(), joining.data());
  const FriBidiFlags flags = FRIBIDI_FLAGS_DEFAULT | FRIBIDI_FLAGS_ARABIC;
  fribidi_shape(flags, levels.data(), len, joining.data(), str.data());

  if (fribidi_reorder_line(flags, types.data(), len, 0, base, levels.data(), str.data(),
                           nullptr) == 0) {
    Log::Error("Arabic shaping: reordering failed; text left unshaped");
    return logical;
  }

  std::u32string visual;
  visual.reserve(str.size());
  for (FriBidiChar c : str) {
    if (IsDroppedAfterShaping(c)) continue;
    // Digits are mapped after the bidi pass so that numbers keep the European-number rules
    // ("1,000", "50%", "3.5" stay one run) and are only then drawn with Arabic-Indic glyphs.
    if (c >= U'0' && c <= U'9') c = c - U'0' + 0x0660;
    visual.push_back(c);
  }
  return visual;
}

}  // namespace

bool ContainsRightToLeft(std::string_view text) {
  std::size_t pos = 0;
  while (pos < text.size()) {
    if (IsStrongRightToLeft(Utf8::DecodeOne(text, pos))) return true;
  }
  return false;
}

std::string Shape(std::string_view text) {
  if (!ContainsRightToLeft(text)) return std::string(text);

  const std::u32string logical = Utf8::Decode(text);
  std::u32string out;
  out.reserve(logical.size());
  std::size_t start = 0;
  while (true) {
    const std::size_t end = logical.find(U'\n', start);
    std::u32string line =
        logical.substr(start, end == std::u32string::npos ? std::u32string::npos : end - start);
    const bool carriageReturn = !line.empty() && line.back() == U'\r';
    if (carriageReturn) line.pop_back();
    out += ShapeLine(line);
    if (carriageReturn) out.push_back(U'\r');
    if (end == std::u32string::npos) break;
    out.push_back(U'\n');
    start = end + 1;
  }
  return Utf8::Encode(out);
}

}  // namespace ArabicShaping
