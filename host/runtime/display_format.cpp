#include "host/runtime/display_format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "host/runtime/functions.h"

namespace orvex {

namespace {

char lower_ascii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool equals_nocase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (lower_ascii(a[i]) != lower_ascii(b[i])) return false;
  return true;
}

std::string_view trim_spaces(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

// --- reading a picture ---------------------------------------------------
// Quoted text ("...") and an escaped character (\x) stand as written; a
// bracketed word ([shortdate], [red]) is a directive. The same reading
// splits sections and finds placeholders, so a ";" or "#" inside quotes
// never counts.

enum class Piece { Literal, Bracket, Char };

struct Token {
  Piece kind;
  std::string_view text;  // literal text, the bracket's inner word, or one character
  char ch = 0;            // a one-byte character as itself, else 0
};

class Scanner {
 public:
  explicit Scanner(std::string_view s) : s_(s) {}
  std::size_t pos() const { return i_; }
  bool next(Token& t) {
    if (i_ >= s_.size()) return false;
    const char c = s_[i_];
    if (c == '"') {
      const std::size_t close = s_.find('"', i_ + 1);
      const std::size_t end = close == std::string_view::npos ? s_.size() : close;
      t = {Piece::Literal, s_.substr(i_ + 1, end - i_ - 1)};
      i_ = close == std::string_view::npos ? s_.size() : close + 1;
      return true;
    }
    if (c == '\\' && i_ + 1 < s_.size()) {
      const std::size_t end = rt::utf8_next(s_, i_ + 1);
      t = {Piece::Literal, s_.substr(i_ + 1, end - i_ - 1)};
      i_ = end;
      return true;
    }
    if (c == '[') {
      const std::size_t close = s_.find(']', i_ + 1);
      if (close != std::string_view::npos) {
        t = {Piece::Bracket, s_.substr(i_ + 1, close - i_ - 1)};
        i_ = close + 1;
        return true;
      }
    }
    const std::size_t end = rt::utf8_next(s_, i_);
    t = {Piece::Char, s_.substr(i_, end - i_), end == i_ + 1 ? c : '\0'};
    i_ = end;
    return true;
  }

 private:
  std::string_view s_;
  std::size_t i_ = 0;
};

struct Sections {
  std::string_view part[3];
  int count = 0;
};

// Up to three sections split by ";": positive (and the only one), negative,
// zero. Anything after a third ";" is ignored.
Sections split_sections(std::string_view picture) {
  Sections out;
  Scanner sc(picture);
  Token t;
  std::size_t start = 0;
  while (sc.next(t)) {
    if (t.ch == ';') {
      out.part[out.count++] = picture.substr(start, sc.pos() - 1 - start);
      start = sc.pos();
      if (out.count == 3) return out;
    }
  }
  out.part[out.count++] = picture.substr(start);
  return out;
}

bool is_general(std::string_view section) { return equals_nocase(trim_spaces(section), "[general]"); }

// --- numbers ----------------------------------------------------------------

bool is_digit_slot(const Token& t) { return t.ch == '#' || t.ch == '0'; }
bool is_char(const Token& t, char c) { return t.ch == c; }

constexpr std::size_t kNone = static_cast<std::size_t>(-1);

// Where the digits of a number picture go.
struct NumberLayout {
  std::size_t int_slots = 0;
  std::size_t int_min = 0;      // integer digits always shown ("0" slots from the leftmost on)
  std::size_t frac_slots = 0;
  std::size_t frac_min = 0;     // decimals always shown (up to the last "0" slot)
  std::size_t point = kNone;    // token index of the decimal point
  std::size_t first_int = kNone;  // token indexes of the first and last integer slot
  std::size_t last_int = kNone;
  bool grouped = false;
  bool percent = false;
  bool has_digits = false;
};

// One pass: the decimal point is the first "." next to a digit slot; the
// slots before it are the integer's, those after it the decimals'; a ","
// between integer slots asks for thousands separators.
NumberLayout read_number_layout(std::string_view section) {
  NumberLayout L;
  std::size_t first_zero_int = kNone;
  bool comma_after_int = false;
  Scanner sc(section);
  Token t, prev{Piece::Literal, {}};
  for (std::size_t k = 0; sc.next(t); prev = t, ++k) {
    if (L.point == kNone && is_char(t, '.') && is_digit_slot(prev)) {
      L.point = k;
      continue;
    }
    if (L.point == kNone && is_char(prev, '.') && is_digit_slot(t)) L.point = k - 1;
    if (is_digit_slot(t)) {
      L.has_digits = true;
      if (L.point == kNone) {
        if (L.first_int == kNone) L.first_int = k;
        L.last_int = k;
        L.grouped |= comma_after_int;
        if (t.ch == '0' && first_zero_int == kNone) first_zero_int = L.int_slots;
        ++L.int_slots;
      } else {
        ++L.frac_slots;
        if (t.ch == '0') L.frac_min = L.frac_slots;
      }
    } else if (is_char(t, '%')) {
      L.percent = true;
    } else if (is_char(t, ',') && L.first_int != kNone && L.point == kNone) {
      comma_after_int = true;
    }
  }
  if (first_zero_int != kNone) L.int_min = L.int_slots - first_zero_int;
  return L;
}

// The decimal digits of a magnitude, rounded half away from zero to a
// number of decimals on its shortest decimal form, so that 2.675 rounds to
// 2.68 although its binary value lies just below. Percent moves the point
// two places in the digits, not in binary.
class DecimalDigits {
 public:
  static constexpr std::size_t kMaxDecimals = 340;

  DecimalDigits(double magnitude, bool percent, std::size_t decimals) {
    decimals = std::min(decimals, kMaxDecimals);
    buf_[0] = '0';
    char text[400];
    const auto res = std::to_chars(text, text + sizeof text, magnitude, std::chars_format::fixed);
    const std::string_view s(text, static_cast<std::size_t>(res.ptr - text));
    const std::size_t dot = std::min(s.find('.'), s.size());
    // buf_[0] is kept free for a carry out of the leading digit.
    std::size_t n = 1;
    for (char c : s)
      if (c != '.') buf_[n++] = c;
    std::size_t point = 1 + dot + (percent ? 2 : 0);
    const std::size_t want = point + decimals;
    while (n < want) buf_[n++] = '0';
    if (n > want) {
      const bool up = buf_[want] >= '5';
      n = want;
      if (up) {
        std::size_t i = n;
        while (i > 1 && buf_[i - 1] == '9') buf_[--i] = '0';
        if (i > 1) {
          ++buf_[i - 1];
        } else {
          buf_[0] = '1';  // 9.99 -> 10.00
        }
      }
    }
    begin_ = 0;
    while (begin_ < point && buf_[begin_] == '0') ++begin_;  // no leading zeros
    point_ = point;
    end_ = n;
    zero_ = std::all_of(buf_ + begin_, buf_ + end_, [](char c) { return c == '0'; });
  }

  std::string_view integer() const { return {buf_ + begin_, point_ - begin_}; }
  std::string_view fraction() const { return {buf_ + point_, end_ - point_}; }
  bool zero() const { return zero_; }

 private:
  char buf_[400 + kMaxDecimals + 8];
  std::size_t begin_ = 1, point_ = 1, end_ = 1;
  bool zero_ = true;
};

void format_number(std::string& out, double d, std::string_view section, const NumberLayout& L,
                   bool show_sign) {
  const DecimalDigits digits(std::fabs(d), L.percent, L.frac_slots);
  const std::string_view ints = digits.integer();
  std::string_view frac = digits.fraction();
  while (frac.size() > L.frac_min && frac.back() == '0') frac.remove_suffix(1);

  // The integer digits padded with zeros to the required count.
  const std::size_t pad = L.int_min > ints.size() ? L.int_min - ints.size() : 0;
  const std::size_t total = ints.size() + pad;
  auto emit_int_digit = [&](std::size_t j) {
    if (L.grouped && j > 0 && (total - j) % 3 == 0) out += ',';
    out += j < pad ? '0' : ints[j - pad];
  };

  bool sign_due = show_sign && d < 0 && !digits.zero();
  std::size_t int_slot = 0, frac_slot = 0, k = 0;
  Scanner sc(section);
  Token t;
  for (; sc.next(t); ++k) {
    const bool is_point = k == L.point;
    if (sign_due && (is_digit_slot(t) || is_point)) {
      out += '-';
      sign_due = false;
    }
    if (is_point) {
      if (L.int_slots == 0)
        for (std::size_t j = 0; j < total; ++j) emit_int_digit(j);
      if (!frac.empty()) out += '.';
    } else if (is_digit_slot(t) && (L.point == kNone || k < L.point)) {
      // Slots fill from the right; the leftmost takes every digit left over.
      const std::size_t from_right = L.int_slots - 1 - int_slot;
      if (int_slot == 0) {
        for (std::size_t j = 0; j + from_right < total; ++j) emit_int_digit(j);
      } else if (from_right < total) {
        emit_int_digit(total - 1 - from_right);
      }
      ++int_slot;
    } else if (is_digit_slot(t)) {
      if (frac_slot < frac.size()) out += frac[frac_slot];
      ++frac_slot;
    } else if (is_char(t, ',') && L.grouped && k > L.first_int && k < L.last_int) {
      // a grouping mark: the separators come with the digits
    } else if (t.kind != Piece::Bracket) {
      out += t.text;  // literals, blanks and "%" as written; bracketed colours are dropped
    }
  }
}

void format_number_value(std::string& out, double d, std::string_view picture) {
  if (!std::isfinite(d)) {
    out += number_to_text(d);
    return;
  }
  const Sections sections = split_sections(picture);
  std::string_view section = sections.part[0];
  bool show_sign = true;
  if (d < 0 && sections.count >= 2) {
    section = sections.part[1];
    show_sign = false;
  } else if (d == 0 && sections.count >= 3) {
    section = sections.part[2];
  }
  const NumberLayout first = read_number_layout(sections.part[0]);
  if (is_general(section) || !first.has_digits) {
    out += number_to_text(d);
    return;
  }
  format_number(out, d, section, section.data() == sections.part[0].data() ? first
                                                                            : read_number_layout(section),
                show_sign);
}

// --- dates and times ------------------------------------------------------

const char* const kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                               "July",    "August",   "September", "October", "November", "December"};
const char* const kDays[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

bool is_stamp_letter(char c) {
  c = lower_ascii(c);
  return c == 'y' || c == 'm' || c == 'd' || c == 'h' || c == 's' || c == 'f';
}

bool starts_with_nocase(std::string_view s, std::size_t i, std::string_view word) {
  return s.size() - i >= word.size() && equals_nocase(s.substr(i, word.size()), word);
}

// Runs of one date letter ("yyyy", "MM") with the bracketed shorthands.
struct StampToken {
  enum Kind { Literal, Run, AmPm, ShortDate, TimeOfDay, General, Ignored } kind;
  char letter = 0;  // lower case, for a run
  std::size_t length = 0;
  std::string_view text;
};

class StampScanner {
 public:
  explicit StampScanner(std::string_view s) : s_(s) {}
  bool next(StampToken& t) {
    if (i_ >= s_.size()) return false;
    const char c = s_[i_];
    if (is_stamp_letter(c)) {
      std::size_t j = i_;
      while (j < s_.size() && lower_ascii(s_[j]) == lower_ascii(c)) ++j;
      t = {StampToken::Run, lower_ascii(c), j - i_, s_.substr(i_, j - i_)};
      i_ = j;
      return true;
    }
    if (starts_with_nocase(s_, i_, "am/pm")) {
      t = {StampToken::AmPm, 0, 5, s_.substr(i_, 5)};
      i_ += 5;
      return true;
    }
    Scanner sc(s_.substr(i_));
    Token tok;
    sc.next(tok);
    i_ += sc.pos();
    if (tok.kind == Piece::Bracket) {
      StampToken::Kind kind = StampToken::Ignored;
      if (equals_nocase(tok.text, "shortdate")) kind = StampToken::ShortDate;
      if (equals_nocase(tok.text, "time")) kind = StampToken::TimeOfDay;
      if (equals_nocase(tok.text, "general")) kind = StampToken::General;
      t = {kind, 0, 0, tok.text};
    } else {
      t = {StampToken::Literal, 0, 0, tok.text};
    }
    return true;
  }
  std::size_t pos() const { return i_; }

 private:
  std::string_view s_;
  std::size_t i_ = 0;
};

// The letter of the next run after position i, or 0.
char next_run_letter(std::string_view s, std::size_t i) {
  StampScanner sc(s.substr(i));
  StampToken t;
  while (sc.next(t))
    if (t.kind == StampToken::Run) return t.letter;
  return 0;
}

// A date picture has a year, month, day, hour, minute or second, or a
// bracketed shorthand, and no digit slot: "#,##0 days" is a number picture.
bool is_stamp_picture(std::string_view section) {
  {
    Scanner sc(section);
    Token t;
    while (sc.next(t))
      if (is_digit_slot(t)) return false;
  }
  StampScanner sc(section);
  StampToken t;
  while (sc.next(t)) {
    if (t.kind == StampToken::Run && t.letter != 'f') return true;
    if (t.kind == StampToken::ShortDate || t.kind == StampToken::TimeOfDay) return true;
  }
  return false;
}

void append_padded(std::string& out, long n, std::size_t width) {
  char buf[24];
  const auto res = std::to_chars(buf, buf + sizeof buf, n);
  for (std::size_t len = static_cast<std::size_t>(res.ptr - buf); len < width; ++len) out += '0';
  out.append(buf, res.ptr);
}

// The fields of a stamp, worked out once per value.
struct Fields {
  int year, month, day, hour, minute, second, microsecond, weekday;
  explicit Fields(const DateTime& t) {
    const DateTime date = t.date_part();
    year = date.year();
    month = date.month();
    day = date.day();
    weekday = date.day_of_week();
    const std::int64_t us = t.time_of_day_micros();
    microsecond = static_cast<int>(us % DateTime::kMicrosPerSecond);
    const std::int64_t secs = us / DateTime::kMicrosPerSecond;
    hour = static_cast<int>(secs / 3600);
    minute = static_cast<int>(secs / 60 % 60);
    second = static_cast<int>(secs % 60);
  }
};

void append_date(std::string& out, const Fields& t) {
  append_padded(out, t.year, 4);
  out += '-';
  append_padded(out, t.month, 2);
  out += '-';
  append_padded(out, t.day, 2);
}

void append_time(std::string& out, const Fields& t) {
  append_padded(out, t.hour, 2);
  out += ':';
  append_padded(out, t.minute, 2);
  out += ':';
  append_padded(out, t.second, 2);
}

void format_stamp(std::string& out, const Value& v, std::string_view section) {
  const Fields t(v.as_datetime());
  bool twelve_hour = false;
  {
    StampScanner sc(section);
    StampToken tok;
    while (sc.next(tok)) twelve_hour |= tok.kind == StampToken::AmPm;
  }
  StampScanner sc(section);
  StampToken tok;
  char prev_run = 0;
  while (sc.next(tok)) {
    switch (tok.kind) {
      case StampToken::Literal: out += tok.text; break;
      case StampToken::Ignored: break;
      case StampToken::ShortDate: append_date(out, t); break;
      case StampToken::TimeOfDay: append_time(out, t); break;
      case StampToken::General: out += v.to_string(); break;
      case StampToken::AmPm: {
        const bool pm = t.hour >= 12;
        const bool upper_case = tok.text[0] == 'A';
        out += upper_case ? (pm ? "PM" : "AM") : (pm ? "pm" : "am");
        break;
      }
      case StampToken::Run: {
        const std::size_t n = tok.length;
        switch (tok.letter) {
          case 'y':
            if (n >= 3) {
              append_padded(out, t.year, 4);
            } else {
              append_padded(out, t.year % 100, 2);
            }
            break;
          case 'm': {
            const bool minutes = n <= 2 && (prev_run == 'h' || next_run_letter(section, sc.pos()) == 's');
            if (minutes) {
              append_padded(out, t.minute, n);
            } else if (n <= 2) {
              append_padded(out, t.month, n);
            } else {
              const std::string_view name = kMonths[t.month - 1];
              out += n == 3 ? name.substr(0, 3) : name;
            }
            break;
          }
          case 'd':
            if (n <= 2) {
              append_padded(out, t.day, n);
            } else {
              const std::string_view name = kDays[t.weekday - 1];
              out += n == 3 ? name.substr(0, 3) : name;
            }
            break;
          case 'h': {
            int h = t.hour;
            if (twelve_hour) h = h % 12 == 0 ? 12 : h % 12;
            append_padded(out, h, std::min<std::size_t>(n, 2));
            break;
          }
          case 's': append_padded(out, t.second, std::min<std::size_t>(n, 2)); break;
          case 'f': {
            char buf[8];
            std::snprintf(buf, sizeof buf, "%06d", t.microsecond);
            out.append(buf, std::min<std::size_t>(n, 6));
            break;
          }
          default: break;
        }
        prev_run = tok.letter;
        break;
      }
    }
  }
}

// --- texts --------------------------------------------------------------------

// "@" takes the next character of the text, or a blank once the text is used up.
void format_text_mask(std::string& out, std::string_view text, std::string_view section) {
  std::size_t i = 0;
  Scanner sc(section);
  Token t;
  while (sc.next(t)) {
    if (is_char(t, '@')) {
      if (i < text.size()) {
        const std::size_t end = rt::utf8_next(text, i);
        out.append(text.substr(i, end - i));
        i = end;
      } else {
        out += ' ';
      }
    } else if (t.kind != Piece::Bracket) {
      out += t.text;
    }
  }
}

bool has_text_slot(std::string_view section) {
  Scanner sc(section);
  Token t;
  while (sc.next(t))
    if (is_char(t, '@')) return true;
  return false;
}

}  // namespace

std::string format_value(const Value& v, std::string_view picture) {
  std::string out;
  switch (v.type()) {
    case ValueType::Null: break;
    case ValueType::Number: format_number_value(out, v.as_number(), picture); break;
    case ValueType::Text: {
      const std::string_view section = split_sections(picture).part[0];
      if (has_text_slot(section)) {
        format_text_mask(out, v.as_text(), section);
      } else {
        out = v.as_text();
      }
      break;
    }
    case ValueType::Date:
    case ValueType::Time:
    case ValueType::DateTime: {
      const std::string_view section = split_sections(picture).part[0];
      if (!is_general(section) && is_stamp_picture(section)) {
        format_stamp(out, v, section);
      } else {
        out = v.to_string();
      }
      break;
    }
    case ValueType::Boolean: out = v.to_string(); break;
  }
  return out;
}

}  // namespace orvex
