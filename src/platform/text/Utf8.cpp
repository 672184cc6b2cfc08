/*
 * Converts between UTF-8 and code points, one code point at a time. Both directions put
 * kReplacement in place of values UTF-8 may not carry, so neither reports an error. DecodeOne
 * advances the caller's position by at least one byte, which is what makes the loop in Decode end.
 */
#include "platform/text/Utf8.h"

namespace Utf8 {
namespace {

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

}  // namespace

char32_t DecodeOne(std::string_view text, std::size_t& pos) {
  const auto lead = static_cast<unsigned char>(text[pos]);
  ++pos;
  if (lead < 0x80) return lead;

  int extra = 0;
  char32_t value = 0;
  char32_t minimum = 0;
  // 0xC0 and 0xC1 could only begin overlong forms, and leads above 0xF4 only values past 0x10FFFF,
  // so these ranges leave them out.
  if (lead >= 0xC2 && lead <= 0xDF) {
    extra = 1, value = lead & 0x1F, minimum = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    extra = 2, value = lead & 0x0F, minimum = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    extra = 3, value = lead & 0x07, minimum = 0x10000;
  } else {
    return kReplacement;  // continuation byte without a lead, or a lead that is never valid
  }

  for (int i = 0; i < extra; ++i) {
    if (pos >= text.size() || !IsContinuation(static_cast<unsigned char>(text[pos]))) {
      // Truncated: the bytes consumed so far become one replacement; the next byte starts afresh.
      return kReplacement;
    }
    // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
    value = (value << 6) | (static_cast<unsigned char>(text[pos]) & 0x3F);
    ++pos;
  }
  // `minimum` catches overlong forms: E0 80 80 gives 0, below 0x800, and its three bytes become
  // one replacement.
  if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
    return kReplacement;
  }
  return value;
}

std::u32string Decode(std::string_view text) {
  std::u32string out;
  // A code point takes at least one byte, so this is always enough room.
  out.reserve(text.size());
  std::size_t pos = 0;
  while (pos < text.size()) out.push_back(DecodeOne(text, pos));
  return out;
}

void Append(std::string& out, char32_t cp) {
  if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = kReplacement;
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

std::string Encode(std::u32string_view codePoints) {
  std::string out;
  // Only a starting size; text made mostly of three-byte letters makes the string grow.
  out.reserve(codePoints.size() * 2);
  for (char32_t cp : codePoints) Append(out, cp);
  return out;
}

}  // namespace Utf8
