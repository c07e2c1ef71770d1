#pragma once
// Oracle-style errors of the simulated database: a number and a text,
// shown as "ORA-00942: table or view does not exist".

#include <stdexcept>
#include <string>
#include <string_view>

namespace orvex::simdb {

class OraError : public std::runtime_error {
 public:
  OraError(int code, std::string message);
  int code() const { return code_; }
  // The text after "ORA-nnnnn: ".
  const std::string& message() const { return message_; }

 private:
  int code_;
  std::string message_;
};

[[noreturn]] void raise(int code, std::string message);
// A construct the simulator does not run: ORA-03001 naming it.
[[noreturn]] void unsupported(std::string_view construct);

// "ORA-00942: table or view does not exist"
std::string ora_text(int code, std::string_view message);
// Reads "ORA-nnnnn: text" back; false when the text is not of that form.
bool parse_ora_text(std::string_view text, int& code, std::string& message);

}  // namespace orvex::simdb
