// Script lines: commands and their arguments, the rest-of-line texts,
// quotes, comments, and the usage errors.

#include <gtest/gtest.h>

#include "apps/orvex/script.h"

namespace orvex::cli {
namespace {

using Args = std::vector<std::string>;

// The last argument of set, edit and sql is the rest of the line, so blanks inside it survive:
// "set sle_event_name db file  sequential" gives two arguments, the second with both its spaces.
// Unquoted blanks at its end are dropped, as after pkg.log('a b'), while quotes keep them, as in "
// a ".
TEST(ScriptParse, WordsAndRestOfLine) {
  const struct {
    const char* text;
    const char* command;
    // Empty for a bare command such as select. A text written as "" still counts as an argument,
    // an empty one.
    Args args;
  } cases[] = {
      {"open w_mon_session", "open", {"w_mon_session"}},
      {"  \tclick   cbx_auto  ", "click", {"cbx_auto"}},
      {"set sle_event_name db file  sequential", "set", {"sle_event_name", "db file  sequential"}},
      {"set sle_user_name \"\"", "set", {"sle_user_name", ""}},
      {"set sle_user_name \" a \"", "set", {"sle_user_name", " a "}},
      {"pick ddlb_owner SCOTT", "pick", {"ddlb_owner", "SCOTT"}},
      {"answer Yes", "answer", {"Yes"}},
      {"key Enter", "key", {"Enter"}},
      {"key sle_sql_id F3", "key", {"sle_sql_id", "F3"}},
      {"dblclick dw_base 3", "dblclick", {"dw_base", "3"}},
      {"dblclick dw_base 3 sql_id", "dblclick", {"dw_base", "3", "sql_id"}},
      {"edit dw_base 2 str pkg.log('a b') ", "edit", {"dw_base", "2", "str", "pkg.log('a b')"}},
      {"button tab_sql.tp_plan.dw_plan 2 b_text", "button", {"tab_sql.tp_plan.dw_plan", "2", "b_text"}},
      {"menu w_mon_session.dw_base 1 SQLSTAT", "menu", {"w_mon_session.dw_base", "1", "SQLSTAT"}},
      {"select", "select", {}},
      {"sql SELECT SID, SERIAL# FROM GV$SESSION WHERE SID = 1", "sql",
       {"SELECT SID, SERIAL# FROM GV$SESSION WHERE SID = 1"}},
      // A statement keeps its quotes: only a text argument loses enclosing ones.
      {"sql \"X\"", "sql", {"\"X\""}},
  };
  for (const auto& c : cases) {
    const std::optional<Line> line = parse_line(c.text);
    // An ASSERT, because the checks below dereference the optional. A line that parses to nothing
    // therefore ends the whole test, not just its own row.
    ASSERT_TRUE(line.has_value()) << c.text;
    EXPECT_EQ(line->command, c.command) << c.text;
    EXPECT_EQ(line->args, c.args) << c.text;
  }
}

// Nothing to run is an empty optional, not a ScriptError. A # needs no blank after it, so "#print
// dw_base" is a comment, and a lone "\r" is what a blank CR LF line leaves once split at the LF.
TEST(ScriptParse, BlankAndCommentLinesAreSkipped) {
  for (const char* text : {"", "   ", "\t", "# a comment", "   # indented comment", "#print dw_base", "\r"})
    EXPECT_FALSE(parse_line(text).has_value()) << text;
}

// Command names are case-sensitive, so Open is as unknown as opne. For a known command, too few
// and too many arguments give the same usage text; the bracketed argument widens the count, so key
// takes one or two and fails with none or three.
TEST(ScriptParse, ErrorsNameTheUsage) {
  const struct {
    const char* text;
    const char* reason;
  } cases[] = {
      {"opne w_mon_session", "unknown command 'opne'"},
      {"Open w_mon_session", "unknown command 'Open'"},
      {"open", "usage: open WINDOW"},
      {"open a b", "usage: open WINDOW"},
      {"set sle_user_name", "usage: set CONTROL TEXT"},
      {"check cbx_auto", "usage: check CONTROL on|off"},
      {"key", "usage: key [CONTROL] KEY"},
      {"key a b c", "usage: key [CONTROL] KEY"},
      {"select dw_base", "usage: select"},
      {"button dw_base 1", "usage: button GRID ROW BUTTON"},
      {"dblclick dw_base 1 a b", "usage: dblclick GRID ROW [COLUMN]"},
      {"sql", "usage: sql STATEMENT"},
      {"windows all", "usage: windows"},
  };
  for (const auto& c : cases) {
    try {
      parse_line(c.text);
      // Reached when parse_line returns without throwing. The failure is recorded and the loop
      // goes on to the next row.
      ADD_FAILURE() << "no error for " << c.text;
    } catch (const ScriptError& e) {
      EXPECT_EQ(std::string(e.what()), c.reason) << c.text;
    }
  }
}

// The usages are compared whole, so a change to a command's wording has to be made here as well as
// in the error rows above. Their order in command_usages() does not matter.
TEST(ScriptParse, EveryCommandHasItsUsage) {
  const std::vector<std::string> usages = command_usages();
  for (const char* u : {"open WINDOW", "set CONTROL TEXT", "check CONTROL on|off", "click CONTROL",
                        "pick CONTROL ITEM", "key [CONTROL] KEY", "select", "tab CONTROL N", "row GRID N",
                        "button GRID ROW BUTTON", "dblclick GRID ROW [COLUMN]", "edit GRID ROW COLUMN TEXT", "menu GRID ROW CALLTYPE",
                        "wait SECONDS", "answer BUTTON", "print GRID|CONTROL [look]", "windows", "clipboard", "messages",
                        "files", "sql STATEMENT"})
    EXPECT_NE(std::find(usages.begin(), usages.end(), u), usages.end()) << u;
}

}  // namespace
}  // namespace orvex::cli
