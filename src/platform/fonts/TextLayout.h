#pragma once
// Where a line of text may break, and how a line too wide for its box is cut into lines.
//
// Breaks fall at spaces (the spaces are dropped at the break) and between the characters of
// scripts written without spaces (Chinese, Japanese; Korean uses spaces), but never before
// closing punctuation or after opening punctuation, spaced or not. A word wider than the box is
// cut between characters.
//
// Right-to-left text arrives already in visual order (the Arabic shaping routine reverses each
// line), so its reading order runs from the right end of the string to the left. Wrapping it
// therefore fills the first (top) line from the right end of the string.
#include <cstddef>
#include <functional>
#include <string_view>
#include <vector>

namespace TextLayout {

// A half-open range of code points [begin, end) in the text it was made from.
struct Range {
  std::size_t begin = 0;
  std::size_t end = 0;
  bool operator==(const Range&) const = default;
};

// Width in pixels of the code points [begin, end) drawn as one piece.
using MeasureFn = std::function<int(std::size_t begin, std::size_t end)>;

// Splits text at '\n' (a '\r' before it is dropped too). An empty text is one empty line.
std::vector<Range> SplitLines(std::u32string_view text);

// Cuts one line (no '\n' in it) into lines no wider than `maxWidth`, top line first. Every
// line gets at least one character, however narrow the box.
std::vector<Range> Wrap(std::u32string_view line, int maxWidth, const MeasureFn& width, bool rightToLeft = false);

// Characters that may stand at either side of a break without a space: ideographs, kana, CJK
// punctuation and full-width forms.
bool BreaksAnywhere(char32_t c);

}  // namespace TextLayout
