// The runtime's conversions and the edit mask's entry: the input's lines are
// a value text, a display format, an edit mask and a spin range ("1~999").
// The text goes through every conversion (Dec, Long, Integer, Date,
// DateTime, Time, String with the format) and is typed into an edit mask of
// each kind; a bad text is the conversion's failure value, never a fault.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz/fuzz_input.h"
#include "host/runtime/controls.h"
#include "host/runtime/functions.h"

using namespace orvex;

namespace {

[[noreturn]] void broken(const char* what) {
  std::fputs(what, stderr);
  std::fputc('\n', stderr);
  std::abort();
}

void convert(const Value& v, const Value& format) {
  const Value dec = rt::Dec(v);
  const Value lng = rt::Long(v);
  const Value in = rt::Integer(v);
  if (!v.is_null()) {
    if (!dec.is_number() || !lng.is_number() || !in.is_number()) broken("a number conversion gave no number");
    if (std::fabs(in.as_number()) > 32768) broken("Integer is outside 16 bits");
  }
  const Value date = rt::Date(v);
  const Value time = rt::Time(v);
  const Value stamp = rt::DateTimeOf(v);
  if (!v.is_null() && (!date.is_stamp() || !time.is_stamp() || !stamp.is_stamp()))
    broken("a date conversion gave no date");
  rt::IsNumber(v);
  rt::IsDate(v);
  rt::String(v);
  const Value shown = rt::String(v, format);
  if (fuzz::valid_utf8(v.to_string()) && fuzz::valid_utf8(format.to_string()) && !fuzz::valid_utf8(shown.to_string()))
    broken("String made invalid UTF-8");
  // What a conversion gives is itself a value the others take.
  for (const Value& w : {dec, date, time, stamp}) {
    rt::String(w, format);
    rt::Date(rt::String(w));
  }
}

void type_into(rt::MaskType type, const std::string& mask, const std::string& range, const std::string& text) {
  rt::EditMask em("em_fuzz");
  em.set_text(text);  // a design text read by the mask set after it
  em.set_mask(type, mask);
  em.set_spin(true);
  em.set_minmax(range);
  em.text();
  em.user_type(text);
  if (fuzz::valid_utf8(mask) && fuzz::valid_utf8(text) && !fuzz::valid_utf8(em.text()))
    broken("the mask shows invalid UTF-8");
  // What the mask shows is a text it takes.
  em.user_type(em.text());
  for (int steps : {1, -1, 1000000, -1000000}) em.user_spin(steps);
  em.set_value(Value(text));
  em.set_value(Value(1e300));
  em.text();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::string> parts = fuzz::split_lines(fuzz::as_text(data, size), 4);
  const std::string& text = parts[0];
  const Value format(parts[1]);
  const std::string& mask = parts[2];
  const std::string& range = parts[3];

  convert(Value(text), format);
  convert(Value(), format);
  double d = 0;
  if (rt::parse_number(text, d)) convert(Value(d), format);
  if (fuzz::raw_double(text, d)) convert(Value(d), format);
  DateTime t;
  if (rt::parse_datetime(text, t)) convert(Value::datetime(t), format);

  for (rt::MaskType type : {rt::MaskType::String, rt::MaskType::Numeric, rt::MaskType::Date, rt::MaskType::Time,
                            rt::MaskType::DateTime})
    type_into(type, mask, range, text);
  return 0;
}
