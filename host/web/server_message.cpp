#include "host/web/server_message.h"

#include <algorithm>

namespace orvex::web {

using Json = nlohmann::json;

namespace {

// The deepest nesting of arrays and objects in a JSON text (brackets inside
// strings not counted). Writing a value out recurses once a level, so a
// message of a million "[" is refused before it is read.
std::size_t nesting(std::string_view text) {
  std::size_t depth = 0, deepest = 0;
  bool in_string = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (in_string) {
      if (c == '\\') ++i;
      else if (c == '"') in_string = false;
    } else if (c == '"') {
      in_string = true;
    } else if (c == '[' || c == '{') {
      deepest = std::max(deepest, ++depth);
    } else if ((c == ']' || c == '}') && depth > 0) {
      --depth;
    }
  }
  return deepest;
}

}  // namespace

Decoded decode_message(std::string_view text) {
  Decoded d;
  if (text.size() > kMaxMessageBytes) {
    d.error = "the message is over " + std::to_string(kMaxMessageBytes / (1 << 20)) + " MB";
    return d;
  }
  if (nesting(text) > kMaxNesting) {
    d.error = "the message is nested over " + std::to_string(kMaxNesting) + " levels deep";
    return d;
  }
  Json j = Json::parse(text.begin(), text.end(), nullptr, false);
  if (j.is_discarded()) {
    d.error = "the message is no JSON text";
  } else if (!j.is_object()) {
    d.error = "the message is no JSON object";
  } else if (auto t = j.find("t"); t == j.end() || !t->is_string()) {
    d.error = "the message has no type (a string \"t\")";
  } else {
    d.message = std::move(j);
  }
  return d;
}

std::string message_line(const Json& message) { return message.dump(-1, ' ', false, Json::error_handler_t::replace); }

std::string hello_message(std::string_view session) {
  return message_line(Json{{"t", "hello"}, {"session", session}});
}

std::string ended_message(std::string_view reason) { return message_line(Json{{"t", "ended"}, {"reason", reason}}); }

std::string error_message(std::string_view text) { return message_line(Json{{"t", "error"}, {"text", text}}); }

std::string redraw_message() { return message_line(Json{{"t", "redraw"}}); }

}  // namespace orvex::web
