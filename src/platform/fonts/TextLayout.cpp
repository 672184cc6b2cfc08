#include "platform/fonts/TextLayout.h"

#include <algorithm>

namespace TextLayout {
namespace {

bool IsSpace(char32_t c) { return c == U' ' || c == U'\t' || c == U'\u3000'; }

// Kinsoku: no line may start with these...
bool NoBreakBefore(char32_t c) {
  static constexpr std::u32string_view kClosing =
      U"!),.:;?]}\u00BB\u2019\u201D\u3001\u3002\u3009\u300B\u300D\u300F\u3011\u3015\u3017\u3019\u301F"
      U"\u3041\u3043\u3045\u3047\u3049\u3063\u3083\u3085\u3087\u308E\u309B\u309C\u309D\u309E"
      U"\u30A1\u30A3\u30A5\u30A7\u30A9\u30C3\u30E3\u30E5\u30E7\u30EE\u30F5\u30F6\u30FB\u30FC\u30FD\u30FE"
      U"\uFF01\uFF09\uFF0C\uFF0E\uFF1A\uFF1B\uFF1F\uFF3D\uFF5D\uFF60\uFF61\uFF63\uFF64";
  return kClosing.find(c) != std::u32string_view::npos;
}

// ...and none may end with these.
bool NoBreakAfter(char32_t c) {
  static constexpr std::u32string_view kOpening =
      U"([{\u00AB\u2018\u201C\u3008\u300A\u300C\u300E\u3010\u3014\u3016\u3018\u301D\uFF08\uFF3B\uFF5B\uFF5F\uFF62";
  return kOpening.find(c) != std::u32string_view::npos;
}

// A place to break: the run of spaces [begin, end) that disappears there (empty between two
// characters that may be broken apart directly).
struct Gap {
  std::size_t begin, end;
};

std::vector<Gap> Gaps(std::u32string_view s) {
  std::vector<Gap> gaps;
  const std::size_t n = s.size();
  for (std::size_t i = 0; i < n;) {
    if (IsSpace(s[i])) {
      std::size_t j = i;
      while (j < n && IsSpace(s[j])) ++j;
      // "prudemment !" and "« Œuvre" keep their spaced punctuation on the word's line.
      if (i > 0 && j < n && !NoBreakAfter(s[i - 1]) && !NoBreakBefore(s[j])) gaps.push_back({i, j});
      i = j;
      continue;
    }
    if (i + 1 < n && !IsSpace(s[i + 1]) && (BreaksAnywhere(s[i]) || BreaksAnywhere(s[i + 1])) &&
        !NoBreakAfter(s[i]) && !NoBreakBefore(s[i + 1])) {
      gaps.push_back({i + 1, i + 1});
    }
    ++i;
  }
  return gaps;
}

}  // namespace

bool BreaksAnywhere(char32_t c) {
  // Hangul is not here: Korean puts spaces between words and breaks there.
  return (c >= 0x2E80 && c <= 0x9FFF) ||   // CJK radicals, punctuation, kana, ideographs
         (c >= 0xF900 && c <= 0xFAFF) ||   // compatibility ideographs
         (c >= 0xFF00 && c <= 0xFFEF) ||   // full-width and half-width forms
         (c >= 0x20000 && c <= 0x3FFFF);   // ideographs beyond the basic plane
}

std::vector<Range> SplitLines(std::u32string_view text) {
  std::vector<Range> lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || text[i] == U'\n') {
      std::size_t end = i;
      if (end > start && text[end - 1] == U'\r') --end;
      lines.push_back({start, end});
      start = i + 1;
    }
  }
  return lines;
}

std::vector<Range> Wrap(std::u32string_view line, int maxWidth, const MeasureFn& width, bool rightToLeft) {
  const std::size_t n = line.size();
  std::vector<Range> out;
  if (n == 0 || width(0, n) <= maxWidth) return {{0, n}};
  const std::vector<Gap> gaps = Gaps(line);

  if (!rightToLeft) {
    std::size_t start = 0;
    while (start < n) {
      if (width(start, n) <= maxWidth) {
        out.push_back({start, n});
        break;
      }
      // The last gap that still leaves the line narrow enough (widths only grow with length).
      const Gap* best = nullptr;
      for (const Gap& g : gaps) {
        if (g.begin <= start) continue;
        if (width(start, g.begin) > maxWidth) break;
        best = &g;
      }
      if (best) {
        out.push_back({start, best->begin});
        start = best->end;
        continue;
      }
      // No gap fits: cut the word where it overflows.
      std::size_t end = start + 1;
      while (end < n && width(start, end + 1) <= maxWidth) ++end;
      out.push_back({start, end});
      start = end;
      while (start < n && IsSpace(line[start])) ++start;
    }
    return out;
  }

  // Right to left: the same, mirrored, taking lines off the right end of the string.
  std::size_t end = n;
  while (end > 0) {
    if (width(0, end) <= maxWidth) {
      out.push_back({0, end});
      break;
    }
    const Gap* best = nullptr;
    for (auto g = gaps.rbegin(); g != gaps.rend(); ++g) {
      if (g->end >= end) continue;
      if (width(g->end, end) > maxWidth) break;
      best = &*g;
    }
    if (best) {
      out.push_back({best->end, end});
      end = best->begin;
      continue;
    }
    std::size_t begin = end - 1;
    while (begin > 0 && width(begin - 1, end) <= maxWidth) --begin;
    out.push_back({begin, end});
    end = begin;
    while (end > 0 && IsSpace(line[end - 1])) --end;
  }
  return out;
}

}  // namespace TextLayout
