#include "host/app/f_com_replace.h"

#include <string>

namespace orvex::app {

Value f_com_replace(const Value& text, const Value& find, const Value& with) {
  if (text.is_null()) return Value();
  const std::string t = text.to_string();
  const std::string f = find.is_null() ? std::string() : find.to_string();
  if (f.empty()) return Value(t);
  const std::string w = with.is_null() ? std::string() : with.to_string();
  std::string out;
  std::size_t from = 0;
  for (std::size_t at = t.find(f); at != std::string::npos; at = t.find(f, from)) {
    out.append(t, from, at - from).append(w);
    from = at + f.size();
  }
  out.append(t, from, std::string::npos);
  return Value(out);
}

}  // namespace orvex::app
