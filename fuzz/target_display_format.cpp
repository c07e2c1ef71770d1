// The display formatter: the input's first line is a picture, the rest a
// value, formatted as every kind of value it can stand for (text, number,
// date, time, date-time, boolean). Formatting never fails and never throws.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz/fuzz_input.h"
#include "host/runtime/display_format.h"
#include "host/runtime/functions.h"

using namespace orvex;

namespace {

[[noreturn]] void broken(const char* what, const std::string& picture, const std::string& out) {
  std::fprintf(stderr, "%s\n  picture: %s\n  shown: %s\n", what, picture.c_str(), out.c_str());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::string> parts = fuzz::split_lines(fuzz::as_text(data, size), 2);
  const std::string& picture = parts[0];
  const std::string& text = parts[1];

  if (!format_value(Value(), picture).empty()) broken("null shows text", picture, format_value(Value(), picture));
  // Valid text in gives valid text out: "@" and the picture's own
  // characters are taken whole, never cut inside a character.
  const std::string shown = format_value(Value(text), picture);
  if (fuzz::valid_utf8(picture) && fuzz::valid_utf8(text) && !fuzz::valid_utf8(shown))
    broken("formatting made invalid UTF-8", picture, shown);
  format_value(Value(true), picture);
  double d = 0;
  if (rt::parse_number(text, d)) {
    format_value(Value(d), picture);
    format_value(Value(-d), picture);
  }
  if (fuzz::raw_double(text, d)) format_value(Value(d), picture);
  for (double n : {0.0, -0.0, 0.5, -2.675, 1e15, 1e300, -1e-300, double(HUGE_VAL), double(NAN)}) {
    const std::string number = format_value(Value(n), picture);
    if (fuzz::valid_utf8(picture) && !fuzz::valid_utf8(number)) broken("formatting made invalid UTF-8", picture, number);
  }
  DateTime t;
  if (rt::parse_datetime(text, t)) {
    format_value(Value::datetime(t), picture);
    format_value(Value::date(t), picture);
    format_value(Value::time(t), picture);
  }
  for (const DateTime& s : {DateTime::from_civil(1, 1, 1), DateTime::from_civil(9999, 12, 31, 23, 59, 59, 999999),
                            DateTime::from_micros(-1)})
    format_value(Value::datetime(s), picture);
  // The same through the runtime's String(value, format).
  rt::String(Value(text), Value(picture));
  return 0;
}
