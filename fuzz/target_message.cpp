// The server's decoder of a browser's messages. The input is one message as
// a browser could send it. Whatever the bytes, the decoder accepts a JSON
// object with a string "t" or refuses with a reason; an accepted message,
// written as a line for a session process, is one line that decodes to the
// same object.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "fuzz/fuzz_input.h"
#include "host/web/server_message.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace orvex::web;
  const Decoded d = decode_message(orvex::fuzz::as_text(data, size));
  if (!d.message) {
    if (d.error.empty()) {
      std::fprintf(stderr, "a message refused without a reason\n");
      std::abort();
    }
    return 0;
  }
  const std::string line = message_line(*d.message);
  const Decoded again = decode_message(line);
  if (line.find('\n') != std::string::npos || !again.message || *again.message != *d.message) {
    std::fprintf(stderr, "the line of an accepted message is not that message: %s\n", line.c_str());
    std::abort();
  }
  return 0;
}
