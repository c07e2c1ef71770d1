// Retrieval through the transaction, on the simulated database's empty
// instance: arguments, the object's filter and sort, a filter set by the
// script and database errors.

#include <gtest/gtest.h>

#include "host/datawindow/datawindow.h"
#include "host/db/transaction.h"

namespace orvex::dw {
namespace {

// Rows 1..an_count with a name "r<n>" and a date-time n days after adt_base.
ObjectDef numbered() {
  return {
      .name = "d_test_numbered",
      .sql = "SELECT n, name, :adt_base + n AS at FROM "
             "(SELECT LEVEL AS n, 'r' || LEVEL AS name FROM DUAL CONNECT BY LEVEL <= :an_count) "
             "WHERE name IN (:asa_names) OR :as_all = 'Y' ORDER BY n",
      .args = {{"an_count", Type::Number}, {"as_all", Type::Text}, {"asa_names", Type::TextList},
               {"adt_base", Type::DateTime}},
      .columns = {{.name = "n", .type = Type::Number}, {.name = "name"}, {.name = "at", .type = Type::DateTime}},
      .sort = "n D",
      .filter = "n > 1",
  };
}

class Retrieve : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(sqlnow.connect("sim:empty"));
    dw.set_dataobject(numbered());
    dw.settransobject(sqlnow);
    dw.on_rowfocuschanged = [this](long row) { focus.push_back(row); };
    dw.on_dberror = [this](int code, const std::string& text) { errors.push_back(std::to_string(code) + " " + text); };
  }
  long retrieve(double count, const char* all = "Y", std::vector<std::string> names = {"r1"}) {
    return dw.retrieve(count, all, names, Value::datetime(base));
  }
  db::Transaction sqlnow;
  DataWindow dw;
  DateTime base = DateTime::from_civil(2026, 3, 1, 12, 0, 0);
  std::vector<long> focus;
  std::vector<std::string> errors;
};

TEST_F(Retrieve, AppliesTheObjectsFilterAndSortAndMakesRowOneCurrent) {
  EXPECT_EQ(retrieve(5), 4);
  EXPECT_EQ(dw.filteredcount(), 1);
  EXPECT_EQ(dw.getitem(1, "n"), Value(5));
  EXPECT_EQ(dw.getitem(4, "name"), Value("r2"));
  EXPECT_EQ(dw.getitem(4, "at").as_datetime(), base.add_days(2));
  EXPECT_EQ(focus, std::vector<long>{1});
  EXPECT_EQ(dw.getrow(), 1);
  EXPECT_TRUE(errors.empty());
}

TEST_F(Retrieve, ArgumentsBindInDeclaredOrderWithTheirTypes) {
  EXPECT_EQ(retrieve(4, "N", {"r2", "r4", "r9"}), 2);
  EXPECT_EQ(dw.getitem(1, "name"), Value("r4"));
  EXPECT_EQ(dw.getitem(2, "name"), Value("r2"));
  EXPECT_EQ(dw.retrieve(4, "N", "r3", Value::datetime(base)), 1);  // one value for a list
  EXPECT_EQ(dw.retrieve(4, "N"), -1);                                 // too few arguments
  EXPECT_EQ(errors.size(), 1u);
}

TEST_F(Retrieve, AFilterSetByTheScriptStaysAcrossRetrievalsUntilCleared) {
  ASSERT_EQ(dw.setfilter("n <= 2"), 1);
  EXPECT_EQ(retrieve(5), 2);
  EXPECT_EQ(retrieve(3), 2);
  EXPECT_EQ(dw.filter_text(), "n <= 2");
  ASSERT_EQ(dw.setfilter(""), 1);
  EXPECT_EQ(retrieve(3), 3);
  EXPECT_EQ(focus, (std::vector<long>{1, 1, 1}));
}

TEST_F(Retrieve, ADatabaseErrorGivesMinusOneReportsOraclesTextAndLeavesNoRows) {
  ASSERT_EQ(retrieve(3), 2);
  dw.selectrow(1, true);
  ASSERT_EQ(dw.modify("datawindow.table.select='SELECT n, name, at FROM no_such_table'"), "");
  EXPECT_EQ(retrieve(3), -1);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].rfind("942 ORA-00942", 0), 0u) << errors[0];
  EXPECT_EQ(dw.rowcount() + dw.filteredcount() + dw.deletedcount(), 0);
  EXPECT_EQ(dw.getrow(), 0);
}

TEST_F(Retrieve, AResultThatDoesNotFitTheColumnsIsAnError) {
  ObjectDef def{.name = "d_test_two", .sql = "SELECT 1 AS a FROM DUAL", .columns = {{.name = "a"}, {.name = "b"}}};
  dw.set_dataobject(def);
  dw.settransobject(sqlnow);
  EXPECT_EQ(dw.retrieve(), -1);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("gives 1 columns"), std::string::npos) << errors[0];
}

// The database hands an interval over as its text; a number column holds its
// whole length in seconds (days, hours and minutes too), a text column the
// text as it came. Texts that only look like one stay out of the number.
TEST(RetrieveIntervals, ANumberColumnHoldsTheIntervalsSeconds) {
  db::Transaction sqlnow;
  ASSERT_TRUE(sqlnow.connect("sim:empty"));
  DataWindow dw;
  dw.set_dataobject(ObjectDef{
      .name = "d_test_intervals",
      .sql = "SELECT NUMTODSINTERVAL(:an_seconds, 'SECOND') AS secs, NUMTODSINTERVAL(:an_seconds, 'SECOND') AS text, "
             ":as_other AS other FROM DUAL",
      .args = {{"an_seconds", Type::Number}, {"as_other", Type::Text}},
      .columns = {{.name = "secs", .type = Type::Number}, {.name = "text"}, {.name = "other", .type = Type::Number}},
  });
  dw.settransobject(sqlnow);
  struct Case {
    double seconds;
    const char* other;
    double other_value;  // -1: null
  };
  const Case cases[] = {{125.5, "7", 7},                          // 2 minutes 5.5 seconds
                        {63, "1 00:00:01", 86401},                // 1 minute 3 seconds; a short text
                        {93600, "1 02:00:00 x", -1},              // 1 day 2 hours; trailing text
                        {-1800, "+0 25:00:00", -1},               // minus half an hour; no such hour
                        {0.000001, "", -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seconds);
    ASSERT_EQ(dw.retrieve(c.seconds, c.other), 1);
    EXPECT_DOUBLE_EQ(dw.getitem(1, "secs").as_number(), c.seconds);
    EXPECT_EQ(dw.getitem(1, "text").type(), ValueType::Text);
    if (c.other_value < 0)
      EXPECT_TRUE(dw.getitem(1, "other").is_null());
    else
      EXPECT_EQ(dw.getitem(1, "other"), Value(c.other_value));
  }
}

TEST_F(Retrieve, ExpressionsReadTheArgumentsOfTheLastRetrieval) {
  ObjectDef def = numbered();
  def.computed = {{.name = "cf_count", .expr = "an_count"}, {.name = "cf_all", .expr = "as_all + ':' + name"}};
  dw.set_dataobject(def);
  dw.settransobject(sqlnow);
  // Before any retrieval an argument is null.
  EXPECT_EQ(dw.describe("Evaluate('isnull(an_count)', 0)"), "true");
  retrieve(3);
  EXPECT_EQ(dw.display_text(1, "cf_count"), "3");
  EXPECT_EQ(dw.display_text(1, "cf_all"), "Y:r3");
  retrieve(2, "Y");
  EXPECT_EQ(dw.display_text(1, "cf_count"), "2");
}

}  // namespace
}  // namespace orvex::dw
