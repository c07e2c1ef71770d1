#pragma once
// The runtime's built-in string, number and date-time functions, as scripts
// and the grid's expressions call them. Texts are UTF-8; every position and
// length counts characters, not bytes, and positions start at 1.
//
// Null propagates as the runtime does it: a function given a null argument
// returns null (the functions below return Value for that reason).
// A text argument given another value uses its plain text (Len(123) is 3);
// a count or position given a text uses the number it holds, else 0.

#include <string>
#include <string_view>

#include "host/runtime/value.h"

namespace orvex::rt {

// --- text ---------------------------------------------------------------
// Upper and Lower change the letters a-z only; other characters stay.
Value Upper(const Value& s);
Value Lower(const Value& s);
// n <= 0 gives ""; n past the end gives the whole text.
Value Left(const Value& s, const Value& n);             // first n characters
Value Right(const Value& s, const Value& n);            // last n characters
// A start below 1 or past the end, or n <= 0, gives "".
Value Mid(const Value& s, const Value& start);          // from start to the end
Value Mid(const Value& s, const Value& start, const Value& n);
Value Len(const Value& s);                              // characters
// 0 when absent, when find is "" or when start is past the end; a start
// below 1 searches from the first character.
Value Pos(const Value& s, const Value& find);
Value Pos(const Value& s, const Value& find, const Value& start);
// Blanks are spaces, tabs, carriage returns and line feeds.
Value Trim(const Value& s);                             // leading and trailing blanks
// Replaces n characters from start with `with`; a start past the end
// appends, n past the end replaces the rest, n = 0 inserts.
Value Replace(const Value& s, const Value& start, const Value& n, const Value& with);
Value IsNumber(const Value& s);                         // boolean; false for null
Value IsDate(const Value& s);                           // boolean; false for null
// Concatenation: null when either side is null.
Value Concat(const Value& a, const Value& b);

// --- conversions --------------------------------------------------------
// Text to whole numbers: 0 when the text is not a number; a decimal text is
// truncated toward zero. Integer is 16-bit (0 outside its range), Long 64-bit.
Value Integer(const Value& v);
Value Long(const Value& v);
// Text to decimal: 0 when the text is not a number.
Value Dec(const Value& v);
// Text to a date: the date part of a date or date-time text
// ("yyyy-mm-dd", "yyyy/mm/dd", "yyyy.mm.dd", "yyyymmdd"); 1900-01-01 when invalid.
// Month and day may have one digit after a separator; the time after the
// date follows a blank or "T"; the compact period forms "yyyymmddhhmm" and
// "yyyymmddhhmmss" are read too. A text whose time part is invalid
// ("2024-03-15 25:00") is invalid as a whole.
Value Date(const Value& v);
// Text to a time: the time part ("hh:mm", "hh:mm:ss", "hh:mm:ss.ffffff",
// alone or after a date); 00:00:00 when invalid.
Value Time(const Value& v);
// Text to a date-time: Date(text) at Time(text); a date alone is at 00:00:00.
Value DateTimeOf(const Value& v);
// Value to text by a display format picture (see display_format.h); without
// a format, the value's plain text.
Value String(const Value& v);
Value String(const Value& v, const Value& format);

// Plain-text helpers for host code that holds std::string rather than Value.
std::string upper(std::string_view s);
std::string lower(std::string_view s);
bool is_number(std::string_view s);
// The number a text holds, when it holds one (surrounding blanks allowed).
bool parse_number(std::string_view s, double& out);
bool parse_datetime(std::string_view s, DateTime& out);  // date with optional time
std::size_t char_count(std::string_view utf8);
// The byte index just past the character that starts at byte i (i < size):
// a lead byte and the continuation bytes it announces; a stray
// continuation byte or a cut sequence is one character.
std::size_t utf8_next(std::string_view utf8, std::size_t i);

}  // namespace orvex::rt
