#pragma once
// Arabic shaping for a renderer that only draws glyphs left to right, one code point per glyph.
//
// Shape() takes logical-order UTF-8 (as typed and stored in the translation table) and returns
// UTF-8 ready to draw from left to right:
//   - Arabic letters become their contextual presentation forms (isolated, final, initial,
//     medial), lam followed by an alef becomes the lam-alef ligature;
//   - tatweel, ZWJ and ZWNJ steer the joining and are then dropped, as are bidi control marks;
//   - diacritics (harakat, Quranic marks) are left out: the fonts we ship cannot stack them;
//   - Western digits are shown as Arabic-Indic digits (U+0660..U+0669);
//   - each line is put in visual order as a right-to-left paragraph: Arabic runs reversed,
//     numbers and embedded Latin keep their own reading order, brackets are mirrored.
// Lines (split at '\n') keep their top-to-bottom order; a '\r' ending a line stays at its end.
// A text without any right-to-left letter is returned unchanged, digits included.
#include <string>
#include <string_view>

namespace ArabicShaping {

// Shapes and reorders `text` for left-to-right drawing (see above).
std::string Shape(std::string_view text);

// True when `text` holds at least one strong right-to-left letter (Arabic, Hebrew, ...).
bool ContainsRightToLeft(std::string_view text);

}  // namespace ArabicShaping
