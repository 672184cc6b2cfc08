#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/fonts/TextLayout.h"
#include "platform/text/Utf8.h"

namespace {

// Every character 10 px wide: widths are easy to reason about.
std::vector<std::string> WrapText(const std::string& utf8, int width, bool rtl = false) {
  const std::u32string text = Utf8::Decode(utf8);
  std::vector<std::string> lines;
  for (const TextLayout::Range& r :
       TextLayout::Wrap(text, width, [](size_t b, size_t e) { return static_cast<int>(e - b) * 10; }, rtl))
    lines.push_back(Utf8::Encode(std::u32string_view(text).substr(r.begin, r.end - r.begin)));
  return lines;
}

using Lines = std::vector<std::string>;

TEST(TextLayout, WrapsAtSpacesAndDropsThem) {
  struct Case {
    const char* text;
    int width;
    Lines ltr, rtl;  // right to left: the top line is taken from the right end
  };
  const Case cases[] = {
      {"aaa bbb ccc", 200, {"aaa bbb ccc"}, {"aaa bbb ccc"}},
      {"aaa bbb ccc", 70, {"aaa bbb", "ccc"}, {"bbb ccc", "aaa"}},
      {"aaa bbb ccc", 69, {"aaa", "bbb", "ccc"}, {"ccc", "bbb", "aaa"}},
      {"aaa   bbb", 50, {"aaa", "bbb"}, {"bbb", "aaa"}},
      {"abcdefghij", 35, {"abc", "def", "ghi", "j"}, {"hij", "efg", "bcd", "a"}},
      {"ab cdefghij", 35, {"ab", "cde", "fgh", "ij"}, {"hij", "efg", "cd", "ab"}},
      {"abc", 0, {"a", "b", "c"}, {"c", "b", "a"}},
      {"", 10, {""}, {""}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WrapText(c.text, c.width), c.ltr) << c.text << " @ " << c.width;
    EXPECT_EQ(WrapText(c.text, c.width, true), c.rtl) << c.text << " @ " << c.width << " right to left";
  }
}

TEST(TextLayout, BreaksBetweenCjkCharactersButNotBeforeClosingMarks) {
  // Japanese and Chinese have no spaces: any two characters may part, except that a line never
  // starts with 。、！ or a small kana, and never ends with an opening bracket.
  EXPECT_EQ(WrapText("今日は良い天気です", 30), (Lines{"今日は", "良い天", "気です"}));
  EXPECT_EQ(WrapText("今日は。良い天気", 30), (Lines{"今日", "は。良", "い天気"}));
  EXPECT_EQ(WrapText("あい「うえ」お", 30), (Lines{"あい", "「う", "え」お"}));
  for (const std::string& line : WrapText("あい「うえ」お。かきくけこ、さしっすせ", 30)) {
    const std::u32string l = Utf8::Decode(line);
    EXPECT_NE(l.front(), U'。') << line;
    EXPECT_NE(l.front(), U'、') << line;
    EXPECT_NE(l.front(), U'」') << line;
    EXPECT_NE(l.front(), U'っ') << line;
    EXPECT_NE(l.back(), U'「') << line;
  }
  // Latin next to CJK may part too.
  EXPECT_EQ(WrapText("ABC漢字", 30), (Lines{"ABC", "漢字"}));
}

TEST(TextLayout, KoreanAndSpacedPunctuationBreakOnlyAtFittingSpaces) {
  EXPECT_EQ(WrapText("안녕하세요 친구", 60), (Lines{"안녕하세요", "친구"}));
  // French spacing: the mark stays with its word.
  EXPECT_EQ(WrapText("Conduisez prudemment !", 220), (Lines{"Conduisez prudemment !"}));
  EXPECT_EQ(WrapText("Conduisez prudemment !", 200), (Lines{"Conduisez", "prudemment !"}));
  EXPECT_EQ(WrapText("voici « Œuvre »", 120), (Lines{"voici", "« Œuvre »"}));
}

TEST(TextLayout, SplitsAtLineFeedsDroppingCarriageReturns) {
  const std::u32string text = U"one\r\ntwo\n\nthree\n";
  std::vector<std::u32string> lines;
  for (const TextLayout::Range& r : TextLayout::SplitLines(text)) lines.push_back(text.substr(r.begin, r.end - r.begin));
  EXPECT_EQ(lines, (std::vector<std::u32string>{U"one", U"two", U"", U"three", U""}));
}

}  // namespace
