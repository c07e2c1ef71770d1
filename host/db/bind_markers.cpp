#include "host/db/bind_markers.h"

#include <cctype>

namespace orvex::db {

namespace {

bool ident_start(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }
bool ident_char(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_' || c == '$' || c == '#'; }

// The closing delimiter of a q'X...X' literal opened with X.
char q_close(char open) {
  switch (open) {
    case '[': return ']';
    case '{': return '}';
    case '<': return '>';
    case '(': return ')';
    default: return open;
  }
}

// Skips what begins at i when it is a literal, a quoted name or a comment;
// returns the index after it, or i when nothing is skipped there. An
// unterminated one runs to the end: the server reports it.
std::size_t skip_quoted(std::string_view s, std::size_t i) {
  const std::size_t n = s.size();
  const char c = s[i];
  if (c == '-' && i + 1 < n && s[i + 1] == '-') {
    const std::size_t e = s.find('\n', i);
    return e == std::string_view::npos ? n : e + 1;
  }
  if (c == '/' && i + 1 < n && s[i + 1] == '*') {
    const std::size_t e = s.find("*/", i + 2);
    return e == std::string_view::npos ? n : e + 2;
  }
  if (c == '"') {
    const std::size_t e = s.find('"', i + 1);
    return e == std::string_view::npos ? n : e + 1;
  }
  // q'X...X', Nq'X...X'.
  std::size_t q = i;
  if ((c == 'n' || c == 'N') && i + 1 < n && (s[i + 1] == 'q' || s[i + 1] == 'Q')) q = i + 1;
  if ((s[q] == 'q' || s[q] == 'Q') && q + 2 < n && s[q + 1] == '\'') {
    const char close = q_close(s[q + 2]);
    for (std::size_t k = q + 3; k + 1 < n; ++k)
      if (s[k] == close && s[k + 1] == '\'') return k + 2;
    return n;
  }
  if (c == '\'') {
    for (std::size_t k = i + 1; k < n; ++k) {
      if (s[k] != '\'') continue;
      if (k + 1 < n && s[k + 1] == '\'') {
        ++k;
        continue;
      }
      return k + 1;
    }
    return n;
  }
  return i;
}

}  // namespace

std::vector<BindPlace> find_binds(std::string_view s) {
  std::vector<BindPlace> out;
  const std::size_t n = s.size();
  for (std::size_t i = 0; i < n;) {
    const std::size_t skipped = skip_quoted(s, i);
    if (skipped != i) {
      i = skipped;
      continue;
    }
    // An identifier is passed whole, so that the q of "seq'..." or a name
    // ending in n is never read as a literal's prefix.
    if (ident_start(s[i])) {
      while (i < n && ident_char(s[i])) ++i;
      continue;
    }
    if (s[i] != ':' || i + 1 >= n) {
      ++i;
      continue;
    }
    const char next = s[i + 1];
    if (next == '=' || next == ':') {
      i += 2;
      continue;
    }
    BindPlace p;
    p.begin = i;
    if (next == '"') {
      const std::size_t e = s.find('"', i + 2);
      if (e == std::string_view::npos) break;
      p.name = std::string(s.substr(i + 2, e - i - 2));
      p.end = e + 1;
    } else if (ident_start(next) || std::isdigit(static_cast<unsigned char>(next))) {
      std::size_t e = i + 1;
      while (e < n && ident_char(s[e])) ++e;
      for (std::size_t k = i + 1; k < e; ++k)
        p.name += static_cast<char>(std::toupper(static_cast<unsigned char>(s[k])));
      p.end = e;
    } else {
      ++i;
      continue;
    }
    i = p.end;
    out.push_back(std::move(p));
  }
  return out;
}

std::string with_markers(std::string_view sql, const std::vector<BindPlace>& places,
                         const std::vector<std::size_t>& markers) {
  std::string out;
  out.reserve(sql.size() + places.size() * 2);
  std::size_t at = 0;
  for (std::size_t i = 0; i < places.size(); ++i) {
    out.append(sql.substr(at, places[i].begin - at));
    const std::size_t count = i < markers.size() && markers[i] > 0 ? markers[i] : 1;
    for (std::size_t k = 0; k < count; ++k) out += k ? ", ?" : "?";
    at = places[i].end;
  }
  out.append(sql.substr(at));
  return out;
}

bool binds_in_out(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size()) {
    if (std::isspace(static_cast<unsigned char>(s[i]))) {
      ++i;
      continue;
    }
    const std::size_t skipped = skip_quoted(s, i);
    if (skipped == i || s[i] == '\'' || s[i] == '"') break;
    i = skipped;
  }
  std::string word;
  while (i < s.size() && ident_char(s[i])) word += static_cast<char>(std::toupper(static_cast<unsigned char>(s[i++])));
  return word == "BEGIN" || word == "DECLARE" || word == "CALL";
}

}  // namespace orvex::db
