#pragma once
// The interface language the game shows (0 English ... 11 Arabic, -1 unknown). The renderer
// picks each text's font by its script; for Han characters, which Chinese, Japanese and Korean
// share, it uses the face of this language when it is one of those three. The game's language
// owner sets it when the language changes.
struct TextLanguage {
  static inline int current = -1;
};
