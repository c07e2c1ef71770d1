// DBMS_LOB: SUBSTR of a CLOB, the one routine the statements read a long
// text's beginning with. Amount and offset count characters, as Oracle's
// do for a character LOB; a null, zero or negative amount or offset, or an
// offset past the end, gives null.

#include <algorithm>
#include <cmath>

#include "host/runtime/functions.h"
#include "simdb/packages/packages.h"

namespace orvex::simdb {

namespace {

Package make() {
  Package p;
  p.name = "DBMS_LOB";
  Routine substr;
  substr.name = "SUBSTR";
  substr.params = {param("LOB_LOC", ValueType::Text), param("AMOUNT", ValueType::Number, Value(32767)),
                   param("OFFSET", ValueType::Number, Value(1))};
  substr.returns = ValueType::Text;
  substr.function = [](Database&, Args& a) -> Value {
    if (a[0].is_null() || a[1].is_null() || a[2].is_null()) return Value();
    const double amount = std::floor(a[1].as_number());
    const double offset = std::floor(a[2].as_number());
    if (amount < 1 || offset < 1) return Value();
    if (offset > static_cast<double>(rt::char_count(a[0].as_text()))) return Value();
    return rt::Mid(a[0], Value(offset), Value(std::min(amount, 32767.0)));
  };
  p.routines = {substr};
  return p;
}

const PackageRegistrar kRegistrar(make);

}  // namespace

}  // namespace orvex::simdb
