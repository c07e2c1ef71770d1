/*
 * Converts numbers, dates and day-to-second intervals to and from text under Oracle format models,
 * and does the date arithmetic that goes with them. Number output and rounding pass through a
 * decimal digit string, so results follow the printed decimal and not its binary neighbour. Date
 * models are first split into elements, which date_to_char writes out and to_date matches against
 * the input. Rounding, truncating and month arithmetic build on the same calendar helpers, and
 * intervals are signed microsecond counts. Bad input ends in a raise call with an ORA error
 * number. No state is kept between calls apart from constant tables and two cached date limits.
 */
#include "simdb/front/oracle_format.h"

#include <algorithm>
#include <charconv>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <vector>

#include "simdb/ora_error.h"

namespace orvex::simdb::oracle {

namespace {

// Works byte by byte, so the result has the same length as the input and offsets in one are valid
// in the other; parse_date_format relies on that. The cast to unsigned char is needed because
// toupper is undefined for negative char values.
std::string upper(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

// Gregorian rule: 1900 is not a leap year, 2000 is.
bool is_leap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }


// The month must already be 1 to 12, since it indexes the table directly. Callers check the month
// or take it from an existing date.
int days_in_month(int y, int m) {
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && is_leap(y) ? 29 : kDays[m - 1];
}

// Index plus one is the month number. The first three letters of each name serve as its
// abbreviation for both output and input, so they must stay distinct.
const char* const kMonths[] = {"JANUARY", "FEBRUARY", "MARCH",     "APRIL",   "MAY",      "JUNE",
                               "JULY",    "AUGUST",   "SEPTEMBER", "OCTOBER", "NOVEMBER", "DECEMBER"};
// Sunday comes first because day_of_week() counts from 1 for Sunday. Index k therefore stands for
// day k + 1 in date_to_char and next_day.
const char* const kDays[] = {"SUNDAY", "MONDAY", "TUESDAY", "WEDNESDAY", "THURSDAY", "FRIDAY", "SATURDAY"};

// Shortest decimal digits of |v| and the exponent: v = 0.DIGITS * 10^exp.
struct Decimal {
  // The sign is held apart, so the rounding and layout code works on the magnitude.
  bool negative = false;
  std::string digits;  // no leading zeros; empty for zero
  // Position of the decimal point relative to the start of digits: 1234.5 is digits 12345 with exp
  // 4, and 0.05 is digit 5 with exp -1.
  int exp = 0;
};

// Takes the digits from the shortest scientific form that reads back as the same double. Zero
// returns early with no digits, which callers test for through digits.empty(). The value has to be
// finite, because infinity and NaN have no digits to split.
Decimal to_decimal(double v) {
  Decimal d;
  d.negative = v < 0;
  v = std::fabs(v);
  if (v == 0) return d;
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
  std::string s(buf, res.ptr);
  const std::size_t e = s.find('e');
  std::string mant = s.substr(0, e);
  // For 1234.5 the text is 1.2345e+03, so this reads 3 from the part after the e.
  const int exp10 = std::atoi(s.c_str() + e + 1);
  mant.erase(std::remove(mant.begin(), mant.end(), '.'), mant.end());
  while (mant.size() > 1 && mant.back() == '0') mant.pop_back();
  d.digits = mant;
  // Scientific form has one digit before the point, while this struct has none, hence the extra 1:
  // 1.2345e+03 becomes 0.12345 times 10 to the 4.
  d.exp = exp10 + 1;
  // A binary artefact (0.1 + 0.2) shows as the decimal it stands for.
  if (d.digits.size() > 15 && v != std::floor(v)) return to_decimal(d.negative ? -clean_number(v) : clean_number(v));
  return d;
}

// Goes through strtod so that the result is the double nearest to the decimal. Scaling by powers
// of ten would bring back the binary noise that to_decimal removed.
double from_decimal(const Decimal& d) {
  if (d.digits.empty()) return 0;
  std::string s = (d.negative ? "-0." : "0.") + d.digits + "e" + std::to_string(d.exp);
  return std::strtod(s.c_str(), nullptr);
}

// Keeps `digits` decimals (negative: tens, hundreds...), rounding half away
// from zero when `round`, truncating otherwise.
double decimal_round(double v, int digits, bool round) {
  // Infinity and NaN pass through unchanged, as they cannot be split into digits.
  if (!std::isfinite(v)) return v;
  Decimal d = to_decimal(v);
  if (d.digits.empty()) return 0;
  // For 2.675 and 2 decimals, exp is 1 and keep is 3, so the digit examined is the final 5 of 2675
  // and the result is 2.68. Binary arithmetic could give 2.67, since the stored double lies
  // slightly below 2.675.
  const int keep = d.exp + digits;  // significant digits kept
  if (keep >= static_cast<int>(d.digits.size())) return from_decimal(d);  // the cleaned value, never the noise
  // The rounding place lies more than one position above the first digit, so even rounding up
  // cannot reach it: 4 to hundreds is 0. With keep equal to 0 the first digit still decides, and
  // 60 to hundreds becomes 100.
  if (keep < 0) return 0;
  bool up = round && d.digits[static_cast<std::size_t>(keep)] >= '5';
  d.digits.resize(static_cast<std::size_t>(keep));
  if (up) {
    // Carries through trailing nines. For 9.99 to one decimal, 99 turns into 00 and the index runs
    // off the front.
    int i = keep - 1;
    while (i >= 0 && d.digits[static_cast<std::size_t>(i)] == '9') d.digits[static_cast<std::size_t>(i--)] = '0';
    if (i < 0) {
      // The carry went past the first digit, so a new leading 1 is added and the exponent grows by
      // one. In the 9.99 case this gives digits 100 with exp 2, which is 10.
      d.digits.insert(d.digits.begin(), '1');
      ++d.exp;
    } else {
      ++d.digits[static_cast<std::size_t>(i)];
    }
  }
  while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
  // Truncating or rounding down can leave no digits, as with 40 to hundreds, and that means zero.
  return d.digits.empty() ? 0.0 : from_decimal(d);
}

// Positional text of |v| with `frac` decimals (frac < 0: as many as needed).
std::string plain(double v, int frac) {
  // The sign is dropped here; number_text and number_to_char add it themselves.
  Decimal d = to_decimal(v);
  std::string ip, fp;
  if (d.digits.empty()) {
    ip = "0";
  } else if (d.exp <= 0) {
    ip = "0";
    // Zeros between the point and the first digit: 0.05 has exp -1, so one zero goes in front of
    // the 5.
    fp = std::string(static_cast<std::size_t>(-d.exp), '0') + d.digits;
  } else if (d.exp >= static_cast<int>(d.digits.size())) {
    // The digits end before the point, so zeros fill up the whole number: digits 12 with exp 4
    // give 1200.
    ip = d.digits + std::string(static_cast<std::size_t>(d.exp) - d.digits.size(), '0');
  } else {
    // The point falls inside the digits: 125 with exp 2 splits into 12 and 5.
    ip = d.digits.substr(0, static_cast<std::size_t>(d.exp));
    fp = d.digits.substr(static_cast<std::size_t>(d.exp));
  }
  // A longer fraction is cut here, not rounded, so the caller has to round to the same number of
  // decimals first, as number_to_char does.
  if (frac >= 0) {
    if (static_cast<int>(fp.size()) < frac) fp += std::string(static_cast<std::size_t>(frac) - fp.size(), '0');
    fp.resize(static_cast<std::size_t>(frac));
  }
  return fp.empty() ? ip : ip + "." + fp;
}

[[noreturn]] void bad_number_format() { raise(1481, "invalid number format model"); }

}  // namespace

// --- numbers ------------------------------------------------------------

double clean_number(double v) {
  // Whole numbers keep their full precision, even beyond 15 digits. Infinity and NaN are returned
  // as they are.
  if (!std::isfinite(v) || v == std::trunc(v)) return v;
  // Most fractions are short already (1.5, 0.25): count the digits of the
  // shortest form before rounding.
  char buf[40];
  const auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
  int digits = 0;
  // Counts the digits of the mantissa and stops at the e, so exponent digits do not add to the
  // total.
  for (const char* p = buf; p < res.ptr && *p != 'e'; ++p) digits += *p >= '0' && *p <= '9';
  if (digits <= 15) return v;
  // Fifteen significant digits survive a trip through a double, while the noise sits in the
  // sixteenth and seventeenth: 0.30000000000000004 prints as 0.3 and is read back as that.
  std::snprintf(buf, sizeof buf, "%.15g", v);
  return std::strtod(buf, nullptr);
}

std::string number_text(double v) {
  if (std::isnan(v)) return "Nan";
  if (std::isinf(v)) return v > 0 ? "~" : "-~";
  Decimal d = to_decimal(v);
  if (d.digits.empty()) return "0";
  std::string out;
  // Very large and very small magnitudes switch to scientific text. 1e40 has exp 41, so it prints
  // as 1.0E+40, while 1e39 is still written out in full.
  if (d.exp > 40 || d.exp < -129) {
    out = d.digits.substr(0, 1) + "." + (d.digits.size() > 1 ? d.digits.substr(1) : "0");
    char e[16];
    std::snprintf(e, sizeof e, "E%+03d", d.exp - 1);
    out += e;
  } else {
    out = plain(std::fabs(v), -1);
    // A magnitude below one loses its leading zero: 0.5 prints as .5 and -0.5 as -.5.
    if (out.rfind("0.", 0) == 0) out.erase(0, 1);
  }
  return d.negative ? "-" + out : out;
}

// Checks the shape of the whole text by hand before strtod sees it, because strtod also accepts
// hexadecimal, inf and nan and stops quietly at trailing text. The output is written only on
// success, so a caller's value survives a false return.
bool parse_number(std::string_view s, double& out) {
  std::size_t b = 0, e = s.size();
  while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
  if (b == e) return false;
  std::string t(s.substr(b, e - b));
  // The plus is removed, so the scan below only has to deal with a minus.
  if (t[0] == '+') t.erase(0, 1);
  // Digits with at most one point and an optional exponent.
  std::size_t i = 0;
  if (i < t.size() && t[i] == '-') ++i;
  bool digits = false, point = false;
  for (; i < t.size(); ++i) {
    if (std::isdigit(static_cast<unsigned char>(t[i]))) digits = true;
    else if (t[i] == '.' && !point) point = true;
    else break;
  }
  // At least one digit is required before the exponent: 5. and .5 pass, a lone point or sign does
  // not.
  if (!digits) return false;
  if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
    std::size_t j = i + 1;
    if (j < t.size() && (t[j] == '+' || t[j] == '-')) ++j;
    // An exponent mark with no digits after it, such as 1e or 1e+, makes the text invalid.
    if (j >= t.size()) return false;
    for (; j < t.size(); ++j)
      if (!std::isdigit(static_cast<unsigned char>(t[j]))) return false;
    i = t.size();
  }
  if (i != t.size()) return false;
  out = std::strtod(t.c_str(), nullptr);
  return true;
}

// Raising form of parse_number, for callers that have no use for a false return.
double text_to_number(std::string_view s) {
  double d = 0;
  if (!parse_number(s, d)) raise(1722, "invalid number");
  return d;
}

double round_number(double v, int digits) { return decimal_round(v, digits, true); }
double trunc_number(double v, int digits) { return decimal_round(v, digits, false); }

// Peels the sign, currency and exponent elements off the model from the outside in, splits what is
// left at the point, then lays the rounded digits into the integer slots. Except for the bare text
// forms, a number that does not fit gives a row of # characters, not an error.
std::string number_to_char(double v, std::string_view format) {
  std::string f = upper(format);
  // Taken from the model as written, because f is already in upper case and the case of the X
  // selects the case of the hex digits.
  const bool lower_hex = format.find('x') != std::string_view::npos;
  bool fm = false;
  if (f.rfind("FM", 0) == 0) {
    fm = true;
    f.erase(0, 2);
  }
  if (f.empty() || f == "TM" || f == "TM9" || f == "TME") return number_text(v);
  if (f.find('X') != std::string::npos) {
    // Hexadecimal: X digits, optionally led by zeros.
    for (char c : f)
      if (c != 'X' && c != '0') bad_number_format();
    // Negative and non-finite values have no hexadecimal form here. The # row has one place more
    // than the model, the column where a sign would stand.
    if (v < 0 || !std::isfinite(v)) return std::string(f.size() + 1, '#');
    const double r = std::floor(v + 0.5);
    // As a double this constant is 2 to the 64th, so the test keeps out exactly the values that
    // would overflow the cast below.
    if (r >= 18446744073709551615.0) return std::string(f.size() + 1, '#');
    auto n = static_cast<unsigned long long>(r);
    char buf[32];
    std::snprintf(buf, sizeof buf, lower_hex ? "%llx" : "%llX", n);
    std::string hex = buf;
    if (hex.size() > f.size()) return std::string(f.size() + 1, '#');
    const std::size_t zero = f.find('0');
    // The leftmost 0 of the model sets the minimum number of digits: 255 under 0XXX gives 00FF,
    // under XXXX just FF.
    const std::size_t width = zero == std::string::npos ? hex.size() : f.size() - zero;
    if (hex.size() < width) hex = std::string(width - hex.size(), '0') + hex;
    if (fm) return hex;
    // Without FM the result is padded to the model's length plus one, so 255 under XXXX is three
    // blanks and FF.
    return std::string(f.size() + 1 - hex.size(), ' ') + hex;
  }
  // Sign and currency elements around the digits.
  bool lead_s = false, trail_s = false, mi = false, pr = false, dollar = false;
  // The elements are removed in a fixed order: leading S, trailing sign, currency, then EEEE. Each
  // test looks at the very start or end of f, so it works only once the element outside it is
  // gone, as with the MI in 9.9EEEEMI.
  if (!f.empty() && f[0] == 'S') {
    lead_s = true;
    f.erase(0, 1);
  }
  if (f.size() >= 2 && f.compare(f.size() - 2, 2, "MI") == 0) {
    mi = true;
    f.erase(f.size() - 2);
  } else if (f.size() >= 2 && f.compare(f.size() - 2, 2, "PR") == 0) {
    pr = true;
    f.erase(f.size() - 2);
  } else if (!f.empty() && f.back() == 'S') {
    trail_s = true;
    f.pop_back();
  }
  // Both $ and L are printed as a dollar sign.
  if (!f.empty() && (f[0] == '$' || f[0] == 'L')) {
    dollar = true;
    f.erase(0, 1);
  }
  bool sci = false;
  if (f.size() >= 4 && f.compare(f.size() - 4, 4, "EEEE") == 0) {
    sci = true;
    f.erase(f.size() - 4);
  }
  // Integer and fraction slots are kept apart. G is stored as a comma and D is treated as a point,
  // while group marks after the point are rejected.
  std::string ipat, fpat;
  bool seen_point = false;
  for (char c : f) {
    if (c == '9' || c == '0') (seen_point ? fpat : ipat) += c;
    else if ((c == ',' || c == 'G') && !seen_point) ipat += ',';
    else if ((c == '.' || c == 'D') && !seen_point) seen_point = true;
    else if (c == '$' && !dollar) dollar = true;
    else bad_number_format();
  }
  // Length of the # row for a number too large: the remaining model characters, a removed currency
  // sign and one place for the sign.
  const std::size_t width = f.size() + (dollar ? 1 : 0) + 1;
  const bool negative = v < 0;
  double a = std::fabs(v);
  std::string exp_text;
  if (sci) {
    int e10 = a == 0 ? 0 : static_cast<int>(std::floor(std::log10(a)));
    double m = a == 0 ? 0 : a / std::pow(10.0, e10);
    m = round_number(m, static_cast<int>(fpat.size()));
    // Rounding the mantissa can push it to 10, which has to be brought back to one digit: 9.96
    // under 9.9EEEE becomes 1.0E+01.
    if (m >= 10) {
      m /= 10;
      ++e10;
    }
    a = m;
    char e[16];
    std::snprintf(e, sizeof e, "E%+03d", e10);
    exp_text = e;
  }
  // Rounding comes before plain, which merely cuts. It also comes before the slot count below,
  // since 99.9 under 99 needs three digits once it is rounded to 100.
  a = round_number(a, static_cast<int>(fpat.size()));
  std::string num = plain(a, static_cast<int>(fpat.size()));
  const std::size_t dot = num.find('.');
  std::string idig = dot == std::string::npos ? num : num.substr(0, dot);
  std::string fdig = dot == std::string::npos ? "" : num.substr(dot + 1);
  // A zero integer part takes up no slot by itself; the model decides whether a 0 is shown. So 0.5
  // under 9.9 prints .5 and under 0.9 prints 0.5.
  if (idig == "0") idig.clear();
  const std::size_t slots = static_cast<std::size_t>(std::count_if(ipat.begin(), ipat.end(), [](char c) { return c != ','; }));
  if (idig.size() > slots) return std::string(width, '#');
  // The integer part, right to left; zeros from the leftmost 0 of the model.
  const std::size_t first_zero = ipat.find('0');
  std::string ip;
  std::size_t k = idig.size();
  bool any_digit = !idig.empty();
  for (std::size_t i = ipat.size(); i-- > 0;) {
    const char p = ipat[i];
    if (p == ',') {
      // A group mark is printed only when a digit will stand to its left. Under 9,999 the number
      // 1234 shows as 1,234, while 12 has a blank where the comma would be.
      const bool digits_left = k > 0 || (first_zero != std::string::npos && first_zero < i);
      ip += digits_left ? ',' : ' ';
      continue;
    }
    if (k > 0) {
      // The digits are used from the last one back, so k is also the number still to place. The
      // check against slots ensures that they run out before the model does.
      ip += idig[--k];
    } else if (first_zero != std::string::npos && i >= first_zero) {
      ip += '0';
      any_digit = true;
    } else {
      ip += ' ';
    }
  }
  std::reverse(ip.begin(), ip.end());
  // A zero with no decimals still shows one digit.
  if (!any_digit && fpat.empty() && !ip.empty()) ip.back() = '0';
  if (fm) {
    // Trailing 9s after the point drop their zeros.
    std::size_t keep = fdig.size();
    while (keep > 0 && fdig[keep - 1] == '0' && fpat[keep - 1] == '9') --keep;
    // A 0 in the model ends the trimming: 1.5 under FM9.990 keeps 500 after the point, under
    // FM9.999 just 5. The loop can index fpat because fdig was produced with exactly that many
    // decimals.
    fdig.resize(keep);
  }
  std::string body = ip;
  // The point depends on the model, not on the digits left, so 2 under FM9.9 prints as 2. with the
  // point.
  if (seen_point) body += "." + fdig;
  body += exp_text;
  // Sign next to the first printed character.
  std::size_t lead = 0;
  while (lead < body.size() && body[lead] == ' ') ++lead;
  // The leading blanks are split off so that the currency sign and the sign go right before the
  // first digit: -12 under 9,999 is three blanks, then -12.
  std::string pad = body.substr(0, lead);
  std::string digits = body.substr(lead);
  if (dollar) digits = "$" + digits;
  std::string out;
  if (lead_s) out = pad + (negative ? "-" : "+") + digits;
  else if (trail_s) out = pad + digits + (negative ? "-" : "+");
  else if (mi) out = pad + digits + (negative ? "-" : " ");
  else if (pr) out = pad + (negative ? "<" + digits + ">" : " " + digits + " ");
  else out = pad + (negative ? "-" : " ") + digits;
  // Removes the padding and also the blank that stands for a plus sign, at either end.
  if (fm) {
    std::size_t b = out.find_first_not_of(' ');
    std::size_t e = out.find_last_not_of(' ');
    out = b == std::string::npos ? "" : out.substr(b, e - b + 1);
  }
  return out;
}

// The model matters only for whether it holds an X. Otherwise sign, group and currency marks are
// recognised from the text itself, and what remains goes to text_to_number.
double to_number(std::string_view s, std::string_view format) {
  std::string f = upper(format);
  if (f.rfind("FM", 0) == 0) f.erase(0, 2);
  std::string t(s);
  t.erase(std::remove_if(t.begin(), t.end(), [](char c) { return std::isspace(static_cast<unsigned char>(c)); }), t.end());
  if (f.find('X') != std::string::npos) {
    // Sixteen hex digits are exactly 64 bits, so the accumulation below cannot overflow.
    if (t.empty() || t.size() > 16) raise(1722, "invalid number");
    unsigned long long n = 0;
    for (char c : t) {
      int d;
      if (c >= '0' && c <= '9') d = c - '0';
      else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
      else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
      else raise(1722, "invalid number");
      n = n * 16 + static_cast<unsigned>(d);
    }
    return static_cast<double>(n);
  }
  bool negative = false;
  // Accepts the negative forms that number_to_char writes with PR and with MI or a trailing S:
  // <12> and 12- both give -12.
  if (t.size() >= 2 && t.front() == '<' && t.back() == '>') {
    negative = true;
    t = t.substr(1, t.size() - 2);
  } else if (!t.empty() && t.back() == '-') {
    negative = true;
    t.pop_back();
  } else if (!t.empty() && t.back() == '+') {
    t.pop_back();
  }
  t.erase(std::remove_if(t.begin(), t.end(), [](char c) { return c == ',' || c == '$'; }), t.end());
  const double d = text_to_number(t);
  return negative ? -d : d;
}

// --- dates --------------------------------------------------------------

namespace {

// One piece of a date model. Quoted text becomes a single literal, and other punctuation gives one
// literal per character.
struct Element {
  enum Kind { Literal, Field } kind = Literal;
  std::string name;   // upper case
  std::string text;   // Literal: the characters; Field: as written (for the case of names)
};

// Cuts the model into pieces from left to right with no separators needed: HH24MISS gives HH24, MI
// and SS. Letters or digits that start no known element raise 1821.
std::vector<Element> parse_date_format(std::string_view format) {
  static const char* const kFields[] = {
      "SYYYY", "YYYY", "YEAR", "SYEAR", "RRRR", "IYYY", "YYY", "IYY", "YY", "RR", "IY", "Y", "I",
      "MONTH", "MON", "MM", "RM", "Q", "WW", "IW", "W", "DDD", "DAY", "DD", "DY", "D", "J",
      "HH24", "HH12", "HH", "MI", "SSSSS", "SS", "FF1", "FF2", "FF3", "FF4", "FF5", "FF6",
      "FF7", "FF8", "FF9", "FF", "A.M.", "P.M.", "AM", "PM", "FM", "FX", "CC", "SCC", "X"};
  std::vector<Element> out;
  // Matching is done on the upper-case copy, while literals and the written form are cut from the
  // original at the same offsets.
  const std::string u = upper(format);
  std::size_t i = 0;
  while (i < u.size()) {
    const char c = u[i];
    if (c == '"') {
      // An opening quote without a closing one is an error, not a literal.
      const std::size_t end = u.find('"', i + 1);
      if (end == std::string::npos) raise(1821, "date format not recognized");
      out.push_back({Element::Literal, "", std::string(format.substr(i + 1, end - i - 1))});
      i = end + 1;
      continue;
    }
    if (!std::isalnum(static_cast<unsigned char>(c))) {
      out.push_back({Element::Literal, "", std::string(1, format[i])});
      ++i;
      continue;
    }
    // The longest element that matches: IW before I, MONTH before MON.
    const char* best = nullptr;
    std::size_t best_len = 0;
    for (const char* fld : kFields) {
      const std::size_t n = std::char_traits<char>::length(fld);
      // The strict comparison keeps the longest match wherever it stands in kFields, so the order
      // of that table does not matter. A model that ends inside an element does not match it,
      // because compare then sees a shorter piece.
      if (n > best_len && u.compare(i, n, fld) == 0) {
        best = fld;
        best_len = n;
      }
    }
    if (!best) raise(1821, "date format not recognized");
    out.push_back({Element::Field, best, std::string(format.substr(i, best_len))});
    i += best_len;
  }
  return out;
}

// The case a name takes from the element as written: MON, Mon or mon.
std::string cased(std::string_view name, const std::string& written) {
  std::string out(name);
  // The first two characters decide the case: Month gives January, MONTH gives JANUARY and month
  // gives january.
  const bool first_upper = !written.empty() && std::isupper(static_cast<unsigned char>(written[0]));
  const bool second_upper = written.size() > 1 && std::isupper(static_cast<unsigned char>(written[1]));
  for (std::size_t i = 0; i < out.size(); ++i) {
    const bool up = i == 0 ? first_upper : second_upper;
    out[i] = static_cast<char>(up ? std::toupper(static_cast<unsigned char>(out[i]))
                                  : std::tolower(static_cast<unsigned char>(out[i])));
  }
  return out;
}

// FM switches off the zero padding; otherwise a short number is filled with zeros to the width: 7
// with width 2 is 07.
std::string digits(long long n, int width, bool fm) {
  char buf[32];
  if (fm) std::snprintf(buf, sizeof buf, "%lld", n);
  else std::snprintf(buf, sizeof buf, "%0*lld", width, n);
  return buf;
}

// Counts from 1 for 1 January. The time is dropped first, so the division covers whole days.
int day_of_year(DateTime d) {
  return static_cast<int>((d.date_part().micros() - DateTime::from_civil(d.year(), 1, 1).micros()) /
                          DateTime::kMicrosPerDay) + 1;
}

// Monday of ISO week 1 of the ISO year that holds d.
DateTime iso_year_start(int year) {
  // 4 January lies in ISO week 1 by definition, so the Monday on or before it starts the ISO year.
  // In 2024 it is a Thursday, three days after Monday, which gives 1 January.
  const DateTime jan4 = DateTime::from_civil(year, 1, 4);
  // Shifts from Sunday as 1 to Monday as 0: Monday 2 gives 0 and Sunday 1 gives 6.
  const int dow = (jan4.day_of_week() + 5) % 7;  // Monday 0
  return jan4.add_days(-dow);
}

int iso_year(DateTime d) {
  const int y = d.year();
  // The last days of December can belong to the next ISO year, and the first days of January to
  // the previous one. 30 December 2024 is the Monday that starts ISO year 2025.
  if (d.date_part() >= iso_year_start(y + 1)) return y + 1;
  if (d.date_part() < iso_year_start(y)) return y - 1;
  return y;
}

int iso_week(DateTime d) {
  // Counts whole weeks from the Monday found for the date's own ISO year, which can differ from
  // its calendar year.
  return static_cast<int>((d.date_part().micros() - iso_year_start(iso_year(d)).micros()) /
                          DateTime::kMicrosPerDay / 7) + 1;
}

const char* roman_month(int m) {
  static const char* const kRoman[] = {"I", "II", "III", "IV", "V", "VI", "VII", "VIII", "IX", "X", "XI", "XII"};
  return kRoman[m - 1];
}

long long julian_day(DateTime d) {
  // 2440588 is the Julian day number of 1 January 1970, the zero point of micros(). The J element
  // in to_date subtracts the same figure, so the two undo each other.
  return d.date_part().micros() / DateTime::kMicrosPerDay + 2440588;
}

}  // namespace

// Walks the elements in order and appends the text of each. Year parts are remainders of the full
// year, and WW and W count seven-day blocks from the first of the year or month, whatever the
// weekday: 8 January is in week 2.
std::string date_to_char(DateTime d, std::string_view format) {
  if (format.empty()) format = kDateFormat;
  const std::vector<Element> els = parse_date_format(format);
  std::string out;
  bool fm = false;
  for (const Element& e : els) {
    if (e.kind == Element::Literal) {
      out += e.text;
      continue;
    }
    const std::string& n = e.name;
    const int h24 = d.hour();
    // FM is a switch: it drops padding from the elements after it, and a second FM brings the
    // padding back.
    if (n == "FM") fm = !fm;
    else if (n == "FX") {}
    else if (n == "YYYY" || n == "SYYYY" || n == "RRRR") out += digits(d.year(), 4, fm);
    else if (n == "YYY") out += digits(d.year() % 1000, 3, fm);
    else if (n == "YY" || n == "RR") out += digits(d.year() % 100, 2, fm);
    else if (n == "Y") out += digits(d.year() % 10, 1, fm);
    else if (n == "IYYY") out += digits(iso_year(d), 4, fm);
    else if (n == "IYY") out += digits(iso_year(d) % 1000, 3, fm);
    else if (n == "IY") out += digits(iso_year(d) % 100, 2, fm);
    else if (n == "I") out += digits(iso_year(d) % 10, 1, fm);
    else if (n == "CC" || n == "SCC") out += digits((d.year() + 99) / 100, 2, fm);
    else if (n == "Q") out += std::to_string((d.month() + 2) / 3);
    else if (n == "MM") out += digits(d.month(), 2, fm);
    else if (n == "MONTH") {
      std::string m = cased(kMonths[d.month() - 1], e.text);
      // Nine characters is the length of the longest month name, SEPTEMBER, so text after it lines
      // up in columns.
      if (!fm) m.resize(9, ' ');
      out += m;
    } else if (n == "MON") out += cased(std::string(kMonths[d.month() - 1]).substr(0, 3), e.text);
    else if (n == "RM") out += cased(roman_month(d.month()), e.text);
    else if (n == "WW") out += digits((day_of_year(d) - 1) / 7 + 1, 2, fm);
    else if (n == "IW") out += digits(iso_week(d), 2, fm);
    else if (n == "W") out += std::to_string((d.day() - 1) / 7 + 1);
    else if (n == "DDD") out += digits(day_of_year(d), 3, fm);
    else if (n == "DD") out += digits(d.day(), 2, fm);
    else if (n == "D") out += std::to_string(d.day_of_week());
    else if (n == "DAY") {
      std::string s = cased(kDays[d.day_of_week() - 1], e.text);
      // WEDNESDAY, the longest day name, also has nine characters.
      if (!fm) s.resize(9, ' ');
      out += s;
    } else if (n == "DY") out += cased(std::string(kDays[d.day_of_week() - 1]).substr(0, 3), e.text);
    else if (n == "J") out += std::to_string(julian_day(d));
    else if (n == "HH24") out += digits(h24, 2, fm);
    else if (n == "HH" || n == "HH12") out += digits(h24 % 12 == 0 ? 12 : h24 % 12, 2, fm);
    else if (n == "MI") out += digits(d.minute(), 2, fm);
    else if (n == "SS") out += digits(d.second(), 2, fm);
    else if (n == "SSSSS") out += digits(d.time_of_day_micros() / DateTime::kMicrosPerSecond, 5, fm);
    else if (n.rfind("FF", 0) == 0) {
      // A digit after FF sets the number of decimals; plain FF means six.
      const int w = n.size() == 3 ? n[2] - '0' : 6;
      char buf[16];
      std::snprintf(buf, sizeof buf, "%06d", d.microsecond());
      std::string f = buf;
      // Cuts or extends the six microsecond digits without rounding: 001234 becomes 001 for FF3
      // and 001234000 for FF9.
      f.resize(static_cast<std::size_t>(w), '0');
      out += f;
    } else if (n == "AM" || n == "PM") out += cased(h24 < 12 ? "AM" : "PM", e.text);
    else if (n == "A.M." || n == "P.M.") out += cased(h24 < 12 ? "A.M." : "P.M.", e.text);
    else if (n == "X") out += ".";
    else if (n == "YEAR" || n == "SYEAR") unsupported("the date format element YEAR");
  }
  return out;
}

// Reads the input element by element into separate parts and builds the date at the end. Parts
// that depend on one another, such as the hour and AM or PM, are combined after the loop, so those
// can appear in either order.
DateTime to_date(std::string_view s, std::string_view format, DateTime now) {
  if (format.empty()) format = kDateFormat;
  const std::vector<Element> els = parse_date_format(format);
  // Defaults for parts the input leaves out: the current year and month, the first day, midnight.
  int year = now.year(), month = now.month(), day = 1, hour = 0, minute = 0, second = 0, micro = 0;
  // Negative values in pm, julian and sssss mean that the element has not been read.
  int pm = -1;
  long long julian = -1;
  long long sssss = -1;
  std::size_t i = 0;
  auto skip_blanks = [&] {
    while (i < s.size() && s[i] == ' ') ++i;
  };
  auto read_int = [&](int max_digits, bool allow_sign = false) -> long long {
    skip_blanks();
    bool neg = false;
    if (allow_sign && i < s.size() && (s[i] == '-' || s[i] == '+')) neg = s[i++] == '-';
    std::size_t start = i;
    long long v = 0;
    // The digit limit lets fields run together: 20240115 under YYYYMMDD is read as 2024, 01 and
    // 15.
    while (i < s.size() && static_cast<int>(i - start) < max_digits && std::isdigit(static_cast<unsigned char>(s[i])))
      v = v * 10 + (s[i++] - '0');
    if (i == start) raise(1858, "a non-numeric character was found where a numeric was expected");
    return neg ? -v : v;
  };
  auto read_name = [&](const char* const* names, int count, bool abbreviated_ok) -> int {
    skip_blanks();
    for (int k = 0; k < count; ++k) {
      const std::string full = names[k];
      // The full name is tried before its three letters, so that JANUARY is not read as JAN with
      // UARY left over.
      for (std::size_t len : {full.size(), std::size_t{3}}) {
        if (len == 3 && !abbreviated_ok && full.size() != 3) continue;
        if (i + len <= s.size() && upper(s.substr(i, len)) == full.substr(0, len)) {
          i += len;
          return k;
        }
      }
    }
    return -1;
  };
  for (const Element& e : els) {
    // Input that ends early is accepted, and the elements not reached keep their defaults.
    if (i >= s.size()) break;
    if (e.kind == Element::Literal) {
      // Punctuation matches loosely, as Oracle reads it.
      if (std::isalnum(static_cast<unsigned char>(s[i]))) {
        // Punctuation in the model is passed over when the input already shows a letter or digit,
        // so 20240115 also fits YYYY-MM-DD. Quoted text has to match exactly, including its case.
        if (e.text.size() > 1 || std::isalnum(static_cast<unsigned char>(e.text[0]))) {
          if (s.substr(i, e.text.size()) != e.text) raise(1861, "literal does not match format string");
          i += e.text.size();
        }
        continue;
      }
      if (e.text == " ") {
        skip_blanks();
        continue;
      }
      // One punctuation character of the input stands for the literal, whichever character it is:
      // 2024/01/15 fits YYYY-MM-DD.
      ++i;
      continue;
    }
    const std::string& n = e.name;
    if (n == "FM" || n == "FX") continue;
    if (n == "YYYY" || n == "SYYYY" || n == "RRRR") {
      const std::size_t start = i;
      year = static_cast<int>(read_int(4, n == "SYYYY"));
      // One or two digits under RRRR are placed in a century the way RR does it; longer years are
      // taken as written.
      if (n == "RRRR" && i - start <= 2) {
        const int cy = now.year();
        const int c = cy / 100 * 100;
        const int yy = year;
        year = yy < 50 ? (cy % 100 < 50 ? c + yy : c + 100 + yy) : (cy % 100 < 50 ? c - 100 + yy : c + yy);
      }
    } else if (n == "YYY") {
      year = now.year() / 1000 * 1000 + static_cast<int>(read_int(3));
    } else if (n == "YY") {
      year = now.year() / 100 * 100 + static_cast<int>(read_int(2));
    } else if (n == "Y") {
      year = now.year() / 10 * 10 + static_cast<int>(read_int(1));
    } else if (n == "RR") {
      const std::size_t start = i;
      const int yy = static_cast<int>(read_int(4));
      if (i - start > 2) {
        year = yy;
      } else {
        const int cy = now.year();
        const int c = cy / 100 * 100;
        // Chooses the century by halves. With the current year 2024, 24 gives 2024 and 75 gives
        // 1975; with 2060, 10 gives 2110 and 75 gives 2075.
        year = yy < 50 ? (cy % 100 < 50 ? c + yy : c + 100 + yy) : (cy % 100 < 50 ? c - 100 + yy : c + yy);
      }
    } else if (n == "MM") {
      month = static_cast<int>(read_int(2));
      if (month < 1 || month > 12) raise(1843, "not a valid month");
    } else if (n == "MON" || n == "MONTH") {
      const int m = read_name(kMonths, 12, true);
      if (m < 0) raise(1843, "not a valid month");
      month = m + 1;
    } else if (n == "RM") {
      skip_blanks();
      int found = -1;
      for (int m = 12; m >= 1 && found < 0; --m) {
        const std::string r = roman_month(m);
        if (upper(s.substr(i, r.size())) == r) {
          found = m;
          i += r.size();
        }
      }
      if (found < 0) raise(1843, "not a valid month");
      month = found;
    } else if (n == "DD") {
      // The day is checked after the loop, once the month and year are final.
      day = static_cast<int>(read_int(2));
    } else if (n == "DDD") {
      const int doy = static_cast<int>(read_int(3));
      // Uses the year read so far, for the length of the year as well as for turning the day
      // number into month and day, so the year element has to come before DDD.
      if (doy < 1 || doy > (is_leap(year) ? 366 : 365)) raise(1848, "day of year must be between 1 and 365 (366 for leap year)");
      const DateTime dt = DateTime::from_civil(year, 1, 1).add_days(doy - 1);
      month = dt.month();
      day = dt.day();
    } else if (n == "DAY" || n == "DY") {
      // The weekday name has to be a real one, but it does not affect the date.
      if (read_name(kDays, 7, true) < 0) raise(1846, "not a valid day of the week");
    } else if (n == "D") {
      const long long d = read_int(1);
      if (d < 1 || d > 7) raise(1839, "date not valid for month specified");
    } else if (n == "J") {
      julian = read_int(7);
    } else if (n == "HH24") {
      hour = static_cast<int>(read_int(2));
      if (hour > 23) raise(1850, "hour must be between 0 and 23");
    } else if (n == "HH" || n == "HH12") {
      hour = static_cast<int>(read_int(2));
      if (hour < 1 || hour > 12) raise(1849, "hour must be between 1 and 12");
    } else if (n == "MI") {
      minute = static_cast<int>(read_int(2));
      if (minute > 59) raise(1851, "minutes must be between 0 and 59");
    } else if (n == "SS") {
      second = static_cast<int>(read_int(2));
      if (second > 59) raise(1852, "seconds must be between 0 and 59");
    } else if (n == "SSSSS") {
      sssss = read_int(5);
      if (sssss > 86399) raise(1853, "seconds in day must be between 0 and 86399");
    } else if (n.rfind("FF", 0) == 0) {
      skip_blanks();
      std::string f;
      while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])) && f.size() < 9) f += s[i++];
      if (f.empty()) raise(1858, "a non-numeric character was found where a numeric was expected");
      // The digits are a fraction, so they are filled on the right: 5 means 500000 microseconds.
      // Up to nine digits are read, and those after the sixth are dropped.
      f.resize(6, '0');
      micro = std::atoi(f.substr(0, 6).c_str());
    } else if (n == "AM" || n == "PM" || n == "A.M." || n == "P.M.") {
      skip_blanks();
      // Either marker in the model accepts both halves of the day, so pm is valid input for AM.
      const std::string w = upper(s.substr(i, n.size()));
      if (w == "AM" || w == "A.M.") pm = 0;
      else if (w == "PM" || w == "P.M.") pm = 1;
      else raise(1855, "AM/A.M. or PM/P.M. required");
      i += n.size();
    } else if (n == "X") {
      if (i < s.size() && s[i] == '.') ++i;
    } else {
      unsupported("the date format element " + n + " in TO_DATE");
    }
  }
  while (i < s.size() && s[i] == ' ') ++i;
  // Trailing blanks are fine, but other text left after the last element is an error.
  if (i < s.size()) raise(1830, "date format picture ends before converting entire input string");
  // 12 AM becomes 0, 12 PM stays 12 and 1 PM becomes 13. An hour already read as 15 stays 15 with
  // PM.
  if (pm >= 0) hour = hour % 12 + (pm ? 12 : 0);
  // Seconds of the day replace hour, minute and second wherever SSSSS stood in the model: 45296 is
  // 12:34:56.
  if (sssss >= 0) {
    hour = static_cast<int>(sssss / 3600);
    minute = static_cast<int>(sssss / 60 % 60);
    second = static_cast<int>(sssss % 60);
  }
  // A Julian day replaces year, month and day, so it is applied before the range checks below.
  if (julian >= 0) {
    const DateTime dt = DateTime::from_micros((julian - 2440588) * DateTime::kMicrosPerDay);
    year = dt.year();
    month = dt.month();
    day = dt.day();
  }
  // The year is checked before the day, since the length of February depends on it.
  if (year < 1 || year > 9999) year_out_of_range();
  if (day < 1 || day > days_in_month(year, month)) raise(1847, "day of month must be between 1 and last day of month");
  return DateTime::from_civil(year, month, day, hour, minute, second, micro);
}

// Reads the fixed form of DATE and TIMESTAMP literals, independent of any format model. In a
// timestamp the time is optional and missing parts stay zero.
DateTime date_literal(std::string_view s, bool timestamp) {
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, se = 0;
  char frac[16] = "";
  int n = 0;
  const std::string text(s);
  if (timestamp) {
    n = std::sscanf(text.c_str(), "%d-%d-%d %d:%d:%d.%9[0-9]", &y, &mo, &d, &h, &mi, &se, frac);
    if (n < 3) raise(1861, "literal does not match format string");
  } else {
    char extra = 0;
    // The extra character is there to catch trailing text: a count of 4 means something followed
    // the day, so exactly 3 is required.
    n = std::sscanf(text.c_str(), "%d-%d-%d%c", &y, &mo, &d, &extra);
    if (n != 3) raise(1861, "literal does not match format string");
  }
  if (!DateTime::valid_civil(y, mo, d, h, mi, se)) raise(1847, "day of month must be between 1 and last day of month");
  std::string f = frac;
  // Fills or cuts the fraction to six digits; an absent one becomes 000000.
  f.resize(6, '0');
  return DateTime::from_civil(y, mo, d, h, mi, se, std::atoi(f.c_str()));
}

// Goes back to the first moment of the unit that holds the date. IW goes back to Monday, DAY to
// Sunday, while WW and W go back to the weekday on which the year or month began.
DateTime trunc_date(DateTime d, std::string_view format) {
  const std::string f = format.empty() ? "DD" : upper(format);
  const int y = d.year(), m = d.month();
  if (f == "DD" || f == "DDD" || f == "J") return d.date_part();
  if (f == "YYYY" || f == "SYYYY" || f == "YEAR" || f == "SYEAR" || f == "YYY" || f == "YY" || f == "Y")
    return DateTime::from_civil(y, 1, 1);
  if (f == "IYYY" || f == "IYY" || f == "IY" || f == "I") return iso_year_start(iso_year(d));
  // First month of the quarter: August gives 7 / 3 * 3 + 1 in whole numbers, which is 7.
  if (f == "Q") return DateTime::from_civil(y, (m - 1) / 3 * 3 + 1, 1);
  if (f == "MONTH" || f == "MON" || f == "MM" || f == "RM") return DateTime::from_civil(y, m, 1);
  if (f == "WW") return d.date_part().add_days(-((day_of_year(d) - 1) % 7));
  if (f == "IW") return d.date_part().add_days(-((d.day_of_week() + 5) % 7));
  if (f == "W") return d.date_part().add_days(-((d.day() - 1) % 7));
  if (f == "DAY" || f == "DY" || f == "D") return d.date_part().add_days(-(d.day_of_week() - 1));
  if (f == "HH" || f == "HH12" || f == "HH24") return DateTime::from_civil(y, m, d.day(), d.hour());
  if (f == "MI") return DateTime::from_civil(y, m, d.day(), d.hour(), d.minute());
  // Centuries start in years ending in 01, so 2000 goes back to 1901 and 2001 stays.
  if (f == "CC" || f == "SCC") return DateTime::from_civil((y - 1) / 100 * 100 + 1, 1, 1);
  raise(1899, "bad precision specifier");
}

// Moves to the start of the unit or of the next one, with the exact middle going up. Days, months,
// quarters, years and centuries have fixed turning points; weeks and ISO years are measured.
DateTime round_date(DateTime d, std::string_view format) {
  const std::string f = format.empty() ? "DD" : upper(format);
  const int y = d.year(), m = d.month();
  if (f == "DD" || f == "DDD" || f == "J")
    return d.hour() >= 12 ? d.date_part().add_days(1) : d.date_part();
  if (f == "YYYY" || f == "SYYYY" || f == "YEAR" || f == "SYEAR" || f == "YYY" || f == "YY" || f == "Y")
    return DateTime::from_civil(m >= 7 ? y + 1 : y, 1, 1);
  if (f == "Q") {
    const int first = (m - 1) / 3 * 3 + 1;
    // The turning point is the 16th of the quarter's second month: 15 February goes back to 1
    // January, 16 February on to 1 April.
    const bool up = m > first + 1 || (m == first + 1 && d.day() >= 16);
    // add_months carries the fourth quarter into January of the next year.
    return up ? add_months(DateTime::from_civil(y, first, 1), 3) : DateTime::from_civil(y, first, 1);
  }
  if (f == "MONTH" || f == "MON" || f == "MM" || f == "RM")
    return d.day() >= 16 ? add_months(DateTime::from_civil(y, m, 1), 1) : DateTime::from_civil(y, m, 1);
  if (f == "HH" || f == "HH12" || f == "HH24") {
    const DateTime h = DateTime::from_civil(y, m, d.day(), d.hour());
    // Adding seconds, not raising the hour field, lets 23:30 roll over into the next day.
    return d.minute() >= 30 ? h.add_seconds(3600) : h;
  }
  if (f == "MI") {
    const DateTime mi = DateTime::from_civil(y, m, d.day(), d.hour(), d.minute());
    return d.second() >= 30 ? mi.add_seconds(60) : mi;
  }
  // The nearer of the unit's start and the next unit's: a week is 7 days,
  // but the year's last WW week ends at the next year's first day and the
  // month's last W week at the next month's; an ISO year is 52 or 53 weeks.
  const bool iso_year_unit = f == "IYYY" || f == "IYY" || f == "IY" || f == "I";
  if (iso_year_unit || f == "WW" || f == "IW" || f == "W" || f == "DAY" || f == "DY" || f == "D") {
    const DateTime start = trunc_date(d, f);
    std::int64_t next = start.add_days(7).micros();
    if (iso_year_unit) next = iso_year_start(iso_year(d) + 1).micros();
    if (f == "WW") next = std::min(next, DateTime::from_civil(y + 1, 1, 1).micros());
    if (f == "W") next = std::min(next, add_months(DateTime::from_civil(y, m, 1), 1).micros());
    // Doubling the distance avoids halving an odd span. In a full week starting on Sunday,
    // Wednesday noon is exactly half way and goes to the next Sunday.
    return (d.micros() - start.micros()) * 2 >= next - start.micros() ? DateTime::from_micros(next) : start;
  }
  if (f == "CC" || f == "SCC") {
    const int c = (y - 1) / 100 * 100 + 1;
    // Years 51 to 99 go up, and so does a year ending in 00, which closes its century: 1950 gives
    // 1901, 1951 and 2000 both give 2001.
    return DateTime::from_civil(y % 100 >= 51 || y % 100 == 0 ? c + 100 : c, 1, 1);
  }
  raise(1899, "bad precision specifier");
}

void year_out_of_range() { raise(1841, "(full) year must be between -4713 and +9999, and not be 0"); }

DateTime checked_date(DateTime d) {
  // The limits are built on the first call and kept. The last one includes the final microsecond
  // of the year 9999.
  static const std::int64_t first = DateTime::from_civil(1, 1, 1).micros();
  static const std::int64_t last = DateTime::from_civil(9999, 12, 31, 23, 59, 59, 999999).micros();
  if (d.micros() < first || d.micros() > last) year_out_of_range();
  return d;
}

DateTime date_from_days(double days) {
  // Compared as days first, so that no conversion overflows.
  if (!(std::fabs(days) < 4e6)) year_out_of_range();
  return checked_date(DateTime::from_days(days));
}

DateTime add_months(DateTime d, double months) {
  // The limit is 10000 years of months, which keeps the conversion to int in range; NaN fails the
  // comparison too.
  if (!(std::fabs(months) < 120000)) year_out_of_range();
  // Part months are dropped towards zero: 1.9 adds 1 and -1.9 takes away 1.
  const int n = static_cast<int>(std::trunc(months));
  int y = d.year(), m = d.month();
  // The last day of a month maps to the last day of the target month: 29 February 2024 plus 1 is
  // 31 March. Other days are kept or cut to the month's length, so 30 January 2024 plus 1 is 29
  // February.
  const bool last = d.day() == days_in_month(y, m);
  int total = y * 12 + (m - 1) + n;
  y = total / 12;
  m = total % 12 + 1;
  // Has to stand before days_in_month. Going back past the first year can leave a month outside 1
  // to 12, and in that case the year is below 1.
  if (y < 1 || y > 9999) year_out_of_range();
  const int day = last ? days_in_month(y, m) : std::min(d.day(), days_in_month(y, m));
  return DateTime::from_micros(DateTime::from_civil(y, m, day).micros() + d.time_of_day_micros());
}

double months_between(DateTime a, DateTime b) {
  const int months = (a.year() - b.year()) * 12 + (a.month() - b.month());
  const bool a_last = a.day() == days_in_month(a.year(), a.month());
  const bool b_last = b.day() == days_in_month(b.year(), b.month());
  // The same day number, or two month ends, gives a whole count and ignores the time of day: 29
  // February 2024 against 31 January is exactly 1.
  if (a.day() == b.day() || (a_last && b_last)) return months;
  const double days = (a.day() - b.day()) +
                      static_cast<double>(a.time_of_day_micros() - b.time_of_day_micros()) / DateTime::kMicrosPerDay;
  // The remainder is counted in months of 31 days whatever their real length: 15 March against 10
  // February is 1 + 5/31. It is negative when the first date has the earlier day.
  return months + days / 31.0;
}

// The time of day is carried over to the last day.
DateTime last_day(DateTime d) {
  const int y = d.year(), m = d.month();
  return DateTime::from_micros(DateTime::from_civil(y, m, days_in_month(y, m)).micros() + d.time_of_day_micros());
}

DateTime next_day(DateTime d, std::string_view weekday) {
  // The day's abbreviation decides; what follows it is ignored ('sunAAA').
  const std::string w = upper(weekday);
  for (int k = 0; k < 7; ++k) {
    const std::string full = kDays[k];
    if (w.size() >= 3 && w.compare(0, 3, full, 0, 3) == 0) {
      int delta = (k + 1) - d.day_of_week();
      // The result is strictly later: asked for its own weekday, a date moves on 7 days. From
      // Tuesday to Monday is 2 - 3, which becomes 6.
      if (delta <= 0) delta += 7;
      return d.add_days(delta);
    }
  }
  raise(1846, "not a valid day of the week");
}

// --- intervals ----------------------------------------------------------

namespace {

constexpr std::int64_t kMicrosPerSecond = DateTime::kMicrosPerSecond;
constexpr std::int64_t kMicrosPerDay = DateTime::kMicrosPerDay;

[[noreturn]] void invalid_interval() { raise(1867, "the interval is invalid"); }

}  // namespace

// Writes sign, nine-digit days and the time with six decimals: 93784000005 is +000000001
// 02:03:04.000005. Nine digits are enough for the days of a 64-bit microsecond count.
std::string interval_text(std::int64_t micros) {
  const bool negative = micros < 0;
  // Negated as unsigned, so the most negative value has a magnitude too.
  const std::uint64_t a = negative ? 0 - static_cast<std::uint64_t>(micros) : static_cast<std::uint64_t>(micros);
  const std::uint64_t days = a / kMicrosPerDay, rest = a % kMicrosPerDay;
  char buf[64];
  std::snprintf(buf, sizeof buf, "%c%09llu %02llu:%02llu:%02llu.%06llu", negative ? '-' : '+',
                static_cast<unsigned long long>(days), static_cast<unsigned long long>(rest / 3600000000ULL),
                static_cast<unsigned long long>(rest / 60000000ULL % 60),
                static_cast<unsigned long long>(rest / 1000000ULL % 60),
                static_cast<unsigned long long>(rest % 1000000ULL));
  return buf;
}

// Reads the layout that interval_text writes, with an optional sign and fraction and with leading
// zeros not required. The checks on hours, minutes and seconds wait until the whole text has the
// right shape, so a malformed text raises 1867 first.
std::int64_t parse_interval(std::string_view s) {
  std::size_t i = 0;
  auto blanks = [&] {
    while (i < s.size() && s[i] == ' ') ++i;
  };
  // Reads one to max digits into out. This local lambda hides the formatting function of the same
  // name. A third digit, as in 100:00:00, is left over and fails at the next expect.
  auto digits = [&](std::size_t max, std::int64_t& out) {
    const std::size_t start = i;
    out = 0;
    while (i < s.size() && i - start < max && std::isdigit(static_cast<unsigned char>(s[i])))
      out = out * 10 + (s[i++] - '0');
    if (i == start) invalid_interval();
  };
  auto expect = [&](char c) {
    if (i >= s.size() || s[i] != c) invalid_interval();
    ++i;
  };
  blanks();
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  std::int64_t days = 0, hours = 0, minutes = 0, seconds = 0;
  digits(9, days);
  // At least one blank must separate the days from the time; further ones are skipped.
  expect(' ');
  blanks();
  digits(2, hours);
  expect(':');
  digits(2, minutes);
  expect(':');
  digits(2, seconds);
  std::int64_t micros = 0;
  if (i < s.size() && s[i] == '.') {
    ++i;
    std::string frac;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])) && frac.size() < 9) frac += s[i++];
    if (frac.empty()) invalid_interval();
    // Puts the fraction on a microsecond scale, so .5 is 500000; digits after the sixth are
    // dropped.
    frac.resize(6, '0');
    micros = std::atoll(frac.c_str());
  }
  blanks();
  if (i != s.size()) invalid_interval();
  if (hours > 23) raise(1850, "hour must be between 0 and 23");
  if (minutes > 59) raise(1851, "minutes must be between 0 and 59");
  if (seconds > 59) raise(1852, "seconds must be between 0 and 59");
  // Tested before the days are multiplied into microseconds, so that a count over the limit does
  // not reach the arithmetic.
  if (days >= kMaxIntervalDays) raise(1873, "the leading precision of the interval is too small");
  const std::int64_t total =
      days * kMicrosPerDay + ((hours * 60 + minutes) * 60 + seconds) * kMicrosPerSecond + micros;
  return negative ? -total : total;
}

// Turns a count of one unit into microseconds, rounded to the nearest: 1.5 HOUR is 5400000000. The
// unit name may be in either case and have blanks around it.
std::int64_t interval_of_number(double n, std::string_view unit) {
  std::string u = upper(unit);
  while (!u.empty() && u.back() == ' ') u.pop_back();
  while (!u.empty() && u.front() == ' ') u.erase(0, 1);
  double per = 0;
  if (u == "DAY") per = static_cast<double>(kMicrosPerDay);
  else if (u == "HOUR") per = 3600e6;
  else if (u == "MINUTE") per = 60e6;
  else if (u == "SECOND") per = 1e6;
  else raise(1760, "illegal argument for function");
  // The exact decimal figure, so 0.1 hours is 360 seconds to the microsecond.
  const double us = std::round(clean_number(n) * per);
  // The check comes before the cast because converting a double outside the integer's range is
  // undefined. NaN fails the comparison and raises as well.
  if (!(std::fabs(us) < kMaxIntervalMicros)) raise(1873, "the leading precision of the interval is too small");
  return static_cast<std::int64_t>(us);
}

}  // namespace orvex::simdb::oracle
