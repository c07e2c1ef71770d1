/*
 * Implements in C++ the functions that let SQLite answer as Oracle does, and registers them on a
 * connection. A scalar call runs from SQLite through guarded into a body that screens nulls,
 * converts its arguments, computes, and hands back through a result helper; raise leaves the body
 * as an exception that guarded turns into the statement's error. Dates travel as REAL days,
 * intervals as INTEGER microseconds. The aggregates are registered without guarded and keep heap
 * state behind SQLite's aggregate context from step to final. Session lookups and TO_DATE use the
 * Database that registration passes as user data.
 */
#include "simdb/front/sql_functions.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "simdb/database.h"
#include "simdb/ora_error.h"
#include "simdb/front/oracle_format.h"

namespace orvex::simdb {

namespace {

// --- argument and result helpers ---------------------------------------

bool null_arg(sqlite3_value* v) {
  // Oracle treats the empty string as null, so zero-length text counts as null here too; the
  // number 0 does not.
  const int t = sqlite3_value_type(v);
  return t == SQLITE_NULL || (t == SQLITE_TEXT && sqlite3_value_bytes(v) == 0);
}

// For functions where one null argument makes the whole result null. Functions that give nulls a
// meaning of their own, such as f_cat, f_replace and f_nvl, test their arguments one by one
// instead.
bool any_null(int n, sqlite3_value** v) {
  for (int i = 0; i < n; ++i)
    if (null_arg(v[i])) return true;
  return false;
}

bool numeric(sqlite3_value* v) {
  const int t = sqlite3_value_type(v);
  return t == SQLITE_INTEGER || t == SQLITE_FLOAT;
}

// The text is fetched before its length is asked for, because sqlite3_value_text may convert the
// value and sqlite3_value_bytes then counts the converted bytes. The explicit length also keeps
// any zero bytes inside the text.
std::string text_of(sqlite3_value* v) {
  if (numeric(v)) return oracle::number_text(sqlite3_value_double(v));
  const unsigned char* p = sqlite3_value_text(v);
  return p ? std::string(reinterpret_cast<const char*>(p), static_cast<std::size_t>(sqlite3_value_bytes(v))) : "";
}

// Text is converted by Oracle's rules through text_to_number, not by SQLite's cast, which would
// quietly read a leading number and ignore the rest.
double number_of(sqlite3_value* v) {
  if (numeric(v)) return sqlite3_value_double(v);
  return oracle::text_to_number(text_of(v));
}

// The whole part of a number argument, kept within what a count can be.
long long integer_of(sqlite3_value* v) {
  // Truncation goes toward zero: 2.9 gives 2 and -2.9 gives -2.
  const double d = std::trunc(number_of(v));
  if (std::isnan(d)) return 0;
  // The bounds stay well under the 64-bit limit of about 9.22e18, so the cast is defined and
  // callers such as f_instr and f_substr can still add a length or subtract 1 without overflow.
  return d > 4e18 ? 4000000000000000000LL : d < -4e18 ? -4000000000000000000LL : static_cast<long long>(d);
}

// Oracle's longest text value (VARCHAR2 with extended sizes).
constexpr long long kMaxText = 32767;

// A number is a day count; anything else is read as text in the default date format. The last
// argument is a fixed date, where f_to_date passes the statement's time, so that the functions
// built on this give the same answer for the same input, as their deterministic flag in kDefs
// promises.
DateTime date_of(sqlite3_value* v) {
  if (numeric(v)) return oracle::date_from_days(sqlite3_value_double(v));
  return oracle::to_date(text_of(v), oracle::kDateFormat, DateTime::from_days(0));
}

// Empty text leaves as null, the counterpart of null_arg on the way in. SQLITE_TRANSIENT makes
// SQLite copy the bytes, which is needed because callers pass local strings that are gone once
// they return.
void result_text(sqlite3_context* c, const std::string& s) {
  if (s.empty()) sqlite3_result_null(c);
  else sqlite3_result_text(c, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
}

void result_number(sqlite3_context* c, double d) {
  // SQLite turns a NaN result into NULL, so without this check a failed computation would look
  // like a missing value.
  if (std::isnan(d) || std::isinf(d)) raise(1426, "numeric overflow");
  sqlite3_result_double(c, d);
}

// Date results pass through checked_date before they become a day count, so a new date function
// should return through here rather than call sqlite3_result_double itself.
void result_date(sqlite3_context* c, DateTime d) { sqlite3_result_double(c, oracle::checked_date(d).days()); }

// A whole number of microseconds rounded down to the second (a DATE's value).
std::int64_t to_second(std::int64_t us) {
  const std::int64_t s = DateTime::kMicrosPerSecond;
  // The double remainder makes the rounding go down for negative values as well. For us = -1 the
  // inner remainder is -1, adding a second and reducing again gives 999999, and the result is
  // -1000000; a plain us - us % s would give 0.
  return us - ((us % s) + s) % s;
}

// Oracle's DATE holds whole seconds: what the DATE functions return.
void result_whole_date(sqlite3_context* c, DateTime d) { result_date(c, DateTime::from_micros(to_second(d.micros()))); }

// An INTERVAL DAY TO SECOND argument: whole microseconds, within the
// interval's range (a sum of two intervals can pass it).
std::int64_t interval_arg(sqlite3_value* v) {
  const bool whole = sqlite3_value_type(v) == SQLITE_INTEGER;
  const double d = whole ? static_cast<double>(sqlite3_value_int64(v)) : number_of(v);
  // Written as a negated "less than" so that a NaN, which fails every comparison, is refused as
  // well.
  if (!(std::fabs(d) < oracle::kMaxIntervalMicros)) raise(1873, "the leading precision of the interval is too small");
  // An INTEGER argument is returned as it came; the double above serves only the range check,
  // since a double cannot hold every 64-bit integer. Other input is rounded to the nearest
  // microsecond.
  return whole ? sqlite3_value_int64(v) : static_cast<std::int64_t>(std::llround(d));
}

// Valid only in functions registered with the Database pointer as user data, as
// register_oracle_functions does for all of its own.
Database* owner(sqlite3_context* c) { return static_cast<Database*>(sqlite3_user_data(c)); }

// Runs a function body, turning OraError into the statement's error.
template <void (*F)(sqlite3_context*, int, sqlite3_value**)>
void guarded(sqlite3_context* c, int n, sqlite3_value** v) {
  // SQLite calls this from C code, which an exception must not cross. Taking F as a template
  // argument gives each body a plain function pointer of its own, the form SQLite's registration
  // call accepts.
  try {
    F(c, n, v);
  } catch (const OraError& e) {
    // This handler has to come first: an OraError already carries the text the statement should
    // fail with, while the handler below wraps any other exception as error 600.
    sqlite3_result_error(c, e.what(), -1);
  } catch (const std::exception& e) {
    sqlite3_result_error(c, ora_text(600, std::string("internal error: ") + e.what()).c_str(), -1);
  }
}

// --- UTF-8 --------------------------------------------------------------

// Byte offsets of each character, plus the end.
std::vector<std::size_t> char_offsets(const std::string& s) {
  // UTF-8 continuation bytes have the form 10xxxxxx, so each other byte starts a character. "aé"
  // is the bytes 61 C3 A9 and gives 0, 1 and the end, 3.
  std::vector<std::size_t> out;
  for (std::size_t i = 0; i < s.size(); ++i)
    if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) out.push_back(i);
  out.push_back(s.size());
  return out;
}

// One less than the number of offsets, because the last one marks the end and not a character.
std::size_t char_len(const std::string& s) { return char_offsets(s).size() - 1; }

// One string per character, so that callers can index, compare and search by character where the
// bytes differ in length.
std::vector<std::string> chars_of(const std::string& s) {
  const auto off = char_offsets(s);
  std::vector<std::string> out;
  for (std::size_t i = 0; i + 1 < off.size(); ++i) out.push_back(s.substr(off[i], off[i + 1] - off[i]));
  return out;
}

// The cast to unsigned char is required: toupper is undefined for the negative values a plain char
// may have for bytes above 127.
std::string upper_ascii(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// --- the rewriter's helpers ---------------------------------------------

void f_div(sqlite3_context* c, int, sqlite3_value** v) {
  // Nulls are tested before the divisor, so a null divided by zero is null and not an error.
  if (null_arg(v[0]) || null_arg(v[1])) return sqlite3_result_null(c);
  const double b = number_of(v[1]);
  if (b == 0) raise(1476, "divisor is equal to zero");
  result_number(c, number_of(v[0]) / b);
}

// Oracle's || skips nulls where SQLite's own would make the whole result null: 'a' || NULL || 'b'
// is 'ab'. When all the operands are null, `out` stays empty and result_text returns null.
void f_cat(sqlite3_context* c, int n, sqlite3_value** v) {
  std::string out;
  for (int i = 0; i < n; ++i)
    if (!null_arg(v[i])) out += text_of(v[i]);
  result_text(c, out);
}

// Oracle's LIKE: case-sensitive, `%` and `_` over characters, an optional
// escape character. The pattern is split into its parts once per statement
// (SQLite keeps it beside a constant argument, such as a bound value), so a
// long pattern costs its length once, not once per row.
struct LikePattern {
  // A run of characters to match as they are, one character of any kind
  // (`_`), any number of characters (`%`).
  enum Kind { Text, One, Any };
  // A part refers to its run by offset and not by pointer, so it depends only on the pattern's own
  // `text` staying unchanged.
  struct Part {
    Kind kind;
    std::size_t at = 0, len = 0;  // a run's bytes in `text`
  };
  // The escape character is kept beside the text because f_like compares it before it reuses a
  // cached pattern.
  std::string text, esc;
  std::vector<Part> parts;

  LikePattern(std::string pattern, std::string escape) : text(std::move(pattern)), esc(std::move(escape)) {
    // Extends the previous run only when the new bytes follow it directly in `text`. With escape
    // '!', the pattern 'a!%b' gives the run 'a' and then the run '%b': the skipped '!' leaves a
    // gap after 'a', while 'b' directly follows '%'.
    const auto literal = [&](std::size_t at, std::size_t len) {
      if (!parts.empty() && parts.back().kind == Text && parts.back().at + parts.back().len == at)
        parts.back().len += len;
      else
        parts.push_back({Text, at, len});
    };
    for (std::size_t i = 0; i < text.size();) {
      const std::size_t len = char_size(text, i);
      const std::string_view ch(text.data() + i, len);
      // The escape is tested before the wildcards, so a pattern may use % or _ itself as its
      // escape character.
      if (!esc.empty() && ch == esc) {
        const std::size_t next = i + len;
        const std::string_view after =
            next < text.size() ? std::string_view(text.data() + next, char_size(text, next)) : std::string_view();
        // An escape at the very end leaves `after` empty, which matches none of the three and so
        // raises the same error as an escape before an ordinary character.
        if (after != "%" && after != "_" && after != esc)
          raise(1424, "missing or illegal character following the escape character");
        // The escaped character is stored as plain text, and the loop jumps past it so that it is
        // not read again as a wildcard or as another escape.
        literal(next, after.size());
        i = next + after.size();
        continue;
      }
      if (ch == "%") parts.push_back({Any});
      else if (ch == "_") parts.push_back({One});
      else literal(i, len);
      i += len;
    }
  }

  // The bytes of the character that starts at `i`.
  static std::size_t char_size(std::string_view s, std::size_t i) {
    // Steps over continuation bytes but never past the end, and returns at least 1, so the loops
    // that advance by it always move forward.
    std::size_t n = 1;
    while (i + n < s.size() && (static_cast<unsigned char>(s[i + n]) & 0xC0) == 0x80) ++n;
    return n;
  }

  // The classic wildcard match: what lies between two `%` has a fixed
  // length in characters, so the leftmost place it matches after each `%`
  // is the one to keep, and a mismatch moves that place on by a character.
  bool matches(std::string_view s) const {
    // si and pi are the places in the text and in the parts; star is the last `%` seen and mark is
    // where the text after it is being tried. For 'abcab' against '%ab', the run matches at 0 but
    // leaves text over, so mark moves to 1, 2 and 3, where the run matches up to the end.
    std::size_t si = 0, pi = 0, star = std::string::npos, mark = 0;
    // The second condition lets trailing `%` parts be consumed after the text has run out, so 'ab'
    // matches 'ab%'.
    while (si < s.size() || (pi < parts.size() && parts[pi].kind == Any)) {
      if (pi < parts.size() && parts[pi].kind == Any) {
        star = pi++;
        mark = si;
        continue;
      }
      if (pi < parts.size() && si < s.size()) {
        const Part& p = parts[pi];
        if (p.kind == One) {
          si += char_size(s, si);
          ++pi;
          continue;
        }
        // Near the end of the text compare sees fewer than p.len bytes, which counts as a mismatch
        // and not as a read past the end.
        if (s.compare(si, p.len, text, p.at, p.len) == 0) {
          si += p.len;
          ++pi;
          continue;
        }
      }
      // With no `%` behind there is nothing to retry; with mark at the end, no later start is
      // left.
      if (star == std::string::npos || mark >= s.size()) return false;
      mark += char_size(s, mark);
      si = mark;
      pi = star + 1;
    }
    // Parts left over here, a run or a `_`, found no text to match.
    return pi == parts.size();
  }
};

void f_like(sqlite3_context* c, int n, sqlite3_value** v) {
  // A null value, pattern or escape makes the result null, which a WHERE clause treats as not
  // true.
  if (any_null(n, v)) return sqlite3_result_null(c);
  std::string esc;
  if (n == 3) {
    esc = text_of(v[2]);
    // The length is counted in characters, so a multi-byte character is allowed as the escape.
    if (char_len(esc) != 1) raise(1425, "escape character must be character string of length 1");
  }
  const auto* cached = static_cast<const LikePattern*>(sqlite3_get_auxdata(c, 1));
  // The slot belongs to the pattern argument alone. The escape can change from row to row beside a
  // constant pattern, so it is compared before the cached parts are used.
  if (cached != nullptr && cached->esc == esc) return sqlite3_result_int(c, cached->matches(text_of(v[0])) ? 1 : 0);
  auto* fresh = new LikePattern(text_of(v[1]), esc);
  // The match is made before the pattern is handed over, because `fresh` may already be deleted
  // when sqlite3_set_auxdata returns.
  const bool matched = fresh->matches(text_of(v[0]));
  // SQLite owns the pattern from here (it drops it at once when the
  // argument is not constant).
  sqlite3_set_auxdata(c, 1, fresh, [](void* p) { delete static_cast<LikePattern*>(p); });
  sqlite3_result_int(c, matched ? 1 : 0);
}

// Turns a row limit into a whole count, v[1] saying whether the comparison was strict. "< 5" gives
// ceil(5) - 1 = 4 and "< 5.5" gives 5, while "<= 5.5" gives floor(5.5) = 5.
void f_topn(sqlite3_context* c, int, sqlite3_value** v) {
  // A comparison with null is true for no row, so the limit is 0. Returning null would not say
  // that.
  if (null_arg(v[0])) return sqlite3_result_int64(c, 0);
  const double e = number_of(v[0]);
  const double n = sqlite3_value_int(v[1]) ? std::ceil(e) - 1 : std::floor(e);
  // Negative limits become 0, since SQLite reads a negative LIMIT as no limit at all. The upper
  // bound keeps the cast within 64 bits.
  sqlite3_result_int64(c, n < 0 ? 0 : n > 9e18 ? static_cast<sqlite3_int64>(9e18) : static_cast<sqlite3_int64>(n));
}

void f_date_text(sqlite3_context* c, int, sqlite3_value** v) {
  if (null_arg(v[0])) return sqlite3_result_null(c);
  result_text(c, oracle::date_to_char(date_of(v[0]), oracle::kDateFormat));
}

// Dates need a function apart from TO_CHAR: they arrive as plain REAL values, which f_to_char
// cannot tell from numbers.
void f_to_char_date(sqlite3_context* c, int n, sqlite3_value** v) {
  if (any_null(n, v)) return sqlite3_result_null(c);
  result_text(c, oracle::date_to_char(date_of(v[0]), n > 1 ? text_of(v[1]) : std::string(oracle::kDateFormat)));
}

void f_to_char(sqlite3_context* c, int n, sqlite3_value** v) {
  if (any_null(n, v)) return sqlite3_result_null(c);
  // With no format, a number takes Oracle's default text form through text_of, and text comes back
  // unchanged.
  if (n == 1) return result_text(c, text_of(v[0]));
  result_text(c, oracle::number_to_char(number_of(v[0]), text_of(v[1])));
}

void f_trunc_date(sqlite3_context* c, int n, sqlite3_value** v) {
  if (any_null(n, v)) return sqlite3_result_null(c);
  result_date(c, oracle::trunc_date(date_of(v[0]), n > 1 ? text_of(v[1]) : ""));
}

void f_round_date(sqlite3_context* c, int n, sqlite3_value** v) {
  if (any_null(n, v)) return sqlite3_result_null(c);
  result_date(c, oracle::round_date(date_of(v[0]), n > 1 ? text_of(v[1]) : ""));
}

// TRUNC and ROUND of numbers; a text second argument makes them the date forms.
template <bool Round>
void f_round_trunc(sqlite3_context* c, int n, sqlite3_value** v) {
  if (any_null(n, v)) return sqlite3_result_null(c);
  double d = 0;
  // Only text that does not read as a number selects the date form, so a format such as 'MM' leads
  // here while the digits argument '2' given as text still rounds a number.
  if (n == 2 && !numeric(v[1]) && !oracle::parse_number(text_of(v[1]), d)) {
    const DateTime x = date_of(v[0]);
    return result_date(c, Round ? oracle::round_date(x, text_of(v[1])) : oracle::trunc_date(x, text_of(v[1])));
  }
  // Digits may be negative, to round left of the decimal point. The clamp comes before the
  // narrowing to int, and 400 lies beyond the range of a double's decimal exponent in either
  // direction.
  const int digits = n == 2 ? static_cast<int>(std::clamp(integer_of(v[1]), -400LL, 400LL)) : 0;
  const double x = number_of(v[0]);
  result_number(c, Round ? oracle::round_number(x, digits) : oracle::trunc_number(x, digits));
}

void f_cast_date(sqlite3_context* c, int, sqlite3_value** v) {
  if (null_arg(v[0])) return sqlite3_result_null(c);
  DateTime d = date_of(v[0]);
  // The flag in v[1] asks for whole seconds, as for a cast to DATE; without it the microseconds
  // stay.
  if (sqlite3_value_int(v[1])) d = DateTime::from_micros(d.micros() - d.microsecond());
  result_date(c, d);
}

void f_cast_text(sqlite3_context* c, int, sqlite3_value** v) {
  if (null_arg(v[0])) return sqlite3_result_null(c);
  std::string s = text_of(v[0]);
  // A null length means no limit. Otherwise v[1] counts characters, and v[2] asks for padding with
  // blanks up to that length.
  if (!null_arg(v[1])) {
    const auto n = static_cast<std::size_t>(std::max(0LL, integer_of(v[1])));
    const auto off = char_offsets(s);
    const std::size_t len = off.size() - 1;
    if (len > n) {
      // Text that is too long is cut, but a number is refused, because dropping digits would
      // change its value.
      if (numeric(v[0])) raise(25137, "Data value out of range");
      // off[n] is the byte where character n starts, so the cut never splits a multi-byte
      // character.
      s.resize(off[n]);
    } else if (sqlite3_value_int(v[2]) && len < n) {
      // Checked before the append, so an oversized length raises an error before any memory is
      // taken for the blanks.
      if (n > static_cast<std::size_t>(kMaxText)) raise(910, "specified length too long for its datatype");
      s.append(n - len, ' ');
    }
  }
  result_text(c, s);
}

void f_cast_number(sqlite3_context* c, int, sqlite3_value** v) {
  if (null_arg(v[0])) return sqlite3_result_null(c);
  const double d = number_of(v[0]);
  // v[1] is the scale; a null one leaves the number unrounded.
  result_number(c, null_arg(v[1]) ? d : oracle::round_number(d, static_cast<int>(std::clamp(integer_of(v[1]), -400LL, 400LL))));
}

void f_extract(sqlite3_context* c, int, sqlite3_value** v) {
  if (null_arg(v[1])) return sqlite3_result_null(c);
  const std::string f = text_of(v[0]);
  const DateTime d = date_of(v[1]);
  double r = 0;
  if (f == "YEAR") r = d.year();
  else if (f == "MONTH") r = d.month();
  else if (f == "DAY") r = d.day();
  else if (f == "HOUR") r = d.hour();
  else if (f == "MINUTE") r = d.minute();
  else r = d.second() + d.microsecond() / 1e6;
  result_number(c, r);
}

// --- datetime and interval arithmetic ----------------------------------

// ORA$DATE_ADD(date, days, is_timestamp): a DATE, to the nearest second; a
// TIMESTAMP's fraction of a second is dropped first, as Oracle turns it into
// a DATE.
void f_date_add(sqlite3_context* c, int, sqlite3_value** v) {
  if (null_arg(v[0]) || null_arg(v[1])) return sqlite3_result_null(c);
  std::int64_t us = date_of(v[0]).micros();
  if (sqlite3_value_int(v[2])) us = to_second(us);
  // Days become whole microseconds before the addition, so the sum itself is exact integer
  // arithmetic.
  const double delta = std::round(number_of(v[1]) * static_cast<double>(DateTime::kMicrosPerDay));
  // The limit, about 4.6 million days, keeps the cast and the sum within 64 bits; the negated form
  // also catches a NaN.
  if (!(std::fabs(delta) < 4e17)) oracle::year_out_of_range();
  const std::int64_t s = DateTime::kMicrosPerSecond;
  std::int64_t total = us + static_cast<std::int64_t>(delta);
  const std::int64_t rest = ((total % s) + s) % s;
  // Rounds half a second or more upwards. Adding 0.00001 days to a whole second gives a delta of
  // 864000 microseconds; the rest is 864000, twice that passes 1000000, and the result is one
  // second later.
  total = total - rest + (rest * 2 >= s ? s : 0);
  result_date(c, DateTime::from_micros(total));
}

// ORA$DATE_DIFF(a, b): DATE - DATE in days, from the exact values.
void f_date_diff(sqlite3_context* c, int, sqlite3_value** v) {
  if (null_arg(v[0]) || null_arg(v[1])) return sqlite3_result_null(c);
  // Subtracting whole microseconds first avoids the rounding error of subtracting two large day
  // counts. Six hours are 21600000000 / 86400000000 = 0.25 days.
  const std::int64_t us = date_of(v[0]).micros() - date_of(v[1]).micros();
  result_number(c, static_cast<double>(us) / static_cast<double>(DateTime::kMicrosPerDay));
}

// ORA$TS_DIFF(a, b): a difference with a TIMESTAMP in it, an interval.
void f_ts_diff(sqlite3_context* c, int, sqlite3_value** v) {
  if (null_arg(v[0]) || null_arg(v[1])) return sqlite3_result_null(c);
  // Returned as an INTEGER, the form that interval_arg takes over without rounding.
  sqlite3_result_int64(c, date_of(v[0]).micros() - date_of(v[1]).micros());
}

// ORA$DATE_ADD_INTERVAL(datetime, interval, is_timestamp): a TIMESTAMP keeps
// the microseconds, a DATE whole seconds.
void f_date_add_interval(sqlite3_context* c, int, sqlite3_value** v) {
  if (null_arg(v[0]) || null_arg(v[1])) return sqlite3_result_null(c);
  const std::int64_t us = date_of(v[0]).micros() + interval_arg(v[1]);
  // The DATE form rounds down through to_second after adding, unlike f_date_add, which rounds to
  // the nearest second.
  result_date(c, DateTime::from_micros(sqlite3_value_int(v[2]) ? us : to_second(us)));
}

// ORA$INTERVAL_SCALE(interval, factor, divide): interval * n or interval / n.
void f_interval_scale(sqlite3_context* c, int, sqlite3_value** v) {
  if (null_arg(v[0]) || null_arg(v[1])) return sqlite3_result_null(c);
  const double n = number_of(v[1]);
  // Only a division refuses zero; multiplying by zero gives an interval of zero.
  if (sqlite3_value_int(v[2]) && n == 0) raise(1476, "divisor is equal to zero");
  const double us = static_cast<double>(interval_arg(v[0]));
  const double r = std::round(sqlite3_value_int(v[2]) ? us / n : us * n);
  // Tested on the double, before the cast: a result out of range, an infinity or a NaN would make
  // the cast undefined.
  if (!(std::fabs(r) < oracle::kMaxIntervalMicros)) raise(1873, "the leading precision of the interval is too small");
  sqlite3_result_int64(c, static_cast<sqlite3_int64>(r));
}

void f_interval_text(sqlite3_context* c, int, sqlite3_value** v) {
  if (null_arg(v[0])) return sqlite3_result_null(c);
  result_text(c, oracle::interval_text(interval_arg(v[0])));
}

// EXTRACT(DAY | HOUR | MINUTE | SECOND FROM interval): the field, with the
// interval's sign; SECOND with its fraction.
void f_extract_interval(sqlite3_context* c, int, sqlite3_value** v) {
  if (null_arg(v[1])) return sqlite3_result_null(c);
  const std::string f = text_of(v[0]);
  const std::int64_t us = interval_arg(v[1]);
  const std::int64_t sign = us < 0 ? -1 : 1;
  // The fields are taken from the magnitude and the sign is put back on each. For -90061500000
  // microseconds, which is minus 1 day, 1 hour, 1 minute and 1.5 seconds, DAY, HOUR and MINUTE
  // each give -1 and SECOND gives -1.5.
  const std::int64_t a = us < 0 ? -us : us;
  const std::int64_t rest = a % DateTime::kMicrosPerDay;
  if (f == "DAY") return sqlite3_result_int64(c, sign * (a / DateTime::kMicrosPerDay));
  if (f == "HOUR") return sqlite3_result_int64(c, sign * (rest / 3600000000LL));
  // The division counts all the minutes in the part of the day; the remainder by 60 removes those
  // that belong to whole hours.
  if (f == "MINUTE") return sqlite3_result_int64(c, sign * (rest / 60000000LL % 60));
  const std::int64_t micros = rest % 60000000LL;
  result_number(c, static_cast<double>(sign * micros) / 1e6);
}

void f_numtodsinterval(sqlite3_context* c, int n, sqlite3_value** v) {
  if (any_null(n, v)) return sqlite3_result_null(c);
  // The unit name is passed on as text; interval_of_number works out the microseconds.
  sqlite3_result_int64(c, oracle::interval_of_number(number_of(v[0]), text_of(v[1])));
}

void f_to_dsinterval(sqlite3_context* c, int, sqlite3_value** v) {
  if (null_arg(v[0])) return sqlite3_result_null(c);
  sqlite3_result_int64(c, oracle::parse_interval(text_of(v[0])));
}

// --- hierarchical queries -------------------------------------------------

// A row's key in a walk: the values of the PRIOR operands, each as its type
// and its bytes, length-prefixed so that keys are told apart exactly; a path
// is the keys of a row's ancestors and its own, one after another.
std::string walk_key(int n, sqlite3_value** v) {
  // The number 7 becomes the item "d7", stored as "2:d7", and the finished key is "4:2:d7". The
  // inner lengths separate the operands and the outer one lets on_path step from key to key.
  std::string key;
  for (int i = 0; i < n; ++i) {
    std::string item;
    if (null_arg(v[i])) {
      // The leading letter keeps the kinds apart: a null is "n", while the text 'n' is "tn".
      item = "n";
    } else if (numeric(v[i])) {
      char buf[40];
      // Seventeen significant digits are enough to tell any two different doubles apart, so
      // unequal numbers cannot share a key.
      std::snprintf(buf, sizeof buf, "d%.17g", sqlite3_value_double(v[i]));
      item = buf;
    } else {
      item = "t" + text_of(v[i]);
    }
    key += std::to_string(item.size()) + ":" + item;
  }
  return std::to_string(key.size()) + ":" + key;
}

bool on_path(sqlite3_value* path, const std::string& key) {
  // A null path has no ancestors, so nothing can be on it.
  if (null_arg(path)) return false;
  const std::string p = text_of(path);
  std::size_t i = 0;
  // Jumps from key to key by the length prefix instead of searching for the bytes anywhere, since
  // a text operand could itself contain something that looks like a key.
  while (i < p.size()) {
    const std::size_t colon = p.find(':', i);
    if (colon == std::string::npos) break;
    const std::size_t len = std::strtoull(p.c_str() + i, nullptr, 10);
    const std::size_t end = colon + 1 + len;
    // Comparing the sizes first makes sure a whole key is matched and not the beginning of a
    // longer one.
    if (end - i == key.size() && p.compare(i, key.size(), key) == 0) return true;
    i = end;
  }
  return false;
}

// ORA$CB_KEY(path, k1, ...): the path with the row's key added.
void f_cb_key(sqlite3_context* c, int n, sqlite3_value** v) {
  // A null path starts a new one, as for a root. The text only grows at its end, so a child's path
  // begins with its parent's.
  result_text(c, (null_arg(v[0]) ? std::string() : text_of(v[0])) + walk_key(n - 1, v + 1));
}

// ORA$CB_ON_PATH(path, k1, ...): the row's key is one of the path's.
void f_cb_on_path(sqlite3_context* c, int n, sqlite3_value** v) {
  // v[0] is the path and the operands follow it. They must come in the same order as those given
  // to f_cb_key, or equal rows would get different keys.
  sqlite3_result_int(c, on_path(v[0], walk_key(n - 1, v + 1)) ? 1 : 0);
}

// A walk no deeper than this; deeper trees (or a CONNECT BY without PRIOR
// that never stops) are refused rather than filling the memory.
constexpr long long kMaxWalkDepth = 1000;

// ORA$CB_STEP(matches, parent path, parent level, nocycle, k1, ...): 1 when
// the row is the parent's child in the walk. A child whose key is an
// ancestor's closes a loop: ORA-01436, or with NOCYCLE no child.
void f_cb_step(sqlite3_context* c, int n, sqlite3_value** v) {
  // Pairs that fail the CONNECT BY condition leave first, so neither the depth limit nor the loop
  // check can raise an error for a row that is not a child.
  if (!sqlite3_value_int(v[0])) return sqlite3_result_int(c, 0);
  // v[2] is the parent's level, so a child at level 1000 is still allowed and one at level 1001 is
  // refused.
  if (sqlite3_value_int64(v[2]) >= kMaxWalkDepth)
    unsupported("hierarchical query deeper than " + std::to_string(kMaxWalkDepth) + " levels");
  // Without PRIOR operands there is no key to compare, and an empty key would match the parent's
  // at once. Such walks are stopped only by their condition or by the depth limit.
  if (n > 4 && on_path(v[1], walk_key(n - 4, v + 4))) {
    if (!sqlite3_value_int(v[3])) raise(1436, "CONNECT BY loop in user data");
    return sqlite3_result_int(c, 0);
  }
  sqlite3_result_int(c, 1);
}

// ORA$CB_PATH(path, value, separator): SYS_CONNECT_BY_PATH one level down.
void f_cb_path(sqlite3_context* c, int, sqlite3_value** v) {
  const std::string sep = null_arg(v[2]) ? "" : text_of(v[2]);
  const std::string value = null_arg(v[1]) ? "" : text_of(v[1]);
  // The separator inside a value would make the path ambiguous, so it is an error; a null
  // separator skips the test, because find reports an empty string as found everywhere.
  if (!sep.empty() && value.find(sep) != std::string::npos)
    raise(30004, "when using SYS_CONNECT_BY_PATH function, cannot have seperator as part of column value");
  // The separator goes before each value, the root's included: a null path and 'A' give '/A', and
  // then 'B' gives '/A/B'.
  std::string out = (null_arg(v[0]) ? std::string() : text_of(v[0])) + sep + value;
  // The limit is counted in bytes, not characters.
  if (out.size() > 4000) raise(1489, "result of string concatenation is too long");
  result_text(c, out);
}

void f_trim(sqlite3_context* c, int, sqlite3_value** v) {
  if (null_arg(v[1]) || null_arg(v[2])) return sqlite3_result_null(c);
  const std::string mode = text_of(v[0]);
  const std::string ch = text_of(v[1]);
  // Oracle's TRIM takes a single character, unlike LTRIM and RTRIM, which take a set of them.
  if (char_len(ch) != 1) raise(30001, "trim set should have only one character");
  std::string s = text_of(v[2]);
  // The two loops are guarded by the opposite mode, so BOTH runs each of them.
  if (mode != "TRAILING")
    while (s.compare(0, ch.size(), ch) == 0 && !s.empty()) s.erase(0, ch.size());
  if (mode != "LEADING")
    while (s.size() >= ch.size() && s.compare(s.size() - ch.size(), ch.size(), ch) == 0) s.resize(s.size() - ch.size());
  result_text(c, s);
}

// ORA$ONE: the value of a scalar subquery's only row; a second row is
// Oracle's ORA-01427.
struct OneState {
  // A copy this state owns from one_step until one_final frees it.
  sqlite3_value* value;
  bool seen;
};

void one_step(sqlite3_context* c, int, sqlite3_value** v) {
  // SQLite returns zeroed memory on the first call for a group and the same memory afterwards, so
  // `seen` starts false and `value` null without a constructor.
  auto* st = static_cast<OneState*>(sqlite3_aggregate_context(c, sizeof(OneState)));
  if (!st) return sqlite3_result_error_nomem(c);
  if (st->seen) {
    sqlite3_result_error(c, ora_text(1427, "single-row subquery returns more than one row").c_str(), -1);
    return;
  }
  st->seen = true;
  // The argument is valid only during this call, so the value has to be copied to last until
  // one_final.
  st->value = sqlite3_value_dup(v[0]);
}

void one_final(sqlite3_context* c) {
  // Asking for 0 bytes returns null if no row was ever stepped, so a subquery without rows gives
  // null.
  auto* st = static_cast<OneState*>(sqlite3_aggregate_context(c, 0));
  if (!st || !st->value) return sqlite3_result_null(c);
  sqlite3_result_value(c, st->value);
  sqlite3_value_free(st->value);
  st->value = nullptr;
}

// ORA$LISTAGG(value, separator, distinct, key1, dir1, ...): the values in
// key order joined; dir 0 ascending nulls last, 1 ascending nulls first,
// 2 descending, 3 descending nulls last.
struct ListItem {
  // The row's text, already converted; list_inverse finds the row again by it.
  std::string value;
  // Copies owned by the item, one for each sort key in the order of ListState's dirs. There is no
  // destructor to free them, so whatever removes an item must free its keys first.
  std::vector<sqlite3_value*> keys;
};

// Holds pointers and not the containers themselves, because SQLite provides the memory as zero
// bytes and runs no constructor or destructor on it. A null `items` means that nothing has been
// set up or that list_free has already run.
struct ListState {
  std::vector<ListItem>* items;
  std::string* separator;
  std::vector<int>* dirs;
  bool distinct;
};

void list_free(ListState* st) {
  // The test on `items`, together with the reset at the end, makes a second call do nothing.
  if (!st || !st->items) return;
  for (ListItem& it : *st->items)
    for (sqlite3_value* k : it.keys) sqlite3_value_free(k);
  delete st->items;
  delete st->separator;
  delete st->dirs;
  st->items = nullptr;
}

void list_step(sqlite3_context* c, int n, sqlite3_value** v) {
  auto* st = static_cast<ListState*>(sqlite3_aggregate_context(c, sizeof(ListState)));
  if (!st) return sqlite3_result_error_nomem(c);
  // Set up on the first row, even one whose value is null. The separator, the distinct flag and
  // the directions are read only here, so they are taken to be the same on each row of the group.
  if (!st->items) {
    st->items = new std::vector<ListItem>();
    st->separator = new std::string(null_arg(v[1]) ? "" : text_of(v[1]));
    st->dirs = new std::vector<int>();
    // Keys sit at 3, 5, 7 and so on, each followed by its direction, so the directions start at 4.
    for (int i = 4; i < n; i += 2) st->dirs->push_back(sqlite3_value_int(v[i]));
    st->distinct = sqlite3_value_int(v[2]) != 0;
  }
  // Null values take no part in the list and add no separator; list_inverse passes over them in
  // the same way.
  if (null_arg(v[0])) return;
  ListItem item;
  item.value = text_of(v[0]);
  for (int i = 3; i < n; i += 2) item.keys.push_back(sqlite3_value_dup(v[i]));
  st->items->push_back(std::move(item));
}

void list_inverse(sqlite3_context* c, int, sqlite3_value** v) {
  auto* st = static_cast<ListState*>(sqlite3_aggregate_context(c, sizeof(ListState)));
  if (!st || !st->items || null_arg(v[0])) return;
  const std::string value = text_of(v[0]);
  auto& items = *st->items;
  // Rows leave a window frame oldest first, and the items are kept in the order they came, so the
  // first item with an equal value is the one that is leaving.
  for (auto it = items.begin(); it != items.end(); ++it)
    if (it->value == value) {
      // The keys must be freed before the erase, which only drops the pointers.
      for (sqlite3_value* k : it->keys) sqlite3_value_free(k);
      items.erase(it);
      return;
    }
}

// Orders numbers by value, text by its bytes and any number before any text. Nulls have no place
// of their own here, so callers sort them out beforehand.
int compare_values(sqlite3_value* a, sqlite3_value* b) {
  const bool an = numeric(a), bn = numeric(b);
  if (an && bn) {
    const double x = sqlite3_value_double(a), y = sqlite3_value_double(b);
    return x < y ? -1 : x > y ? 1 : 0;
  }
  if (an != bn) return an ? -1 : 1;
  return text_of(a).compare(text_of(b));
}

// Serves both the end of a group and each row of a window. Only the final call may free the state,
// because a frame that moves on goes on adding and removing items after a current value has been
// read.
void list_value(sqlite3_context* c, bool final) {
  auto* st = static_cast<ListState*>(sqlite3_aggregate_context(c, 0));
  if (!st || !st->items) return sqlite3_result_null(c);
  // Sorts pointers and leaves the items where they are: list_inverse relies on their order of
  // arrival.
  std::vector<const ListItem*> order;
  for (const ListItem& it : *st->items) order.push_back(&it);
  const std::vector<int>& dirs = *st->dirs;
  // The stable sort keeps rows with equal keys in the order they arrived.
  std::stable_sort(order.begin(), order.end(), [&](const ListItem* x, const ListItem* y) {
    for (std::size_t k = 0; k < dirs.size(); ++k) {
      const bool xn = null_arg(x->keys[k]), yn = null_arg(y->keys[k]);
      const int dir = dirs[k];
      const bool desc = dir >= 2;
      const bool nulls_first = dir == 1 || dir == 2;
      if (xn || yn) {
        // Two nulls are equal on this key, so the next key decides.
        if (xn && yn) continue;
        // If only x is null, it comes first exactly when nulls do; if only y is null, the answer
        // is the reverse.
        return nulls_first ? xn : yn;
      }
      const int cmp = compare_values(x->keys[k], y->keys[k]);
      // Both directions use a strict comparison, as std::stable_sort requires; equal values fall
      // through to the next key.
      if (cmp != 0) return desc ? cmp > 0 : cmp < 0;
    }
    return false;
  });
  std::string out;
  std::vector<std::string> seen;
  bool first = true;
  for (const ListItem* it : order) {
    if (st->distinct) {
      // Duplicates are dropped after sorting, so a repeated value keeps its first place in key
      // order.
      if (std::find(seen.begin(), seen.end(), it->value) != seen.end()) continue;
      seen.push_back(it->value);
    }
    if (!first) out += *st->separator;
    out += it->value;
    first = false;
  }
  // Freed before the length test, so that the error path releases the state too. `out` is a
  // separate string by now, but the pointers in `order` must not be used after this.
  if (final) list_free(st);
  if (out.size() > 4000) {
    sqlite3_result_error(c, ora_text(1489, "result of string concatenation is too long").c_str(), -1);
    return;
  }
  result_text(c, out);
}

void list_final(sqlite3_context* c) { list_value(c, true); }
void list_current(sqlite3_context* c) { list_value(c, false); }

// ORA$COUNT_DISTINCT: COUNT(DISTINCT x) over a window.
struct DistinctState {
  // Keeps a copy of each value that is not null, duplicates included: when one of two equal rows
  // leaves the frame, the other must still count.
  std::vector<sqlite3_value*>* values;
};

void distinct_step(sqlite3_context* c, int, sqlite3_value** v) {
  auto* st = static_cast<DistinctState*>(sqlite3_aggregate_context(c, sizeof(DistinctState)));
  if (!st) return sqlite3_result_error_nomem(c);
  if (!st->values) st->values = new std::vector<sqlite3_value*>();
  // Nulls are not stored, as COUNT(DISTINCT x) ignores them.
  if (!null_arg(v[0])) st->values->push_back(sqlite3_value_dup(v[0]));
}

void distinct_inverse(sqlite3_context* c, int, sqlite3_value** v) {
  auto* st = static_cast<DistinctState*>(sqlite3_aggregate_context(c, sizeof(DistinctState)));
  if (!st || !st->values || null_arg(v[0])) return;
  // Equal values are interchangeable for a count, so it does not matter which one is removed.
  for (auto it = st->values->begin(); it != st->values->end(); ++it)
    if (compare_values(*it, v[0]) == 0) {
      sqlite3_value_free(*it);
      st->values->erase(it);
      return;
    }
}

void distinct_value(sqlite3_context* c, bool final) {
  auto* st = static_cast<DistinctState*>(sqlite3_aggregate_context(c, 0));
  // No row at all counts as 0, not null.
  if (!st || !st->values) return sqlite3_result_int(c, 0);
  std::vector<sqlite3_value*> sorted = *st->values;
  std::sort(sorted.begin(), sorted.end(), [](sqlite3_value* a, sqlite3_value* b) { return compare_values(a, b) < 0; });
  int count = 0;
  // After sorting, equal values are neighbours, so counting the places where the value changes
  // counts the distinct ones: 3, 1, 3 sorts to 1, 3, 3 and gives 2.
  for (std::size_t i = 0; i < sorted.size(); ++i)
    if (i == 0 || compare_values(sorted[i - 1], sorted[i]) != 0) ++count;
  // `sorted` holds the same pointers as `values`, so each value is freed once, through `values`,
  // and only after the counting.
  if (final) {
    for (sqlite3_value* x : *st->values) sqlite3_value_free(x);
    delete st->values;
    st->values = nullptr;
  }
  sqlite3_result_int(c, count);
}

void distinct_final(sqlite3_context* c) { distinct_value(c, true); }
void distinct_current(sqlite3_context* c) { distinct_value(c, false); }

// --- Oracle's functions -------------------------------------------------

void f_nvl(sqlite3_context* c, int, sqlite3_value** v) {
  sqlite3_value* r = null_arg(v[0]) ? v[1] : v[0];
  // The second test turns an empty string chosen as the result into a real null; any other value
  // is passed on with its own type.
  if (null_arg(r)) return sqlite3_result_null(c);
  sqlite3_result_value(c, r);
}

// The first argument decides how all are compared: if it is a number the others are converted to
// numbers, otherwise all are compared as text, byte by byte. As text '10' is below '9', while the
// numbers compare the other way.
template <bool Greatest>
void f_extreme(sqlite3_context* c, int n, sqlite3_value** v) {
  if (any_null(n, v)) return sqlite3_result_null(c);
  if (numeric(v[0])) {
    double best = number_of(v[0]);
    for (int i = 1; i < n; ++i) {
      const double x = number_of(v[i]);
      if (Greatest ? x > best : x < best) best = x;
    }
    return result_number(c, best);
  }
  std::string best = text_of(v[0]);
  for (int i = 1; i < n; ++i) {
    const std::string x = text_of(v[i]);
    if (Greatest ? x > best : x < best) best = x;
  }
  result_text(c, best);
}

void f_to_date(sqlite3_context* c, int n, sqlite3_value** v) {
  if (any_null(n, v)) return sqlite3_result_null(c);
  // A number with no format is taken as a date already in its day count. With a format it is read
  // as text, so TO_DATE(20240131, 'YYYYMMDD') works on the digits.
  if (numeric(v[0]) && n == 1) return result_date(c, oracle::date_from_days(sqlite3_value_double(v[0])));
  // The statement's time is passed as the reference date, which is why these functions are not
  // registered as deterministic. A third argument is only checked for null.
  DateTime d = oracle::to_date(text_of(v[0]), n > 1 ? text_of(v[1]) : std::string(oracle::kDateFormat),
                               owner(c)->statement_now());
  result_date(c, d);
}

void f_to_number(sqlite3_context* c, int n, sqlite3_value** v) {
  if (any_null(n, v)) return sqlite3_result_null(c);
  // A value that is already a number ignores the format.
  if (numeric(v[0])) return result_number(c, sqlite3_value_double(v[0]));
  result_number(c, n > 1 ? oracle::to_number(text_of(v[0]), text_of(v[1])) : oracle::text_to_number(text_of(v[0])));
}

void f_add_months(sqlite3_context* c, int n, sqlite3_value** v) {
  if (any_null(n, v)) return sqlite3_result_null(c);
  // The result is cut to whole seconds, so a TIMESTAMP argument loses its fraction.
  result_whole_date(c, oracle::add_months(date_of(v[0]), number_of(v[1])));
}

void f_months_between(sqlite3_context* c, int n, sqlite3_value** v) {
  if (any_null(n, v)) return sqlite3_result_null(c);
  result_number(c, oracle::months_between(date_of(v[0]), date_of(v[1])));
}

void f_last_day(sqlite3_context* c, int n, sqlite3_value** v) {
  if (any_null(n, v)) return sqlite3_result_null(c);
  result_whole_date(c, oracle::last_day(date_of(v[0])));
}

void f_next_day(sqlite3_context* c, int n, sqlite3_value** v) {
  if (any_null(n, v)) return sqlite3_result_null(c);
  result_whole_date(c, oracle::next_day(date_of(v[0]), text_of(v[1])));
}

void f_instr(sqlite3_context* c, int n, sqlite3_value** v) {
  if (any_null(n, v)) return sqlite3_result_null(c);
  const std::vector<std::string> s = chars_of(text_of(v[0]));
  const std::vector<std::string> sub = chars_of(text_of(v[1]));
  const long long pos = n > 2 ? integer_of(v[2]) : 1;
  const long long occ = n > 3 ? integer_of(v[3]) : 1;
  if (occ < 1) raise(1428, "argument '" + std::to_string(occ) + "' is out of range");
  // Positions start at 1, so a start of 0 finds nothing.
  if (pos == 0) return sqlite3_result_int(c, 0);
  const long long len = static_cast<long long>(s.size()), sl = static_cast<long long>(sub.size());
  auto at = [&](long long i) {
    // The bounds test comes first, so a start near or beyond either end is a mismatch and not an
    // access out of range.
    if (i < 0 || i + sl > len) return false;
    for (long long k = 0; k < sl; ++k)
      if (s[static_cast<std::size_t>(i + k)] != sub[static_cast<std::size_t>(k)]) return false;
    return true;
  };
  long long found = 0;
  if (pos > 0) {
    // i moves on by one character after a hit too, so overlapping matches count. INSTR('banana',
    // 'an', 1, 2) hits at i = 1 and i = 3 and returns 4.
    for (long long i = pos - 1; i + sl <= len; ++i)
      if (at(i) && ++found == occ) return sqlite3_result_int64(c, i + 1);
  } else {
    // A negative start counts from the end and searches backwards: for INSTR('banana', 'an', -1) i
    // starts at 6 - 1 = 5, finds 'an' at 3 and returns 4.
    for (long long i = len + pos; i >= 0; --i)
      if (at(i) && ++found == occ) return sqlite3_result_int64(c, i + 1);
  }
  sqlite3_result_int(c, 0);
}

void f_substr(sqlite3_context* c, int n, sqlite3_value** v) {
  if (any_null(n, v)) return sqlite3_result_null(c);
  const std::string s = text_of(v[0]);
  const auto off = char_offsets(s);
  const long long len = static_cast<long long>(off.size()) - 1;
  long long pos = integer_of(v[1]);
  if (pos == 0) pos = 1;
  // Converts a position counted from the end to one from the start. SUBSTR('abcdef', -3, 2) gives
  // 6 - 3 + 1 = 4, and two characters from there are 'de'.
  if (pos < 0) pos = len + pos + 1;
  if (pos < 1 || pos > len) return sqlite3_result_null(c);
  long long count = len - pos + 1;
  if (n > 2) {
    const long long want = integer_of(v[2]);
    if (want < 1) return sqlite3_result_null(c);
    // Taking the smaller count keeps pos - 1 + count within len, the last index of `off`.
    count = std::min(count, want);
  }
  const std::size_t b = off[static_cast<std::size_t>(pos - 1)];
  const std::size_t e = off[static_cast<std::size_t>(pos - 1 + count)];
  result_text(c, s.substr(b, e - b));
}

template <bool Left>
void f_pad(sqlite3_context* c, int n, sqlite3_value** v) {
  if (any_null(n, v)) return sqlite3_result_null(c);
  const std::vector<std::string> s = chars_of(text_of(v[0]));
  // The length is cut to the longest text value, so a huge request cannot fill the memory.
  const long long want = std::min(integer_of(v[1]), kMaxText);
  if (want < 1) return sqlite3_result_null(c);
  const std::vector<std::string> pad = n > 2 ? chars_of(text_of(v[2])) : std::vector<std::string>{" "};
  const auto w = static_cast<std::size_t>(want);
  std::string out;
  // Text that is already long enough is cut to its first w characters, for LPAD as well as RPAD.
  if (s.size() >= w) {
    for (std::size_t i = 0; i < w; ++i) out += s[i];
    return result_text(c, out);
  }
  std::string fill;
  // The pad text repeats from its beginning and may stop in the middle: LPAD('7', 4, 'ab') takes
  // 'a', 'b', 'a' and gives 'aba7'.
  for (std::size_t i = 0; i < w - s.size(); ++i) fill += pad[i % pad.size()];
  std::string body;
  for (const std::string& ch : s) body += ch;
  result_text(c, Left ? fill + body : body + fill);
}

void f_replace(sqlite3_context* c, int n, sqlite3_value** v) {
  if (null_arg(v[0])) return sqlite3_result_null(c);
  std::string s = text_of(v[0]);
  // Nothing to search for leaves the text unchanged. The early return is also needed by the loop
  // below, where an empty search text would be found again at the same place forever.
  if (null_arg(v[1])) return result_text(c, s);
  const std::string from = text_of(v[1]);
  // A missing or null replacement deletes what is found.
  const std::string to = n > 2 && !null_arg(v[2]) ? text_of(v[2]) : "";
  std::string out;
  std::size_t i = 0;
  // The search goes on after the text just replaced and reads only `s`, so a replacement is never
  // searched again.
  for (std::size_t k; (k = s.find(from, i)) != std::string::npos; i = k + from.size()) out += s.substr(i, k - i) + to;
  out += s.substr(i);
  result_text(c, out);
}

void f_translate(sqlite3_context* c, int n, sqlite3_value** v) {
  if (any_null(n, v)) return sqlite3_result_null(c);
  const std::vector<std::string> s = chars_of(text_of(v[0]));
  const std::vector<std::string> from = chars_of(text_of(v[1]));
  const std::vector<std::string> to = chars_of(text_of(v[2]));
  std::string out;
  for (const std::string& ch : s) {
    // The first occurrence in `from` wins if a character is listed twice.
    auto it = std::find(from.begin(), from.end(), ch);
    if (it == from.end()) out += ch;
    else if (static_cast<std::size_t>(it - from.begin()) < to.size()) out += to[static_cast<std::size_t>(it - from.begin())];
  }
  result_text(c, out);
}

void f_chr(sqlite3_context* c, int, sqlite3_value** v) {
  if (null_arg(v[0])) return sqlite3_result_null(c);
  long long code = integer_of(v[0]);
  if (code < 0 || code > 0xFFFFFFFFLL) raise(1428, "argument '" + std::to_string(code) + "' is out of range");
  // The bytes of the code in the database character set (AL32UTF8).
  std::string out;
  // Takes bytes from the low end and puts each in front: 50089 gives 169 and then 195, the two
  // bytes of 'é'. The loop runs at least once, so code 0 gives one zero byte.
  do {
    out.insert(out.begin(), static_cast<char>(code & 0xFF));
    code >>= 8;
  } while (code > 0);
  sqlite3_result_text(c, out.data(), static_cast<int>(out.size()), SQLITE_TRANSIENT);
}

void f_ascii(sqlite3_context* c, int, sqlite3_value** v) {
  if (null_arg(v[0])) return sqlite3_result_null(c);
  const std::vector<std::string> s = chars_of(text_of(v[0]));
  long long code = 0;
  // Reads the bytes of the first character as one number, high byte first, the reverse of f_chr:
  // 'é' is 195 * 256 + 169 = 50089.
  for (char ch : s[0]) code = code * 256 + static_cast<unsigned char>(ch);
  sqlite3_result_int64(c, code);
}

// Works byte by byte, so the text keeps its length in bytes. For initcap `start` is true at the
// beginning and after each byte that is neither a letter nor a digit.
template <int Mode>  // 0 lower, 1 upper, 2 initcap
void f_case(sqlite3_context* c, int, sqlite3_value** v) {
  if (null_arg(v[0])) return sqlite3_result_null(c);
  std::string s = text_of(v[0]);
  bool start = true;
  for (char& ch : s) {
    const unsigned char u = static_cast<unsigned char>(ch);
    if (Mode == 0) ch = static_cast<char>(std::tolower(u));
    else if (Mode == 1) ch = static_cast<char>(std::toupper(u));
    else {
      ch = static_cast<char>(start ? std::toupper(u) : std::tolower(u));
      start = !std::isalnum(u);
    }
  }
  result_text(c, s);
}

// Counts characters where f_lengthb counts bytes: 'é' is 1 here and 2 there.
void f_length(sqlite3_context* c, int, sqlite3_value** v) {
  if (null_arg(v[0])) return sqlite3_result_null(c);
  sqlite3_result_int64(c, static_cast<sqlite3_int64>(char_len(text_of(v[0]))));
}

void f_lengthb(sqlite3_context* c, int, sqlite3_value** v) {
  if (null_arg(v[0])) return sqlite3_result_null(c);
  sqlite3_result_int64(c, static_cast<sqlite3_int64>(text_of(v[0]).size()));
}

// The second argument is a set of characters and not a string to match: LTRIM('xyxab', 'xy')
// removes 'x', 'y' and 'x' and gives 'ab'. A blank is the default.
template <bool Left>
void f_side_trim(sqlite3_context* c, int n, sqlite3_value** v) {
  if (any_null(n, v)) return sqlite3_result_null(c);
  std::vector<std::string> s = chars_of(text_of(v[0]));
  const std::vector<std::string> set = n > 1 ? chars_of(text_of(v[1])) : std::vector<std::string>{" "};
  auto in_set = [&](const std::string& ch) { return std::find(set.begin(), set.end(), ch) != set.end(); };
  std::size_t b = 0, e = s.size();
  if (Left)
    while (b < e && in_set(s[b])) ++b;
  else
    while (e > b && in_set(s[e - 1])) --e;
  std::string out;
  for (std::size_t i = b; i < e; ++i) out += s[i];
  result_text(c, out);
}

// Adapts a plain function on doubles to SQLite's form. An overflow, as from EXP of a large number,
// comes back as an infinity and is reported by result_number.
template <double (*F)(double)>
void f_math1(sqlite3_context* c, int, sqlite3_value** v) {
  if (null_arg(v[0])) return sqlite3_result_null(c);
  result_number(c, F(number_of(v[0])));
}

double sign_of(double x) { return x > 0 ? 1 : x < 0 ? -1 : 0; }
// The range is checked here so that the error names the argument; the NaN from a negative root
// would otherwise be reported as an overflow.
double checked_sqrt(double x) {
  if (x < 0) raise(1428, "argument '" + oracle::number_text(x) + "' is out of range");
  return std::sqrt(x);
}
double checked_ln(double x) {
  if (x <= 0) raise(1428, "argument '" + oracle::number_text(x) + "' is out of range");
  return std::log(x);
}
// std's versions are overloaded for several types; these wrappers give f_math1 exactly one
// function on doubles each.
double abs_of(double x) { return std::fabs(x); }
double ceil_of(double x) { return std::ceil(x); }
double floor_of(double x) { return std::floor(x); }
double exp_of(double x) { return std::exp(x); }

void f_log(sqlite3_context* c, int n, sqlite3_value** v) {
  if (any_null(n, v)) return sqlite3_result_null(c);
  const double b = number_of(v[0]), x = number_of(v[1]);
  // Base 1 is refused because its logarithm is 0 and would become the divisor below.
  if (b <= 0 || b == 1 || x <= 0) raise(1428, "argument is out of range");
  result_number(c, std::log(x) / std::log(b));
}

void f_mod(sqlite3_context* c, int n, sqlite3_value** v) {
  if (any_null(n, v)) return sqlite3_result_null(c);
  const double m = number_of(v[0]), d = number_of(v[1]);
  // Oracle defines MOD(m, 0) as m, so zero is not an error here, unlike in f_remainder.
  if (d == 0) return result_number(c, m);
  // Truncating the quotient gives the result the sign of m: MOD(-11, 4) is -11 - 4 * -2 = -3.
  result_number(c, m - d * std::trunc(m / d));
}

void f_remainder(sqlite3_context* c, int n, sqlite3_value** v) {
  if (any_null(n, v)) return sqlite3_result_null(c);
  const double m = number_of(v[0]), d = number_of(v[1]);
  if (d == 0) raise(1476, "divisor is equal to zero");
  // Uses the nearest whole quotient where f_mod truncates, so the result can be negative for
  // positive input: REMAINDER(11, 4) is 11 - 4 * 3 = -1, while MOD(11, 4) is 3.
  result_number(c, m - d * std::nearbyint(m / d));
}

void f_power(sqlite3_context* c, int n, sqlite3_value** v) {
  if (any_null(n, v)) return sqlite3_result_null(c);
  const double m = number_of(v[0]), e = number_of(v[1]);
  // A negative base with a fractional exponent has no real result. Zero to a negative power passes
  // this test, becomes an infinity and is reported by result_number.
  if (m < 0 && e != std::trunc(e)) raise(1428, "argument '" + oracle::number_text(m) + "' is out of range");
  result_number(c, std::pow(m, e));
}

void f_bitand(sqlite3_context* c, int n, sqlite3_value** v) {
  if (any_null(n, v)) return sqlite3_result_null(c);
  // Fractions are dropped before the bits are combined: BITAND(6.7, 3) is 6 & 3 = 2.
  sqlite3_result_int64(c, static_cast<sqlite3_int64>(integer_of(v[0]) & integer_of(v[1])));
}

void f_rawtohex(sqlite3_context* c, int, sqlite3_value** v) {
  if (null_arg(v[0])) return sqlite3_result_null(c);
  const std::string s = text_of(v[0]);
  static const char* const kHex = "0123456789ABCDEF";
  std::string out;
  for (char ch : s) {
    // High half first, so each byte gives two digits: 'A1' becomes '4131'. The cast keeps bytes
    // above 127 from becoming negative indexes.
    out += kHex[static_cast<unsigned char>(ch) >> 4];
    out += kHex[static_cast<unsigned char>(ch) & 15];
  }
  result_text(c, out);
}

void f_identity_text(sqlite3_context* c, int, sqlite3_value** v) {
  if (null_arg(v[0])) return sqlite3_result_null(c);
  result_text(c, text_of(v[0]));
}

// One value of the current session's row or of an instance view.
std::string lookup(sqlite3* db, const char* sql, const std::string& a, const std::string& b = "") {
  sqlite3_stmt* st = nullptr;
  std::string out;
  // A failed prepare, no row and a null value all come back as the empty string, which callers
  // pass on as null or, in f_userenv, as 0.
  if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK) {
    sqlite3_bind_text(st, 1, a.c_str(), -1, SQLITE_TRANSIENT);
    // The second value is bound only if the statement has a place for it, so that queries with one
    // parameter can share this function.
    if (sqlite3_bind_parameter_count(st) > 1) sqlite3_bind_text(st, 2, b.c_str(), -1, SQLITE_TRANSIENT);
    if (sqlite3_step(st) == SQLITE_ROW && sqlite3_column_type(st, 0) != SQLITE_NULL) {
      if (sqlite3_column_type(st, 0) == SQLITE_TEXT)
        out = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
      else
        out = oracle::number_text(sqlite3_column_double(st, 0));
    }
  }
  // Runs on each path; finalizing the null statement left by a failed prepare does nothing.
  sqlite3_finalize(st);
  return out;
}

std::string userenv(sqlite3_context* c, const std::string& param) {
  Database* db = owner(c);
  const auto& s = db->current_settings();
  // A setting that is absent reads as empty, so it becomes null in SQL instead of an error.
  auto get = [&](const char* name) {
    auto it = s.find(name);
    return it == s.end() ? std::string() : it->second;
  };
  const std::string p = upper_ascii(param);
  sqlite3* h = db->handle();
  const std::string inst = get("inst_id"), sid = get("sid");
  if (p == "SID") return sid;
  if (p == "INSTANCE") return inst;
  if (p == "CURRENT_USER" || p == "SESSION_USER" || p == "CURRENT_USERID" || p == "PROXY_USER") return get("user");
  if (p == "CURRENT_SCHEMA") return get("schema");
  if (p == "TERMINAL") return get("terminal");
  if (p == "HOST") return get("host");
  if (p == "MODULE") return get("module");
  if (p == "OS_USER") return get("os_user");
  // The condition on ?1 is true for each name that gets here; it gives these queries the parameter
  // that lookup always binds.
  if (p == "DB_NAME" || p == "DB_UNIQUE_NAME" || p == "CON_NAME")
    return lookup(h, p == "DB_UNIQUE_NAME" ? "SELECT DB_UNIQUE_NAME FROM \"V$DATABASE\" WHERE ?1 IS NOT NULL"
                                           : "SELECT NAME FROM \"V$DATABASE\" WHERE ?1 IS NOT NULL", p);
  if (p == "INSTANCE_NAME" || p == "SERVER_HOST")
    return lookup(h, p == "INSTANCE_NAME" ? "SELECT INSTANCE_NAME FROM \"GV$INSTANCE\" WHERE INST_ID = CAST(?1 AS REAL)"
                                          : "SELECT HOST_NAME FROM \"GV$INSTANCE\" WHERE INST_ID = CAST(?1 AS REAL)",
                  inst);
  if (p == "SESSIONID" || p == "ACTION" || p == "CLIENT_INFO" || p == "CLIENT_IDENTIFIER") {
    // Only the four names tested above reach this point, so the column name joined into the
    // statement is one of a fixed set and not free text from the caller.
    const std::string col = p == "SESSIONID" ? "AUDSID" : p;
    const std::string sql = "SELECT " + col + " FROM \"GV$SESSION\" WHERE INST_ID = CAST(?1 AS REAL) AND SID = CAST(?2 AS REAL)";
    return lookup(h, sql.c_str(), inst, sid);
  }
  // The answers from here down to NLS_TERRITORY are constants and do not depend on the session.
  if (p == "ISDBA") return "FALSE";
  if (p == "LANGUAGE") return "AMERICAN_AMERICA.AL32UTF8";
  if (p == "LANG") return "US";
  if (p == "NLS_DATE_FORMAT") return std::string(oracle::kDateFormat);
  if (p == "NLS_TERRITORY") return "AMERICA";
  raise(2003, "invalid USERENV parameter");
}

void f_sys_context(sqlite3_context* c, int n, sqlite3_value** v) {
  if (null_arg(v[0]) || null_arg(v[1])) return sqlite3_result_null(c);
  // Only the USERENV namespace is known; any other gives null instead of an error.
  if (upper_ascii(text_of(v[0])) != "USERENV") return sqlite3_result_null(c);
  std::string out = userenv(c, text_of(v[1]));
  if (n > 2 && !null_arg(v[2])) {
    const auto len = static_cast<std::size_t>(std::max(0LL, integer_of(v[2])));
    // The optional length cuts by bytes.
    if (out.size() > len) out.resize(len);
  }
  result_text(c, out);
}

void f_userenv(sqlite3_context* c, int, sqlite3_value** v) {
  if (null_arg(v[0])) return sqlite3_result_null(c);
  const std::string p = upper_ascii(text_of(v[0]));
  // These three are numbers in USERENV, while SYS_CONTEXT returns them as text; one that is not
  // set becomes 0.
  if (p == "INSTANCE" || p == "SESSIONID" || p == "SID") {
    const std::string s = userenv(c, p);
    return result_number(c, s.empty() ? 0 : oracle::text_to_number(s));
  }
  if (p == "TERMINAL" || p == "LANGUAGE" || p == "LANG" || p == "ISDBA") return result_text(c, userenv(c, p));
  raise(2003, "invalid USERENV parameter");
}

// One row of the registration table. nargs of -1 accepts any number of arguments, so such a body
// has to look at n itself. deterministic lets SQLite reuse a result for equal arguments, so it
// must stay false for a body that reads the session or the statement's time.
struct Def {
  const char* name;
  int nargs;
  void (*fn)(sqlite3_context*, int, sqlite3_value**);
  bool deterministic;
};

}  // namespace

// `owner` is stored as a bare pointer with no destructor, so the Database must outlive the
// functions' use on this connection. A name listed with several argument counts is registered once
// for each count.
void register_oracle_functions(sqlite3* db, Database* owner) {
  static const Def kDefs[] = {
      {"ORA$DIV", 2, guarded<f_div>, true},
      {"ORA$CAT", -1, guarded<f_cat>, true},
      {"ORA$LIKE", 2, guarded<f_like>, true},
      {"ORA$LIKE", 3, guarded<f_like>, true},
      {"ORA$TOPN", 2, guarded<f_topn>, true},
      {"ORA$DATE_TEXT", 1, guarded<f_date_text>, true},
      {"ORA$TO_CHAR_DATE", 1, guarded<f_to_char_date>, true},
      {"ORA$TO_CHAR_DATE", 2, guarded<f_to_char_date>, true},
      {"ORA$TRUNC_DATE", 1, guarded<f_trunc_date>, true},
      {"ORA$TRUNC_DATE", 2, guarded<f_trunc_date>, true},
      {"ORA$ROUND_DATE", 1, guarded<f_round_date>, true},
      {"ORA$ROUND_DATE", 2, guarded<f_round_date>, true},
      {"ORA$CAST_DATE", 2, guarded<f_cast_date>, true},
      {"ORA$CAST_TEXT", 3, guarded<f_cast_text>, true},
      {"ORA$CAST_NUMBER", 2, guarded<f_cast_number>, true},
      {"ORA$EXTRACT", 2, guarded<f_extract>, true},
      {"ORA$TRIM", 3, guarded<f_trim>, true},
      {"ORA$DATE_ADD", 3, guarded<f_date_add>, true},
      {"ORA$DATE_DIFF", 2, guarded<f_date_diff>, true},
      {"ORA$TS_DIFF", 2, guarded<f_ts_diff>, true},
      {"ORA$DATE_ADD_INTERVAL", 3, guarded<f_date_add_interval>, true},
      {"ORA$INTERVAL_SCALE", 3, guarded<f_interval_scale>, true},
      {"ORA$INTERVAL_TEXT", 1, guarded<f_interval_text>, true},
      {"ORA$EXTRACT_INTERVAL", 2, guarded<f_extract_interval>, true},
      {"NUMTODSINTERVAL", 2, guarded<f_numtodsinterval>, true},
      {"TO_DSINTERVAL", 1, guarded<f_to_dsinterval>, true},
      {"ORA$CB_KEY", -1, guarded<f_cb_key>, true},
      {"ORA$CB_ON_PATH", -1, guarded<f_cb_on_path>, true},
      {"ORA$CB_STEP", -1, guarded<f_cb_step>, false},
      {"ORA$CB_PATH", 3, guarded<f_cb_path>, true},
      {"TO_CHAR", 1, guarded<f_to_char>, true},
      {"TO_CHAR", 2, guarded<f_to_char>, true},
      {"TRUNC", 1, guarded<f_round_trunc<false>>, true},
      {"TRUNC", 2, guarded<f_round_trunc<false>>, true},
      {"ROUND", 1, guarded<f_round_trunc<true>>, true},
      {"ROUND", 2, guarded<f_round_trunc<true>>, true},
      {"NVL", 2, guarded<f_nvl>, true},
      {"GREATEST", -1, guarded<f_extreme<true>>, true},
      {"LEAST", -1, guarded<f_extreme<false>>, true},
      {"TO_DATE", 1, guarded<f_to_date>, false},
      {"TO_DATE", 2, guarded<f_to_date>, false},
      {"TO_DATE", 3, guarded<f_to_date>, false},
      {"TO_TIMESTAMP", 1, guarded<f_to_date>, false},
      {"TO_TIMESTAMP", 2, guarded<f_to_date>, false},
      {"TO_TIMESTAMP", 3, guarded<f_to_date>, false},
      {"TO_NUMBER", 1, guarded<f_to_number>, true},
      {"TO_NUMBER", 2, guarded<f_to_number>, true},
      {"TO_NUMBER", 3, guarded<f_to_number>, true},
      {"ADD_MONTHS", 2, guarded<f_add_months>, true},
      {"MONTHS_BETWEEN", 2, guarded<f_months_between>, true},
      {"LAST_DAY", 1, guarded<f_last_day>, true},
      {"NEXT_DAY", 2, guarded<f_next_day>, true},
      {"INSTR", -1, guarded<f_instr>, true},
      {"SUBSTR", -1, guarded<f_substr>, true},
      {"LPAD", -1, guarded<f_pad<true>>, true},
      {"RPAD", -1, guarded<f_pad<false>>, true},
      {"REPLACE", -1, guarded<f_replace>, true},
      {"TRANSLATE", 3, guarded<f_translate>, true},
      {"CHR", 1, guarded<f_chr>, true},
      {"ASCII", 1, guarded<f_ascii>, true},
      {"LOWER", 1, guarded<f_case<0>>, true},
      {"UPPER", 1, guarded<f_case<1>>, true},
      {"INITCAP", 1, guarded<f_case<2>>, true},
      {"LENGTH", 1, guarded<f_length>, true},
      {"LENGTHB", 1, guarded<f_lengthb>, true},
      {"LTRIM", -1, guarded<f_side_trim<true>>, true},
      {"RTRIM", -1, guarded<f_side_trim<false>>, true},
      {"ABS", 1, guarded<f_math1<abs_of>>, true},
      {"CEIL", 1, guarded<f_math1<ceil_of>>, true},
      {"FLOOR", 1, guarded<f_math1<floor_of>>, true},
      {"SIGN", 1, guarded<f_math1<sign_of>>, true},
      {"SQRT", 1, guarded<f_math1<checked_sqrt>>, true},
      {"EXP", 1, guarded<f_math1<exp_of>>, true},
      {"LN", 1, guarded<f_math1<checked_ln>>, true},
      {"LOG", 2, guarded<f_log>, true},
      {"MOD", 2, guarded<f_mod>, true},
      {"REMAINDER", 2, guarded<f_remainder>, true},
      {"POWER", 2, guarded<f_power>, true},
      {"BITAND", 2, guarded<f_bitand>, true},
      {"RAWTOHEX", 1, guarded<f_rawtohex>, true},
      {"TO_CLOB", 1, guarded<f_identity_text>, true},
      {"SYS_CONTEXT", -1, guarded<f_sys_context>, false},
      {"USERENV", 1, guarded<f_userenv>, false},
  };
  for (const Def& d : kDefs) {
    const int flags = SQLITE_UTF8 | (d.deterministic ? SQLITE_DETERMINISTIC : 0);
    sqlite3_create_function_v2(db, d.name, d.nargs, flags, owner, d.fn, nullptr, nullptr, nullptr);
  }
  // Has step and final only, so it works as an aggregate but not over a window.
  sqlite3_create_function_v2(db, "ORA$ONE", 1, SQLITE_UTF8, owner, nullptr, one_step, one_final, nullptr);
  // The extra callbacks allow use with OVER: list_current reads the value of a frame without
  // ending it, and list_inverse takes out a row that has left it.
  sqlite3_create_window_function(db, "ORA$LISTAGG", -1, SQLITE_UTF8, owner, list_step, list_final, list_current,
                                 list_inverse, nullptr);
  sqlite3_create_window_function(db, "ORA$COUNT_DISTINCT", 1, SQLITE_UTF8, owner, distinct_step, distinct_final,
                                 distinct_current, distinct_inverse, nullptr);
}

}  // namespace orvex::simdb
