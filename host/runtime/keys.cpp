#include "host/runtime/keys.h"

#include <cctype>
#include <utility>

namespace orvex::rt {

namespace {

const std::pair<const char*, KeyCode> kNamed[] = {
    {"backspace", KeyCode::Backspace}, {"tab", KeyCode::Tab},       {"enter", KeyCode::Enter},
    {"escape", KeyCode::Escape},       {"esc", KeyCode::Escape},    {"space", KeyCode::Space},
    {"pageup", KeyCode::PageUp},       {"pagedown", KeyCode::PageDown}, {"end", KeyCode::End},
    {"home", KeyCode::Home},           {"left", KeyCode::Left},     {"up", KeyCode::Up},
    {"right", KeyCode::Right},         {"down", KeyCode::Down},     {"insert", KeyCode::Insert},
    {"delete", KeyCode::Delete},
};

std::string lower(std::string_view s) {
  std::string r(s);
  for (char& c : r) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return r;
}

std::optional<KeyCode> key_of(const std::string& n) {
  for (const auto& [name, code] : kNamed)
    if (n == name) return code;
  if (n.size() == 1) {
    const char c = n[0];
    if (c >= 'a' && c <= 'z') return static_cast<KeyCode>(c - 'a' + 'A');
    if (c >= '0' && c <= '9') return static_cast<KeyCode>(c);
  }
  if (n.size() >= 2 && n.size() <= 3 && n[0] == 'f') {
    int k = 0;
    for (std::size_t i = 1; i < n.size(); ++i) {
      if (!std::isdigit(static_cast<unsigned char>(n[i]))) return std::nullopt;
      k = k * 10 + (n[i] - '0');
    }
    if (k >= 1 && k <= 12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + k - 1);
  }
  return std::nullopt;
}

}  // namespace

std::optional<KeyPress> parse_key(std::string_view name) {
  const std::string lowered = lower(name);
  std::string_view n = lowered;
  unsigned long flags = 0;
  for (;;) {
    if (n.substr(0, 5) == "ctrl+") {
      flags |= kControlKey;
      n.remove_prefix(5);
    } else if (n.substr(0, 6) == "shift+") {
      flags |= kShiftKey;
      n.remove_prefix(6);
    } else {
      break;
    }
  }
  auto k = key_of(std::string(n));
  if (!k) return std::nullopt;
  return KeyPress{*k, flags};
}

std::string key_name(KeyCode key) {
  const int k = static_cast<int>(key);
  if (k >= static_cast<int>(KeyCode::F1) && k <= static_cast<int>(KeyCode::F12))
    return std::string("F").append(std::to_string(k - static_cast<int>(KeyCode::F1) + 1));
  if ((k >= 'A' && k <= 'Z') || (k >= '0' && k <= '9')) return std::string(1, static_cast<char>(k));
  for (const auto& [name, code] : kNamed) {
    if (code == key) {
      std::string s = name;
      s[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(s[0])));
      if (s == "Pageup") return "PageUp";
      if (s == "Pagedown") return "PageDown";
      return s;
    }
  }
  return std::string("key ").append(std::to_string(k));
}

}  // namespace orvex::rt
