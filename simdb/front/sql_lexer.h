#pragma once
// Tokens of an Oracle SQL or PL/SQL text. Literals, quoted names and
// comments are read whole, so nothing inside them is ever rewritten.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace orvex::simdb {

enum class Tok { End, Ident, QIdent, String, Number, Bind, Op };

struct Token {
  Tok kind = Tok::End;
  // Ident: upper case; QIdent: the name as quoted; String: the value with
  // quotes undone; Number: as written; Bind: the name (upper case unless
  // quoted); Op: the symbol.
  std::string text;
  std::string raw;       // the source spelling
  std::size_t pos = 0;   // byte offset in the text
  std::string hint;      // an optimizer hint comment ("/*+ ... */") just before it
};

// Throws OraError on an unterminated literal or comment, or a character
// that belongs to no token.
std::vector<Token> tokenize(std::string_view sql);

// 1-based line and column of a byte offset, for PL/SQL error texts.
void line_column(std::string_view sql, std::size_t pos, int& line, int& column);

}  // namespace orvex::simdb
