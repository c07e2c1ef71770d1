#pragma once
// Key codes and modifier flags of the `key` events (key code, keyflags).

#include <optional>
#include <string>
#include <string_view>

namespace orvex::rt {

// Key codes: the keyboard's virtual key numbers.
enum class KeyCode : int {
  Backspace = 8, Tab = 9, Enter = 13, Escape = 27, Space = 32,
  PageUp = 33, PageDown = 34, End = 35, Home = 36,
  Left = 37, Up = 38, Right = 39, Down = 40, Insert = 45, Delete = 46,
  // '0'..'9' are 48..57 and 'A'..'Z' 65..90.
  F1 = 112, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
};

// keyflags: which modifier keys were held.
inline constexpr unsigned long kShiftKey = 1;
inline constexpr unsigned long kControlKey = 2;

struct KeyPress {
  KeyCode key;
  unsigned long flags = 0;
};

// "Enter", "F3", "Escape", "A", "Ctrl+C", "Shift+Tab" (names not
// case-sensitive); nothing when the name is no key.
std::optional<KeyPress> parse_key(std::string_view name);
std::string key_name(KeyCode key);

}  // namespace orvex::rt
