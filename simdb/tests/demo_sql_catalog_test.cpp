// The reader of the demo's statement catalogue: what a well-formed file
// gives (templates, the partition counts, the defaults), and that each
// mistake names the file and its line.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "simdb/demo/demo_build.h"

namespace orvex::simdb::demo {
namespace {

using ::testing::HasSubstr;

// Both `vary` lists advance together: k=1 goes with id=501 and k=2 with id=502, so the template
// yields two statements, not four. With `call`, which varies nothing, the catalogue holds three.
// `call` also leaves out `instances`, `work` and the plans, so that the defaults show.
constexpr const char* kCatalog = R"(# a comment
statement lookup_{k}
vary k 1..2
vary id 501 502
user APP
module Svc
instances 1 3
program APP.PKG ENTRY 12
work execs_per_hour={id} gets=4
text
  SELECT A FROM T
  WHERE ID = {id}
plan
  0 SELECT STATEMENT
  1 PARTITION RANGE | options ALL | rows 3.1e8 | cost 7 | start 1 | stop {months}
second plan 1
  0 SELECT STATEMENT | object SYS.X$K (ind:2)

statement call
user APP
schema OTHER
command 47
text
  BEGIN P;  END;
)";

TEST(DemoSqlCatalog, ReadsTemplatesConstantsAndDefaults) {
  const std::vector<Statement> s = read_sql_catalog(kCatalog, "t.txt");
  // Fatal on a mismatch, because the lines below index up to s[2].
  ASSERT_EQ(s.size(), 3U);
  EXPECT_EQ(s[0].key, "lookup_1");
  EXPECT_EQ(s[1].key, "lookup_2");
  // The two indented text lines are joined by a single space, and {id} takes the value paired with
  // k=2.
  EXPECT_EQ(s[1].text, "SELECT A FROM T WHERE ID = 502");
  EXPECT_EQ(s[1].work.execs_per_hour, 502);
  EXPECT_EQ(s[1].work.gets, 4);
  EXPECT_EQ(s[1].work.cpu_share, Workload{}.cpu_share);
  EXPECT_EQ(s[0].schema, "APP");
  // Instances are a bit mask with instance n at bit n-1: 1 and 3 give 1 + 4 = 5. Without an
  // `instances` line all three bits are set, hence the 7 for s[2].
  EXPECT_EQ(s[0].instances, 5U);
  EXPECT_EQ(s[0].program + " " + s[0].entry + " " + std::to_string(s[0].program_line), "APP.PKG ENTRY 12");
  ASSERT_EQ(s[0].plan.size(), 2U);
  EXPECT_EQ(s[0].plan[1].options, "ALL");
  EXPECT_EQ(s[0].plan[1].cardinality, 3.1e8);
  // No `vary` line declares {months}; the reader itself supplies it from kMonthlyPartitions.
  EXPECT_EQ(s[0].plan[1].partition_stop, std::to_string(kMonthlyPartitions));
  ASSERT_EQ(s[0].plan_alt.size(), 1U);
  EXPECT_EQ(s[0].plan_alt[0].object, "SYS.X$K (ind:2)");
  EXPECT_EQ(s[0].alt_instance, 1);
  EXPECT_EQ(s[2].schema, "OTHER");
  EXPECT_EQ(s[2].command_type, 47);
  // Spaces inside a line are kept, here the two before END; only the indentation goes.
  EXPECT_EQ(s[2].text, "BEGIN P;  END;");
  EXPECT_TRUE(s[2].plan.empty());
  EXPECT_EQ(s[2].instances, 7U);
  // The id is derived from the text as read, so any change to how whitespace is handled changes it
  // too.
  EXPECT_EQ(s[2].sql_id, sql_id_of(hash64("BEGIN P;  END;")));
}

TEST(DemoSqlCatalog, NamesTheFileAndLineOfEachMistake) {
  const std::string head = "statement s\nuser U\n";
  const std::string text = "text\n  SELECT 1 FROM DUAL\n";
  const struct {
    std::string file;
    // Only a part of the expected error, so a case may stop before the message's end. Mistakes of
    // a whole statement, such as a missing user, carry the line of its `statement`.
    std::string message;
  } cases[] = {
      {"user U\n", "bad.txt:1: a line before the first \"statement\""},
      {"statement\n", "bad.txt:1: \"statement\" without a name"},
      {head + "colour red\n" + text, "bad.txt:3: not a statement's line: \"colour red\""},
      {head + "  SELECT 1\n", "bad.txt:3: an indented line outside \"text\" or a plan"},
      {head + "command query\n" + text, "bad.txt:3: the command type is not a whole number: \"query\""},
      {head + "instances 1 4\n" + text, "bad.txt:3: no instance 4"},
      {head + "program APP.PKG 12\n" + text, "bad.txt:3: \"program\" is \"OWNER.PACKAGE ENTRY LINE\""},
      {head + "work gets=many\n" + text, "bad.txt:3: gets is not a number: \"many\""},
      {head + "work speed=3\n" + text, "bad.txt:3: not a figure of the work: \"speed=3\""},
      {head + text + "plan\n  0\n", "bad.txt:6: a plan line is \"DEPTH OPERATION"},
      {head + text + "plan\n  x SELECT STATEMENT\n", "bad.txt:6: the plan line's depth is not a whole number"},
      {head + text + "plan\n  1 INDEX | colour red\n", "bad.txt:6: not a plan field: \"colour\""},
      {head + text + "plan\n  1 INDEX | rows\n", "bad.txt:6: plan field \"rows\" without a value"},
      {head + text + "plan\n  1 INDEX | cost 1,5\n", "bad.txt:6: cost is not a number: \"1,5\""},
      {head + "text\n  WHERE X = {colour}\n", "bad.txt:4: no value for {colour}"},
      {head + "text\n  WHERE X = {k\n", "bad.txt:4: \"{\" without \"}\""},
      {"statement s_{k}\nvary k 1 2\nvary v 1 2 3\nuser U\n" + text, "bad.txt:3: {v} has 3 values, {k} 2"},
      {"statement s_{k}\nvary k 3..1\nuser U\n" + text, "bad.txt:2: the range ends before it starts"},
      {"statement s\n" + text, "bad.txt:1: statement s has no user"},
      {head, "bad.txt:1: statement s has no text"},
      {head + text + "\n" + head + text, "bad.txt:6: statement s again (line 1)"},
      {"statement s_{k}\nvary k 1 1\nuser U\n" + text, "bad.txt:1: statement s_1 again (line 1)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    try {
      read_sql_catalog(c.file, "bad.txt");
      // Reached only when nothing was thrown; it records the failure and lets the remaining cases
      // run.
      ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
      EXPECT_THAT(e.what(), HasSubstr(c.message));
    }
  }
}

}  // namespace
}  // namespace orvex::simdb::demo
