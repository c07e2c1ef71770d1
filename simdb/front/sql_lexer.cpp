/*
 * Splits an Oracle SQL or PL/SQL text into tokens in one left-to-right pass. Whitespace and
 * comments are dropped, except that an optimizer hint is carried to the token after it. A branch
 * recognizes its token from the first few bytes, moves the cursor past it and only then records
 * it, so the order of the branches decides what an ambiguous start means. An unterminated literal,
 * quoted name or comment raises an ORA error instead of giving a partial token.
 */
#include "simdb/front/sql_lexer.h"

#include <cctype>

#include "simdb/ora_error.h"

namespace orvex::simdb {

namespace {

// Bytes from 0x80 up count as letters, which keeps a UTF-8 name in one piece. An underscore, $ or
// # can continue a name but not start one.
bool ident_start(unsigned char c) { return std::isalpha(c) || c >= 0x80; }
bool ident_char(unsigned char c) {
  return std::isalnum(c) || c == '_' || c == '$' || c == '#' || c >= 0x80;
}

std::string upper_ascii(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

char closing_quote(char open) {
  switch (open) {
    case '[': return ']';
    case '{': return '}';
    case '(': return ')';
    case '<': return '>';
    default: return open;
  }
}

}  // namespace

std::vector<Token> tokenize(std::string_view s) {
  std::vector<Token> out;
  std::string hint;
  std::size_t i = 0;
  const std::size_t n = s.size();
  // Call it only after i has moved past the token: raw is cut from start up to i. The pending hint
  // moves to this token and is cleared, so no later token gets it.
  auto push = [&](Tok kind, std::string text, std::size_t start) {
    Token t;
    t.kind = kind;
    t.text = std::move(text);
    t.raw = std::string(s.substr(start, i - start));
    t.pos = start;
    t.hint = std::move(hint);
    hint.clear();
    out.push_back(std::move(t));
  };
  while (i < n) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    if (std::isspace(c)) {
      ++i;
      continue;
    }
    const std::size_t start = i;
    if (c == '-' && i + 1 < n && s[i + 1] == '-') {
      const std::size_t nl = s.find('\n', i);
      i = nl == std::string_view::npos ? n : nl + 1;
      continue;
    }
    if (c == '/' && i + 1 < n && s[i + 1] == '*') {
      const std::size_t end = s.find("*/", i + 2);
      if (end == std::string_view::npos) raise(1742, "comment not terminated properly");
      if (i + 2 < n && s[i + 2] == '+') hint = std::string(s.substr(i, end + 2 - i));
      i = end + 2;
      continue;
    }
    // Literals: '...', N'...', q'[...]', nq'[...]'.
    std::size_t q = i;
    // q looks ahead while i and c stay put, so a name such as NQTY, which passes this test but
    // opens no literal, still reaches the identifier branch whole.
    if ((s[q] == 'n' || s[q] == 'N') && q + 1 < n && (s[q + 1] == '\'' || s[q + 1] == 'q' || s[q + 1] == 'Q'))
      ++q;
    if ((s[q] == 'q' || s[q] == 'Q') && q + 2 < n && s[q + 1] == '\'') {
      // A closing delimiter ends the literal only when a quote follows it: q'[a]b]' has the value
      // a]b.
      const char open = s[q + 2];
      const char close = closing_quote(open);
      std::size_t j = q + 3;
      while (j + 1 < n && !(s[j] == close && s[j + 1] == '\'')) ++j;
      if (j + 1 >= n) raise(1756, "quoted string not properly terminated");
      std::string value(s.substr(q + 3, j - (q + 3)));
      i = j + 2;
      push(Tok::String, std::move(value), start);
      continue;
    }
    if (s[q] == '\'') {
      std::string value;
      std::size_t j = q + 1;
      for (;;) {
        if (j >= n) raise(1756, "quoted string not properly terminated");
        if (s[j] == '\'') {
          // A doubled quote stands for one quote: 'it''s' has the value it's.
          if (j + 1 < n && s[j + 1] == '\'') {
            value += '\'';
            j += 2;
            continue;
          }
          break;
        }
        value += s[j++];
      }
      i = j + 1;
      push(Tok::String, std::move(value), start);
      continue;
    }
    if (c == '"') {
      const std::size_t end = s.find('"', i + 1);
      if (end == std::string_view::npos) raise(1740, "missing double quote in identifier");
      if (end == i + 1) raise(1741, "illegal zero-length identifier");
      std::string name(s.substr(i + 1, end - i - 1));
      i = end + 1;
      push(Tok::QIdent, std::move(name), start);
      continue;
    }
    if (ident_start(c)) {
      while (i < n && ident_char(static_cast<unsigned char>(s[i]))) ++i;
      push(Tok::Ident, upper_ascii(s.substr(start, i - start)), start);
      continue;
    }
    if (std::isdigit(c) || (c == '.' && i + 1 < n && std::isdigit(static_cast<unsigned char>(s[i + 1])))) {
      while (i < n && std::isdigit(static_cast<unsigned char>(s[i]))) ++i;
      // "1..2" is not a number followed by a range; Oracle has no ranges in SQL.
      if (i < n && s[i] == '.' && !(i + 1 < n && s[i + 1] == '.')) {
        ++i;
        while (i < n && std::isdigit(static_cast<unsigned char>(s[i]))) ++i;
      }
      // The exponent is taken only if a digit follows e and its optional sign; 2e gives the number
      // 2 and then the identifier E.
      if (i < n && (s[i] == 'e' || s[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < n && (s[j] == '+' || s[j] == '-')) ++j;
        if (j < n && std::isdigit(static_cast<unsigned char>(s[j]))) {
          i = j;
          while (i < n && std::isdigit(static_cast<unsigned char>(s[i]))) ++i;
        }
      }
      push(Tok::Number, std::string(s.substr(start, i - start)), start);
      continue;
    }
    // The := operator is left for the table below. A name may start with a digit here, so :1 is
    // the bind 1; a colon with no name after it falls through and becomes an operator.
    if (c == ':' && i + 1 < n && s[i + 1] != '=') {
      std::size_t j = i + 1;
      if (j < n && s[j] == '"') {
        const std::size_t end = s.find('"', j + 1);
        if (end == std::string_view::npos || end == j + 1) raise(1740, "missing double quote in identifier");
        i = end + 1;
        push(Tok::Bind, std::string(s.substr(j + 1, end - j - 1)), start);
        continue;
      }
      if (j < n && (ident_char(static_cast<unsigned char>(s[j])))) {
        while (j < n && ident_char(static_cast<unsigned char>(s[j]))) ++j;
        i = j;
        push(Tok::Bind, upper_ascii(s.substr(start + 1, i - start - 1)), start);
        continue;
      }
    }
    // Tried before the single characters, or <= would come out as < and =.
    static const char* const kTwo[] = {"||", ":=", "=>", "<>", "!=", "^=", "~=", "<=", ">=", ".."};
    bool two = false;
    if (i + 1 < n) {
      for (const char* op : kTwo) {
        if (s[i] == op[0] && s[i + 1] == op[1]) {
          i += 2;
          push(Tok::Op, op, start);
          two = true;
          break;
        }
      }
    }
    if (two) continue;
    static const std::string_view kOne = "()+-*/=<>,.;%@:|!&?[]{}";
    if (kOne.find(static_cast<char>(c)) != std::string_view::npos) {
      ++i;
      push(Tok::Op, std::string(1, static_cast<char>(c)), start);
      continue;
    }
    raise(911, "invalid character");
  }
  // The closing End token is there even for an empty text; the parser's lookahead relies on it.
  Token end;
  end.kind = Tok::End;
  end.pos = n;
  out.push_back(std::move(end));
  return out;
}

void line_column(std::string_view sql, std::size_t pos, int& line, int& column) {
  line = 1;
  column = 1;
  // The column counts bytes, not characters.
  for (std::size_t i = 0; i < pos && i < sql.size(); ++i) {
    if (sql[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
}

}  // namespace orvex::simdb
