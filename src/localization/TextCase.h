#pragma once
// Case mapping for language names, keys and display names. Covers the letters of the game's
// Latin-script languages (ASCII, Latin-1, Latin Extended-A), Greek and Cyrillic one to one; every
// other character (CJK, Arabic, Hangul, and letters without a one-letter counterpart such as the
// German sharp s) is kept as it is. Malformed UTF-8 comes back as replacement marks.
#include <string>
#include <string_view>

namespace TextCase {

std::string ToLower(std::string_view text);
std::string ToUpper(std::string_view text);

}  // namespace TextCase
