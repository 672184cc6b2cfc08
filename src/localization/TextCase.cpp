/*
 * Maps text one code point at a time: Convert walks the UTF-8 input and passes each character
 * through LowerOf or UpperOf. Both work by range arithmetic instead of the C locale, so results do
 * not depend on the device's settings.
 */
#include "localization/TextCase.h"

#include "platform/text/Utf8.h"

namespace TextCase {
namespace {

char32_t LowerOf(char32_t c) {
  if (c >= U'A' && c <= U'Z') return c + 0x20;
  if (c < 0x80) return c;
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 0x20;  // Latin-1 capitals (not the sign ×)
  // Must precede the pair rule below, which would take the even 0x178 for a capital and return
  // 0x179.
  if (c == 0x178) return 0xFF;                               // Ÿ
  if (c >= 0x100 && c <= 0x17F) {
    // Latin Extended-A pairs: capital then small, except where the pattern shifts by one.
    if (c == 0x130 || c == 0x131 || c == 0x138 || c == 0x149 || c == 0x17F) return c;
    // In these two runs capitals are odd: 0x139 pairs with 0x13A, whereas elsewhere 0x100 pairs
    // with 0x101.
    const bool oddPairs = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
    const bool isCapital = oddPairs ? (c % 2 == 1) : (c % 2 == 0);
    return isCapital ? c + 1 : c;
  }
  if (c >= 0x391 && c <= 0x3AB && c != 0x3A2) return c + 0x20;  // Greek
  if (c == 0x386) return 0x3AC;                                 // Greek capitals with tonos
  if (c >= 0x388 && c <= 0x38A) return c + 0x25;
  if (c == 0x38C) return 0x3CC;
  if (c == 0x38E || c == 0x38F) return c + 0x3F;
  if (c >= 0x410 && c <= 0x42F) return c + 0x20;                // Cyrillic А..Я
  if (c >= 0x400 && c <= 0x40F) return c + 0x50;                // Cyrillic Ѐ..Џ
  return c;
}

// Mirrors LowerOf range by range, so change both together. The final sigma, 0x3C2, stays as it is
// because 0x3A2 is no letter.
char32_t UpperOf(char32_t c) {
  if (c >= U'a' && c <= U'z') return c - 0x20;
  if (c < 0x80) return c;
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 0x20;
  if (c == 0xFF) return 0x178;
  if (c >= 0x100 && c <= 0x17F) {
    if (c == 0x130 || c == 0x131 || c == 0x138 || c == 0x149 || c == 0x17F) return c;
    const bool oddPairs = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
    const bool isSmall = oddPairs ? (c % 2 == 0) : (c % 2 == 1);
    return isSmall ? c - 1 : c;
  }
  if (c >= 0x3B1 && c <= 0x3CB && c != 0x3C2) return c - 0x20;
  if (c == 0x3AC) return 0x386;
  if (c >= 0x3AD && c <= 0x3AF) return c - 0x25;
  if (c == 0x3CC) return 0x38C;
  if (c == 0x3CD || c == 0x3CE) return c - 0x3F;
  if (c >= 0x430 && c <= 0x44F) return c - 0x20;
  if (c >= 0x450 && c <= 0x45F) return c - 0x50;
  return c;
}

template <class Map>
std::string Convert(std::string_view text, Map map) {
  std::string out;
  out.reserve(text.size());
  std::size_t pos = 0;
  while (pos < text.size()) {
    const auto byte = static_cast<unsigned char>(text[pos]);
    if (byte < 0x80) {  // the common case: keys and language names are ASCII
      // Both maps keep ASCII within ASCII, so the narrowing cast loses nothing.
      out.push_back(static_cast<char>(map(byte)));
      ++pos;
      continue;
    }
    // The loop relies on DecodeOne moving pos past the character it read.
    Utf8::Append(out, map(Utf8::DecodeOne(text, pos)));
  }
  return out;
}

}  // namespace

std::string ToLower(std::string_view text) { return Convert(text, LowerOf); }
std::string ToUpper(std::string_view text) { return Convert(text, UpperOf); }

}  // namespace TextCase
