#pragma once
// The game-wide language order. Every twelve-entry text array and every numeric language test
// uses it, and the translation table lists its language columns in it (English first).
namespace LanguageIndex {

inline constexpr int English = 0;
inline constexpr int French = 1;
inline constexpr int Spanish = 2;
inline constexpr int Portuguese = 3;
inline constexpr int Italian = 4;
inline constexpr int Dutch = 5;
inline constexpr int Russian = 6;  // localized buttons use a smaller font size
inline constexpr int German = 7;
inline constexpr int Korean = 8;    // Korean, Japanese, Chinese: the CJK font
inline constexpr int Japanese = 9;
inline constexpr int Chinese = 10;
inline constexpr int Arabic = 11;  // the Arabic font; every shown text is shaped first

inline constexpr int kCount = 12;

}  // namespace LanguageIndex
