// Bind captures: GV$SQL_BIND_CAPTURE for every cached child cursor whose
// text has binds (the last values captured before it was last active), and
// DBA_HIST_SQLBIND for every snapshot, instance and SQL ID the repository's
// SQL statistics keep (a capture within that interval).
//
// Each occurrence of a bind in the text is a position, in text order; a name
// used twice has two positions. Its type follows the column it is compared
// with or inserted into (ids and figures NUMBER, *_DATE and *_AT DATE, codes
// and names VARCHAR2; a LIKE pattern VARCHAR2), and its values are drawn for
// that column. In the history a text or date value is missing now and then,
// a text value is the word NULL now and then and a position goes uncaptured
// now and then, so the summary has something to count.

#include <cctype>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <tuple>

#include "simdb/demo/demo_build.h"

namespace orvex::simdb::demo {
namespace {

// One lexical piece of a statement. bind_refs looks only at a bind's neighbouring tokens, so this
// coarse split into words, binds, quoted texts and punctuation is enough and no SQL grammar is
// needed.
struct Token {
  // Text covers both '...' and "..." and keeps its quotes, so a quoted parenthesis or keyword
  // never compares equal to a real one.
  enum Kind { Word, Bind, Text, Punct } kind;
  std::string text;  // upper case for a word; the bind with its colon
};

std::vector<Token> tokens_of(const std::string& sql) {
  std::vector<Token> out;
  // '$' and '#' count so that names such as THREAD# stay whole. Digits count too, so a number is a
  // Word and :1 is a bind. The cast is needed because isalnum is undefined for a negative char.
  const auto word_char = [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$' || c == '#';
  };
  for (std::size_t i = 0; i < sql.size();) {
    const char c = sql[i];
    if (std::isspace(static_cast<unsigned char>(c))) {
      ++i;
    } else if (c == '\'' || c == '"') {
      const std::size_t end = sql.find(c, i + 1);
      // An unclosed quote takes the rest of the text, so the loop still ends. A doubled quote
      // inside a literal gives two adjacent Text tokens, and a colon within either is not taken
      // for a bind.
      const std::size_t stop = end == std::string::npos ? sql.size() : end + 1;
      out.push_back({Token::Text, sql.substr(i, stop - i)});
      i = stop;
    } else if (c == ':' && i + 1 < sql.size() && word_char(sql[i + 1])) {
      std::size_t j = i + 1;
      while (j < sql.size() && word_char(sql[j])) ++j;
      std::string name = sql.substr(i, j - i);
      // Upper case makes :b1 and :B1 the same name, which the search for repeated binds relies on.
      for (char& ch : name) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
      out.push_back({Token::Bind, name});
      i = j;
    } else if (word_char(c)) {
      std::size_t j = i;
      while (j < sql.size() && word_char(sql[j])) ++j;
      std::string w = sql.substr(i, j - i);
      for (char& ch : w) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
      out.push_back({Token::Word, w});
      i = j;
    } else {
      std::string p(1, c);
      // The operators <=, >=, <> and != stay one token, so that in "QUANTITY >= :1" the column is
      // exactly two tokens before the bind, where bind_refs looks for it.
      if ((c == '<' || c == '>' || c == '!') && i + 1 < sql.size() && (sql[i + 1] == '=' || sql[i + 1] == '>'))
        p += sql[i + 1];
      out.push_back({Token::Punct, p});
      i += p.size();
    }
  }
  return out;
}

enum class BindType { Number, Date, Varchar };

struct BindRef {
  std::string name;    // ":B1", ":1"
  std::string column;  // what it is compared with or written into; may be empty
  BindType type = BindType::Number;
  bool pattern = false;  // a LIKE pattern
};

// Decides the type from the column's name alone. The pattern test comes first, since a LIKE
// operand is text whatever its column; a name that matches no rule, the empty one included, falls
// through to NUMBER.
BindType type_of_column(const std::string& c, bool pattern) {
  const auto ends = [&](const char* s) {
    // The length is compared before subtracting, because c.size() - n would wrap around for a name
    // shorter than the suffix.
    const std::size_t n = std::char_traits<char>::length(s);
    return c.size() >= n && c.compare(c.size() - n, n, s) == 0;
  };
  if (pattern) return BindType::Varchar;
  if (ends("_DATE") || ends("_AT")) return BindType::Date;
  if (c == "STATUS" || c == "METHOD" || c == "CATEGORY" || ends("_CODE") || ends("_NAME") || ends("_YN"))
    return BindType::Varchar;
  return BindType::Number;
}

// The positions of a statement's binds, each with the column it meets.
std::vector<BindRef> bind_refs(const std::string& sql) {
  const std::vector<Token> t = tokens_of(sql);
  // INSERT INTO T (c1, c2, ...) VALUES (v1, v2, ...): the value's column.
  std::vector<std::string> insert_columns;
  // The column list is read only when a one-word table name stands directly before the
  // parenthesis. Otherwise it stays empty, and binds in VALUES go on to the later rules.
  if (t.size() > 3 && t[0].text == "INSERT" && t[1].text == "INTO" && t[3].text == "(") {
    for (std::size_t i = 4; i < t.size() && t[i].text != ")"; ++i)
      if (t[i].kind == Token::Word) insert_columns.push_back(t[i].text);
  }
  std::vector<BindRef> out;
  std::map<std::string, std::string> column_of_name;
  // values_depth is the parenthesis depth outside the VALUES list, or -1 when not in one; the
  // list's own items lie at values_depth + 1. value_index counts the items passed so far.
  int values_depth = -1, depth = 0;
  std::size_t value_index = 0;
  for (std::size_t k = 0; k < t.size(); ++k) {
    const Token& tok = t[k];
    if (tok.kind == Token::Punct && tok.text == "(") {
      if (k > 0 && t[k - 1].text == "VALUES" && values_depth < 0) values_depth = depth, value_index = 0;
      ++depth;
      continue;
    }
    if (tok.kind == Token::Punct && tok.text == ")") {
      if (--depth == values_depth) values_depth = -1;
      continue;
    }
    // Commas inside a nested call do not count. In VALUES (:1, NVL(:2, 0), :3) the one after :2 is
    // at depth 2, so :3 gets index 2 and the third column.
    if (tok.kind == Token::Punct && tok.text == "," && values_depth >= 0 && depth == values_depth + 1) {
      ++value_index;
      continue;
    }
    if (tok.kind != Token::Bind) continue;
    BindRef b{tok.text, "", BindType::Number, false};
    // Gives null instead of reading before the first token, so each look back has to be tested
    // before use.
    const auto prev = [&](std::size_t back) -> const Token* { return k >= back ? &t[k - back] : nullptr; };
    if (column_of_name.count(tok.text)) {
      // A repeated name keeps the column of its first position, even an empty one, whatever stands
      // next to it now.
      b.column = column_of_name[tok.text];
    } else if (values_depth >= 0 && depth == values_depth + 1 && value_index < insert_columns.size()) {
      b.column = insert_columns[value_index];
    } else if (const Token* p = prev(1); p && p->kind == Token::Word && p->text == "AND" && prev(2) &&
                                         prev(2)->kind == Token::Bind && !out.empty()) {
      // The lower bound was pushed just before, so out.back() is that bind: in "ORDER_DATE BETWEEN
      // :1 AND :2" both get ORDER_DATE.
      b.column = out.back().column;  // BETWEEN :a AND :b
    } else if (p && (p->kind == Token::Punct || p->text == "LIKE" || p->text == "BETWEEN") && p->text != "(" &&
               p->text != ",") {
      // Any operator leads here, not only comparisons: in "QTY_ON_HAND - :1" the word before the
      // minus is the column. After "(" or "," there is no such word, so the column stays empty.
      b.pattern = p->text == "LIKE";
      if (const Token* c = prev(2); c && c->kind == Token::Word) b.column = c->text;
      if (const Token* c = prev(2); c && c->text == ")" && prev(3) && prev(3)->kind == Token::Word) {
        b.column = prev(3)->text;  // UPPER(CUSTOMER_NAME) LIKE :1
      }
    }
    b.type = type_of_column(b.column, b.pattern);
    if (b.pattern) b.type = BindType::Varchar;
    // emplace does nothing for a name already present, so the first position's column stands.
    column_of_name.emplace(b.name, b.column);
    out.push_back(b);
  }
  return out;
}

const char* datatype_string(const BindRef& b) {
  switch (b.type) {
    case BindType::Number: return "NUMBER";
    case BindType::Date: return "DATE";
    case BindType::Varchar: return b.pattern || b.column.find("NAME") != std::string::npos ? "VARCHAR2(128)"
                                                                                            : "VARCHAR2(32)";
  }
  return "NUMBER";
}

// Oracle's internal type codes: 2 for NUMBER, 12 for DATE and 1 for VARCHAR2. They must agree with
// the names datatype_string gives.
int datatype_code(const BindRef& b) { return b.type == BindType::Number ? 2 : b.type == BindType::Date ? 12 : 1; }
// 22 and 7 are the most bytes Oracle uses to store a NUMBER and a DATE.
int max_length(const BindRef& b) {
  return b.type == BindType::Number ? 22 : b.type == BindType::Date ? 7 : b.pattern ? 128 : 32;
}

// Month first, 24-hour clock and zero-padded, for example 03/07/2026 14:05:09.
std::string date_string(DateTime t) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02d/%02d/%04d %02d:%02d:%02d", t.month(), t.day(), t.year(), t.hour(),
                t.minute(), t.second());
  return buf;
}

// A value of the bind's column, as VALUE_STRING shows it.
std::string value_for(const BindRef& b, Rng& rng, DateTime captured) {
  const std::string& c = b.column;
  // Goes back at most 30 days from the capture, so a bound date is never later than the moment it
  // was captured.
  if (b.type == BindType::Date) return date_string(captured.add_seconds(-rng.between(0, 30 * 86400)));
  if (b.type == BindType::Varchar) {
    // Comes before the column tests, so a LIKE on STATUS, say, also gets a pattern and not a plain
    // status.
    if (b.pattern) return rng.pick(std::vector<std::string>{"KIM%", "LEE%", "PARK%", "CHOI%", "JUNG%"});
    if (c == "STATUS") return rng.pick(std::vector<std::string>{"NEW", "PAID", "SHIPPED", "CANCELLED"});
    if (c == "METHOD") return rng.pick(std::vector<std::string>{"CARD", "BANK", "POINT"});
    if (c == "CATEGORY") return rng.pick(std::vector<std::string>{"ELECTRONICS", "BOOKS", "HOME", "SPORTS"});
    // Four digits from two draws: 41 and 20 give 4120, and the range is 4101 to 5920.
    if (c == "ACCOUNT_CODE") return std::to_string(rng.between(41, 59) * 100 + rng.between(1, 20));
    return "V" + std::to_string(rng.between(1, 999));
  }
  // An amount in whole cents, written as a number converts to text, without trailing zeros.
  const auto money = [&](double lo, double hi) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", std::round(rng.real(lo, hi) * 100) / 100);
    // Trimming zeros stops at the decimal point, so 1200.00 becomes "1200." and keeps the zeros of
    // its whole part; the next step drops the point. 1250.50 becomes 1250.5.
    std::string s = buf;
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
    return s;
  };
  if (c == "ORDER_ID") return std::to_string(rng.between(10'000'000, 10'999'999));
  if (c == "CUSTOMER_ID") return std::to_string(rng.between(100'001, 250'000));
  if (c == "PRODUCT_ID") return std::to_string(rng.between(1001, 9800));
  if (c == "WAREHOUSE_ID") return std::to_string(rng.between(1, 12));
  if (c == "LINE_NO") return std::to_string(rng.between(1, 8));
  if (c == "QUANTITY" || c == "QTY_ON_HAND") return std::to_string(rng.between(1, 20));
  if (c == "TOTAL_AMOUNT" || c == "AMOUNT" || c == "DEBIT" || c == "CREDIT") return money(5, 20000);
  if (c == "JOURNAL_ID") return std::to_string(rng.between(200'000, 260'000));
  if (c == "ACCOUNT_ID") return std::to_string(rng.between(1000, 1999));
  // Year and month in one number, 202601 to 202612.
  if (c == "PERIOD_ID") return std::to_string(202600 + rng.between(1, 12));
  if (c == "DEPT_ID") return std::to_string(rng.between(1, 9) * 10);
  if (c == "RUN_ID" || c == "JOB_ID") return std::to_string(rng.between(5000, 6200));
  if (c == "THREAD#") return std::to_string(rng.between(1, 3));
  if (c == "SEQUENCE#") return std::to_string(rng.between(41'000, 48'000));
  // Also serves binds whose column could not be found, since their type is NUMBER.
  return std::to_string(rng.between(1, 99'999));
}

// Turns anything but a number into a null, so the caller can test before reading it. The column
// itself must be in the row, or column throws.
Value number_or_null(const Row& r, const char* name) {
  const Value& v = column(r, name);
  return v.is_number() ? v : Value();
}

// The binds of each statement that has any, by SQL ID.
std::map<std::string, std::vector<BindRef>> binds_by_sql_id(const SqlCatalog& sql) {
  std::map<std::string, std::vector<BindRef>> binds;
  for (const Statement& s : sql.statements) {
    std::vector<BindRef> refs = bind_refs(s.text);
    // Statements without binds are left out, so a failed lookup in the writers also means there is
    // nothing to write. If a SQL ID came twice, the first statement's binds would stay.
    if (!refs.empty()) binds.emplace(s.sql_id, std::move(refs));
  }
  return binds;
}

}  // namespace

// Reads the cursors back from SIM$SQL, so that table must be filled first; with no rows there,
// nothing is written.
void write_binds(Writer& out, const SqlCatalog& sql) {
  const std::map<std::string, std::vector<BindRef>> binds = binds_by_sql_id(sql);

  // The shared pool: the last capture of each child cursor.
  Writer::Batch now(out, "GV$SQL_BIND_CAPTURE",
                    {"INST_ID", "ADDRESS", "HASH_VALUE", "SQL_ID", "CHILD_ADDRESS", "CHILD_NUMBER", "NAME",
                     "POSITION", "DUP_POSITION", "DATATYPE", "DATATYPE_STRING", "CHARACTER_SID", "PRECISION", "SCALE",
                     "MAX_LENGTH", "WAS_CAPTURED", "LAST_CAPTURED", "VALUE_STRING", "CON_ID"});
  for (const Row& r : read_rows(out.db(),
                                "SELECT INST_ID, ADDRESS, HASH_VALUE, SQL_ID, CHILD_ADDRESS, CHILD_NUMBER, "
                                "EXECUTIONS, LAST_ACTIVE_TIME FROM SIM$SQL ORDER BY INST_ID, SQL_ID, CHILD_NUMBER")) {
    const std::string sql_id = column(r, "SQL_ID").as_text();
    const auto found = binds.find(sql_id);
    if (found == binds.end()) continue;
    // The null test comes first, so as_number is not called on a null count. A cursor never
    // executed still gets its rows, with WAS_CAPTURED NO and no time or value.
    const bool ran = number_or_null(r, "EXECUTIONS").is_number() && column(r, "EXECUTIONS").as_number() > 0;
    const DateTime active = DateTime::from_days(column(r, "LAST_ACTIVE_TIME").as_number());
    // Seeded from the cursor's own identity, so its values repeat on each build and do not depend
    // on which other cursors exist. Adding or reordering draws below changes the values after
    // them.
    Rng rng(hash64("bind:" + sql_id + column(r, "INST_ID").to_string() + column(r, "CHILD_NUMBER").to_string()));
    // One capture time, up to ten minutes before the last activity, is shared by all positions of
    // the cursor.
    const DateTime captured = active.add_seconds(-rng.between(0, 600));
    std::map<std::string, int> first_position;
    for (std::size_t i = 0; i < found->second.size(); ++i) {
      const BindRef& b = found->second[i];
      const int position = static_cast<int>(i) + 1;
      // For a repeated name emplace fails and returns the earlier entry. With :1, :2, :1 the third
      // row has POSITION 3 and DUP_POSITION 1, while the first two have a null DUP_POSITION.
      const auto [first, fresh] = first_position.emplace(b.name, position);
      // Held in a named variable because a Cell only points at its text and refuses a temporary
      // string.
      const std::string value = ran ? value_for(b, rng, captured) : std::string();
      // The cells are matched by order alone, so they must follow the batch's column list exactly.
      now.add({column(r, "INST_ID"), column(r, "ADDRESS"), column(r, "HASH_VALUE"), sql_id,
               column(r, "CHILD_ADDRESS"), column(r, "CHILD_NUMBER"), b.name, position,
               fresh ? Cell() : Cell(first->second), datatype_code(b), datatype_string(b),
               b.type == BindType::Varchar ? Cell(873) : Cell(), Cell(), Cell(), max_length(b), ran ? "YES" : "NO",
               ran ? Cell(captured) : Cell(), ran ? Cell(value) : Cell(), 0});
    }
  }

}

// The repository: one capture per snapshot, instance and SQL ID kept.
void write_bind_history(Writer& out, const SqlCatalog& sql) {
  const std::map<std::string, std::vector<BindRef>> binds = binds_by_sql_id(sql);
  Writer::Batch hist(out, "DBA_HIST_SQLBIND",
                     {"SNAP_ID", "DBID", "INSTANCE_NUMBER", "SQL_ID", "NAME", "POSITION", "DUP_POSITION", "DATATYPE",
                      "DATATYPE_STRING", "CHARACTER_SID", "PRECISION", "SCALE", "MAX_LENGTH", "WAS_CAPTURED",
                      "LAST_CAPTURED", "VALUE_STRING", "CON_DBID", "CON_ID"});
  // DISTINCT matters because a statement with several plans can have several statistics rows in
  // one snapshot; without it each bind position would be written once per row.
  for (const Row& r : read_rows(out.db(),
                                "SELECT DISTINCT Q.SNAP_ID, Q.DBID, Q.INSTANCE_NUMBER, Q.SQL_ID, "
                                "S.BEGIN_INTERVAL_TIME, S.END_INTERVAL_TIME "
                                "FROM DBA_HIST_SQLSTAT Q JOIN DBA_HIST_SNAPSHOT S ON S.SNAP_ID = Q.SNAP_ID "
                                "AND S.DBID = Q.DBID AND S.INSTANCE_NUMBER = Q.INSTANCE_NUMBER "
                                "ORDER BY Q.INSTANCE_NUMBER, Q.SNAP_ID, Q.SQL_ID")) {
    const std::string sql_id = column(r, "SQL_ID").as_text();
    const auto found = binds.find(sql_id);
    if (found == binds.end()) continue;
    const DateTime begin = DateTime::from_days(column(r, "BEGIN_INTERVAL_TIME").as_number());
    const DateTime end = DateTime::from_days(column(r, "END_INTERVAL_TIME").as_number());
    // The prefix differs from the one in write_binds, which keeps the history's draws apart from
    // the live captures'.
    Rng rng(hash64("awrbind:" + sql_id + column(r, "INSTANCE_NUMBER").to_string() + column(r, "SNAP_ID").to_string()));
    // Seconds from microseconds, at least 1, so that an empty interval still gives a usable range.
    const double span = std::max(1.0, (end.micros() - begin.micros()) / 1e6);
    // Rounded down to a whole second after the interval's start: a draw of 1799.8 gives begin plus
    // 1799 seconds.
    const DateTime captured = begin.add_seconds(std::floor(rng.real(0, span)));
    std::map<std::string, int> first_position;
    for (std::size_t i = 0; i < found->second.size(); ++i) {
      const BindRef& b = found->second[i];
      const int position = static_cast<int>(i) + 1;
      const auto [first, fresh] = first_position.emplace(b.name, position);
      // Two separate gaps: a position not taken has WAS_CAPTURED NO and neither time nor value,
      // while a missing one that was taken has YES and a time but a null value.
      const bool taken = !rng.chance(0.04);
      // A NUMBER bind is never missing, and because && stops early it uses no draw here, so the
      // sequence depends on the types of the positions before.
      const bool missing = b.type != BindType::Number && rng.chance(0.08);
      std::string value = taken && !missing ? value_for(b, rng, captured) : std::string();
      // Now and then a text bind carried the word NULL itself, which the
      // summary counts as no value; drawn apart from the values' sequence.
      if (!value.empty() && b.type == BindType::Varchar &&
          hash64("awrnull:" + sql_id + column(r, "INSTANCE_NUMBER").to_string() + column(r, "SNAP_ID").to_string() +
                 std::to_string(position)) % 9 == 0)
        value = "NULL";
      hist.add({column(r, "SNAP_ID"), column(r, "DBID"), column(r, "INSTANCE_NUMBER"), sql_id, b.name, position,
                fresh ? Cell() : Cell(first->second), datatype_code(b), datatype_string(b),
                b.type == BindType::Varchar ? Cell(873) : Cell(), Cell(), Cell(), max_length(b),
                taken ? "YES" : "NO", taken ? Cell(captured) : Cell(), taken && !missing ? Cell(value) : Cell(),
                column(r, "DBID"), 0});
    }
  }
}

}  // namespace orvex::simdb::demo
