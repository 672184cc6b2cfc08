#pragma once
// The keys the game can ask about. Backends translate their own key codes into these; scripted
// input and game code may also name them ("Space", "Escape", "W", "Alpha1", "UpArrow", ...).
#include <optional>
#include <string_view>

enum class KeyCode {
  None,
  Backspace, Tab, Return, Escape, Space, Delete, Insert, Home, End, PageUp, PageDown,
  UpArrow, DownArrow, LeftArrow, RightArrow,
  LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
  Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  Minus, Equals, Comma, Period, Slash, Semicolon, Quote, LeftBracket, RightBracket, Backslash, BackQuote,
  Keypad0, Keypad1, Keypad2, Keypad3, Keypad4, Keypad5, Keypad6, Keypad7, Keypad8, Keypad9,
  KeypadEnter, KeypadPlus, KeypadMinus, KeypadMultiply, KeypadDivide, KeypadPeriod,
  Count  // not a key: the number of codes
};

// "Space", "F11", "Alpha1", ... (the enumerator's name); "" for Count.
std::string_view KeyName(KeyCode key);
// The enumerator's name in any letter case, or one of the short forms people type: "esc",
// "enter", "back" (the phone's back key, Escape on the desktop), "up"/"down"/"left"/"right",
// "0".."9", "a".."z", "shift", "ctrl", "alt". Unknown names give nullopt.
std::optional<KeyCode> KeyFromName(std::string_view name);
