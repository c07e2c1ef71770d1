// The edit mask: reading and writing its text through the mask.

#include <cctype>

#include "host/runtime/controls.h"
#include "host/runtime/display_format.h"
#include "host/runtime/functions.h"
#include "host/runtime/utf8.h"

namespace orvex::rt {

namespace {

char lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }
bool digit(char c) { return c >= '0' && c <= '9'; }

std::string trim(std::string_view s) {
  std::size_t b = 0, e = s.size();
  while (b < e && (s[b] == ' ' || s[b] == '\t')) ++b;
  while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t')) --e;
  return std::string(s.substr(b, e - b));
}

// A date or time field of a mask: y (yyyy), Y (yy), M (month), d, h,
// m (minutes: "mm" after "hh"), s; at a byte position, two or four digits.
struct Field {
  char kind;
  std::size_t pos, len;
};

std::vector<Field> layout(std::string_view mask) {
  std::vector<Field> out;
  bool after_hour = false;
  for (std::size_t i = 0; i < mask.size();) {
    const char c = lower(mask[i]);
    std::size_t n = 0;
    while (i + n < mask.size() && lower(mask[i + n]) == c) ++n;
    if (c == 'y' && n >= 4) {
      out.push_back({'y', i, 4});
      i += 4;
    } else if (c == 'y' && n == 2) {
      out.push_back({'Y', i, 2});
      i += 2;
    } else if ((c == 'm' || c == 'd' || c == 'h' || c == 's') && n >= 2) {
      char kind = c;
      if (c == 'm') kind = after_hour ? 'm' : 'M';
      if (c == 'h') after_hour = true;
      out.push_back({kind, i, 2});
      i += 2;
    } else {
      ++i;
    }
  }
  return out;
}

// A text laid out as the mask lays out its fields ("20261220" under "yyyymmdd").
bool parse_by_layout(std::string_view mask, std::string_view text, DateTime& out) {
  if (text.size() != mask.size()) return false;
  const auto fields = layout(mask);
  if (fields.empty()) return false;
  int y = 1970, mo = 1, d = 1, h = 0, mi = 0, s = 0;
  for (const Field& f : fields) {
    int v = 0;
    for (std::size_t k = 0; k < f.len; ++k) {
      const char c = text[f.pos + k];
      if (!digit(c)) return false;
      v = v * 10 + (c - '0');
    }
    switch (f.kind) {
      case 'y': y = v; break;
      case 'Y': y = v < 50 ? 2000 + v : 1900 + v; break;
      case 'M': mo = v; break;
      case 'd': d = v; break;
      case 'h': h = v; break;
      case 'm': mi = v; break;
      case 's': s = v; break;
      default: break;
    }
  }
  if (!DateTime::valid_civil(y, mo, d, h, mi, s)) return false;
  out = DateTime::from_civil(y, mo, d, h, mi, s);
  return true;
}

// --- string masks ---

bool is_place(const std::string& m) { return m == "@" || m == "#" || m == "a" || m == "!" || m == "^"; }

bool fits(const std::string& place, const std::string& ch) {
  const auto c = static_cast<unsigned char>(ch[0]);
  if (place == "#") return ch.size() == 1 && std::isdigit(c);
  if (place == "a") return ch.size() > 1 || std::isalnum(c);
  return true;
}

std::string shaped(const std::string& place, std::string ch) {
  if (ch.size() == 1 && place == "!") ch[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(ch[0])));
  if (ch.size() == 1 && place == "^") ch[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(ch[0])));
  return ch;
}

// The characters a text puts into the mask's places.
std::string places_of(std::string_view mask, std::string_view text) {
  const auto mc = utf8::chars(mask);
  const auto tc = utf8::chars(text);
  std::string raw;
  bool same_shape = mc.size() == tc.size();
  for (std::size_t i = 0; same_shape && i < mc.size(); ++i)
    if (!is_place(mc[i]) && mc[i] != tc[i]) same_shape = false;
  if (same_shape) {
    for (std::size_t i = 0; i < mc.size(); ++i)
      if (is_place(mc[i])) raw += fits(mc[i], tc[i]) ? shaped(mc[i], tc[i]) : std::string(" ");
    return raw;
  }
  std::size_t next = 0;  // the next place in the mask
  for (const std::string& ch : tc) {
    while (next < mc.size() && !is_place(mc[next])) ++next;
    if (next == mc.size()) break;
    if (!fits(mc[next], ch)) continue;  // a character the place refuses is not taken
    raw += shaped(mc[next], ch);
    ++next;
  }
  return raw;
}

std::string fill(std::string_view mask, std::string_view raw) {
  const auto rc = utf8::chars(raw);
  std::size_t next = 0;
  std::string out;
  for (const std::string& m : utf8::chars(mask)) {
    if (is_place(m))
      out += next < rc.size() ? rc[next++] : std::string(" ");
    else
      out += m;
  }
  return out;
}

}  // namespace

const char* mask_type_name(MaskType t) {
  switch (t) {
    case MaskType::String: return "string";
    case MaskType::Numeric: return "numeric";
    case MaskType::Date: return "date";
    case MaskType::Time: return "time";
    case MaskType::DateTime: return "datetime";
  }
  return "string";
}

std::optional<NumericPlaces> numeric_places(std::string_view mask) {
  NumericPlaces p;
  bool after = false;
  for (char c : mask) {
    if (c == '#' || c == '0') {
      (after ? p.fraction : p.whole)++;
    } else if (c == '.') {
      if (after) return std::nullopt;
      after = true;
    } else if (c == ',') {
      p.grouping = true;
    } else if (c != ' ') {
      return std::nullopt;
    }
  }
  if (p.whole == 0 && p.fraction == 0) return std::nullopt;
  return p;
}

bool numeric_mask_takes(std::string_view mask, std::string_view text) {
  const std::optional<NumericPlaces> p = numeric_places(mask);
  if (!p) return true;  // a mask of another kind leaves the check to what reads the text
  const std::string t = trim(text);
  if (t.empty()) return true;
  int whole = 0, fraction = 0;
  bool after = false, any = false;
  for (char c : t) {
    if (digit(c)) {
      (after ? fraction : whole)++;
      any = true;
    } else if (c == '.' && !after && p->fraction > 0) {
      after = true;
    } else if (c == ',' && p->grouping && !after) {
      continue;
    } else {
      return false;
    }
  }
  return any && whole <= p->whole && fraction <= p->fraction;
}

Value EditMask::read(const std::string& text) const {
  if (type_ == MaskType::String && mask_.empty()) return text.empty() ? Value() : Value(text);  // no mask yet
  if (type_ == MaskType::String) {
    std::string raw = places_of(mask_, text);
    return raw.empty() ? Value() : Value(std::move(raw));
  }
  const std::string t = trim(text);
  if (t.empty()) return Value();
  DateTime dt;
  switch (type_) {
    case MaskType::Numeric: {
      std::string s;
      for (char c : t)
        if (c != ',') s += c;
      double d = 0;
      return parse_number(s, d) ? Value(d) : Value();
    }
    case MaskType::Date:
      if (parse_by_layout(mask_, t, dt) || parse_datetime(t, dt)) return Value::date(dt);
      return Value();
    case MaskType::DateTime:
      if (parse_by_layout(mask_, t, dt) || parse_datetime(t, dt)) return Value::datetime(dt);
      return Value();
    case MaskType::Time:
      if (parse_by_layout(mask_, t, dt) || parse_datetime(t, dt) || parse_datetime("1970-01-01 " + t, dt))
        return Value::time(dt);
      return Value();
    case MaskType::String: break;
  }
  return Value();
}

EditMask& EditMask::set_mask(MaskType type, std::string mask) {
  const std::string shown = text();
  type_ = type;
  mask_ = std::move(mask);
  value_ = read(shown);
  set_minmax(minmax_);
  return *this;
}

EditMask& EditMask::set_minmax(std::string range) {
  minmax_ = std::move(range);
  lowest_ = highest_ = Value();
  const auto tilde = minmax_.find('~');
  if (tilde != std::string::npos) {
    lowest_ = read(minmax_.substr(0, tilde));
    highest_ = read(minmax_.substr(tilde + 1));
  }
  return *this;
}

std::string EditMask::text() const {
  if (value_.is_null()) return "";
  if (type_ == MaskType::String) return mask_.empty() ? value_.as_text() : fill(mask_, value_.as_text());
  return format_value(value_, mask_);
}

void EditMask::set_text(std::string t) {
  value_ = read(t);
  forget_user_change();
}

void EditMask::set_value(const Value& v) {
  forget_user_change();
  if (v.is_null()) {
    value_ = Value();
  } else if (v.is_stamp() && type_ == MaskType::Date) {
    value_ = Value::date(v.as_datetime());
  } else if (v.is_stamp() && type_ == MaskType::DateTime) {
    value_ = Value::datetime(v.as_datetime());
  } else if (v.is_stamp() && type_ == MaskType::Time) {
    value_ = Value::time(v.as_datetime());
  } else if (v.is_number() && type_ == MaskType::Numeric) {
    value_ = v;
  } else {
    value_ = read(v.to_string());
  }
}

bool EditMask::user_type(const std::string& text) {
  if (display_only()) return false;
  if (type_ == MaskType::Numeric && !numeric_mask_takes(mask_, text)) return false;
  Value v = read(text);
  if (v.is_null() && !trim(text).empty()) return false;  // the mask takes none of it
  setfocus();
  const std::string before = this->text();
  const bool same_value = v == value_;
  value_ = std::move(v);
  if (this->text() != before || !same_value) note_user_change();
  return true;
}

bool EditMask::user_spin(int steps) {
  if (!spin_ || display_only() || steps == 0 || type_ == MaskType::String) return false;
  const std::string before = text();
  if (type_ == MaskType::Numeric) {
    double v = value_.is_number() ? value_.as_number() : (lowest_.is_number() ? lowest_.as_number() : 0);
    v += steps * increment_;
    if (lowest_.is_number() && v < lowest_.as_number()) v = lowest_.as_number();
    if (highest_.is_number() && v > highest_.as_number()) v = highest_.as_number();
    value_ = Value(v);
  } else {
    if (!value_.is_stamp()) return false;
    DateTime t = value_.as_datetime();
    t = type_ == MaskType::Time ? t.add_seconds(steps * increment_ * 60) : t.add_days(steps * increment_);
    if (lowest_.is_stamp() && t < lowest_.as_datetime()) t = lowest_.as_datetime();
    if (highest_.is_stamp() && t > highest_.as_datetime()) t = highest_.as_datetime();
    value_ = type_ == MaskType::Date   ? Value::date(t)
             : type_ == MaskType::Time ? Value::time(t)
                                       : Value::datetime(t);
  }
  if (text() != before) note_user_change();
  return true;
}

void EditMask::add_look(Properties& out) const {
  EditBase::add_look(out);
  out.emplace_back("autoskip", Value(autoskip_));
}

void EditMask::add_properties(Properties& out) const {
  EditBase::add_properties(out);
  out.emplace_back("mask", Value(mask_));
  out.emplace_back("masktype", Value(mask_type_name(type_)));
  out.emplace_back("spin", Value(spin_));
  out.emplace_back("increment", Value(increment_));
  out.emplace_back("minmax", Value(minmax_));
  out.emplace_back("value", value_);
}

}  // namespace orvex::rt
