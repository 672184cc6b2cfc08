#pragma once
// UTF-8 <-> code points. Texts travel through the game as UTF-8 std::string; routines that work on
// letters (Arabic joining, glyph lookup) decode to code points first. Malformed input never throws:
// every byte sequence that is not well-formed UTF-8 (stray continuation bytes, truncated or overlong
// sequences, surrogates, values above U+10FFFF) decodes to U+FFFD, so a bad translation cell shows
// a replacement mark instead of taking the text away.
#include <string>
#include <string_view>

namespace Utf8 {

inline constexpr char32_t kReplacement = U'\uFFFD';

// Decodes one code point starting at text[pos] and advances pos past it (at least one byte).
// Precondition: pos < text.size().
char32_t DecodeOne(std::string_view text, std::size_t& pos);

// Decodes the whole text.
std::u32string Decode(std::string_view text);

// Appends the UTF-8 form of one code point; surrogates and values above U+10FFFF become U+FFFD.
void Append(std::string& out, char32_t codePoint);

// Encodes code points as UTF-8.
std::string Encode(std::u32string_view codePoints);

}  // namespace Utf8
