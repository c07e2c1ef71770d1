#pragma once
// The messages the server reads and writes itself. Every message is one
// JSON object with a string field "t" (its type); between the server and a
// session process each is one line.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace orvex::web {

// The largest message a browser may send.
inline constexpr std::size_t kMaxMessageBytes = 1 << 20;
// The deepest nesting of arrays and objects a message may have.
inline constexpr std::size_t kMaxNesting = 128;

struct Decoded {
  std::optional<nlohmann::json> message;  // the object, when it is one
  std::string error;                      // else why it is refused
};

// A message as received: refused when over kMaxMessageBytes or nested
// deeper than kMaxNesting, when it is no
// JSON (or not UTF-8), no object, or has no string "t".
Decoded decode_message(std::string_view text);

// A message as one line for a session process: the object in its compact
// form (a line break inside a string is written as \n), no line end.
std::string message_line(const nlohmann::json& message);

// {"t":"hello","session":ID}: the first message on a new socket.
std::string hello_message(std::string_view session);
// {"t":"ended","reason":REASON}: the session is over; the socket closes.
std::string ended_message(std::string_view reason);
// {"t":"error","text":TEXT}: a message the server refused.
std::string error_message(std::string_view text);
// {"t":"redraw"}: asks a session process for its whole model.
std::string redraw_message();

}  // namespace orvex::web
