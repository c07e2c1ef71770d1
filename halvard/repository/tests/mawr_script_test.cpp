// The shipped install script against the simulator's repository: every
// table and view the sheets read is created by the script with the same
// columns in the same order, and the script is what SQL*Plus reads well
// (UTF-8 without a byte-order mark, LF line ends).

#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <string>
#include <vector>

#include "halvard/repository/mawr_script.h"
#include "halvard/repository/tests/mawr_fixture.h"
#include "host/app/query.h"
#include "host/runtime/text_file_detect.h"

namespace orvex::halvard {
namespace {

using testing::MawrTest;

// The cast to unsigned char is needed because std::toupper is undefined for negative values other
// than EOF, which a plain char can hold for UTF-8 bytes.
std::string upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

bool ident_char(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$' || c == '#'; }

// The text between the bracket at `open` and its match.
std::string bracketed(const std::string& s, std::size_t open) {
  // Inner pairs stay in the result: "(A NUMBER(3), B)" gives "A NUMBER(3), B". An unmatched
  // bracket, or npos as `open`, gives an empty text.
  int depth = 0;
  for (std::size_t i = open; i < s.size(); ++i) {
    if (s[i] == '(') ++depth;
    if (s[i] == ')' && --depth == 0) return s.substr(open + 1, i - open - 1);
  }
  return {};
}

// Splits at the commas outside brackets.
std::vector<std::string> top_level_items(const std::string& s) {
  // Starting with one item returns a text without commas whole. "A NUMBER(5,2), B" gives "A
  // NUMBER(5,2)" and " B"; the leading blank stays for the caller to skip.
  std::vector<std::string> out(1);
  int depth = 0;
  for (char c : s) {
    if (c == '(') ++depth;
    if (c == ')') --depth;
    if (c == ',' && depth == 0) {
      out.emplace_back();
      continue;
    }
    out.back() += c;
  }
  return out;
}

std::string without_comments(const std::string& s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    // The skip stops on the line feed, which is then copied, so lines stay apart and the search
    // for "\n  FROM" still works. At the last character compare() sees a shorter text and does not
    // run past the end.
    if (s.compare(i, 2, "--") == 0) {
      while (i < s.size() && s[i] != '\n') ++i;
    }
    if (i < s.size()) out += s[i];
  }
  return out;
}

// The columns the script gives each table and view it creates.
std::map<std::string, std::vector<std::string>> script_objects(const std::string& script) {
  // Comments go first, so that a comma, bracket or CREATE inside one is not taken for code.
  const std::string text = without_comments(script);
  std::map<std::string, std::vector<std::string>> out;
  for (const std::string keyword : {"CREATE TABLE ", "CREATE OR REPLACE VIEW "}) {
    for (std::size_t at = text.find(keyword); at != std::string::npos; at = text.find(keyword, at + 1)) {
      // Both keywords end in a blank, so p stands on the first letter of the name.
      std::size_t p = at + keyword.size();
      std::string name;
      while (p < text.size() && ident_char(text[p])) name += text[p++];
      std::vector<std::string>& cols = out[name];
      if (keyword == "CREATE TABLE ") {
        for (std::string item : top_level_items(bracketed(text, text.find('(', p)))) {
          std::size_t b = 0;
          while (b < item.size() && std::isspace(static_cast<unsigned char>(item[b]))) ++b;
          std::string col;
          while (b < item.size() && ident_char(item[b])) col += item[b++];
          // A table constraint is an item of the same bracket but starts with the word CONSTRAINT,
          // not with a column name.
          if (col != "CONSTRAINT") cols.push_back(col);
        }
      } else {
        // The 6 steps over the word SELECT itself.
        const std::size_t select = text.find("SELECT", p) + 6;
        // The select list ends at the first FROM outside brackets.
        int depth = 0;
        std::size_t end = select;
        for (; end < text.size(); ++end) {
          if (text[end] == '(') ++depth;
          if (text[end] == ')') --depth;
          // Relies on the script's layout: a line feed, two blanks and FROM, 7 characters
          // together. The depth test passes over the FROM of a bracketed subquery.
          if (depth == 0 && text.compare(end, 7, "\n  FROM") == 0) break;
        }
        for (const std::string& item : top_level_items(text.substr(select, end - select))) {
          // The last identifier of an item is its column name, whether an alias or a plain column:
          // "SUM(X) DB_TIME" gives DB_TIME, and "A.SNAP_ID" gives SNAP_ID because the dot ends the
          // backward walk.
          std::size_t e = item.find_last_not_of(" \n\t");
          std::size_t b = e;
          while (b > 0 && ident_char(item[b - 1])) --b;
          cols.push_back(item.substr(b, e - b + 1));
        }
      }
    }
  }
  return out;
}

class MawrScriptText : public MawrTest {};

TEST_F(MawrScriptText, CreatesEveryObjectOfTheRepositoryWithItsColumnsInOrder) {
  const auto created = script_objects(std::string(shipped_mawr_script()));
  for (const char* object : {"MAWR_CONTROL", "MAWR_SNAPSHOT", "MAWR_SYSSTAT", "MAWR_SEGSTAT", "MAWR_SQLSTAT",
                             "AWR_SNAP", "AWR_STAT"}) {
    SCOPED_TRACE(object);
    app::QueryRows rows;
    // The condition is never true: the query is run for its column list, not for rows.
    ASSERT_TRUE(app::query_rows(std::string("SELECT * FROM ") + object + " WHERE 1 = 0", {}, rows));
    std::vector<std::string> simulated;
    for (const db::Column& c : rows.cols) simulated.push_back(upper(c.name));
    // Must stop the test here, since at() throws for a name the script does not create.
    ASSERT_TRUE(created.count(object));
    EXPECT_EQ(created.at(object), simulated);
  }
  EXPECT_EQ(created.at("AWR_STAT").size(), 20U);
}

TEST_F(MawrScriptText, IsPlainUtf8WithLineFeedsAndTheOneSettingsRow) {
  const std::string script(shipped_mawr_script());
  rt::DetectedEncoding found{};
  ASSERT_TRUE(rt::decode_text_detected(script, &found).has_value());
  EXPECT_EQ(found, rt::DetectedEncoding::Utf8);
  EXPECT_EQ(script.find('\r'), std::string::npos);
  // The same four values the fixture's own_repository() seeds through settings().
  EXPECT_NE(script.find("VALUES (1, 7, 3, 30)"), std::string::npos);
  EXPECT_NE(script.find("'JOB_MAWR_CREATE_SNAPSHOT'"), std::string::npos);
  EXPECT_NE(script.find("CREATE OR REPLACE PACKAGE BODY PKG_MAWR"), std::string::npos);
  // The lower bounds 1 and 10 are those of the settings grid's spin ranges, and 999 is the most
  // its three-digit mask holds.
  for (const char* limit : {"'SNAP_INTERVAL', P_SNAP_INTERVAL, 1, 999", "'SNAP_STORE', P_SNAP_STORE, 1, 999",
                            "'SNAP_LEVEL', P_SNAP_LEVEL, 1, 3", "'SNAP_TOPN', P_SNAP_TOPN, 10, 999"})
    EXPECT_NE(script.find(limit), std::string::npos) << limit;
}

}  // namespace
}  // namespace orvex::halvard
