/*
 * Builds, throws and reads back numbered errors: the text given to std::runtime_error carries the
 * "ORA-" head, while the number and the bare message are kept beside it.
 */
#include "simdb/ora_error.h"

#include <cstdio>

namespace orvex::simdb {

OraError::OraError(int code, std::string message)
    : std::runtime_error(ora_text(code, message)), code_(code), message_(std::move(message)) {}

void raise(int code, std::string message) { throw OraError(code, std::move(message)); }

void unsupported(std::string_view construct) {
  raise(3001, "unimplemented feature: " + std::string(construct) +
                  " is not supported by the simulated database");
}

std::string ora_text(int code, std::string_view message) {
  char head[16];
  std::snprintf(head, sizeof head, "ORA-%05d: ", code);
  return head + std::string(message);
}

bool parse_ora_text(std::string_view text, int& code, std::string& message) {
  // Eleven characters are the shortest form: "ORA-", five digits and ": " with an empty message.
  // On false, code and message are left untouched.
  if (text.size() < 11 || text.substr(0, 4) != "ORA-" || text.substr(9, 2) != ": ") return false;
  int n = 0;
  for (std::size_t i = 4; i < 9; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    n = n * 10 + (text[i] - '0');
  }
  code = n;
  message = std::string(text.substr(11));
  return true;
}

}  // namespace orvex::simdb
