// The grid's rows: filter, sort, find, buffers, selection, items, copying
// and sharing, on a small session list held in memory.

#include <gtest/gtest.h>

#include <algorithm>

#include "host/datawindow/datawindow.h"
#include "host/db/transaction.h"
#include "host/datawindow/tests/grid_fixture.h"

namespace orvex::dw {
namespace {

using testing::numbers;

// The session list in its loaded order.
void fill(DataWindow& dw) {
  dw.set_dataobject(testing::session_object());
  testing::load(dw, testing::session_rows());
}

class Grid : public ::testing::Test {
 protected:
  void SetUp() override { fill(dw); }
  DataWindow dw;
};

TEST_F(Grid, FilterKeepsRowsWhoseExpressionIsTrueNullsAreNotTrue) {
  struct Case {
    const char* filter;
    std::vector<double> sids;
  } cases[] = {
      {"wait_time > 5", {100, 200, 30}},  // SYS has no wait time: not true
      {"Pos(module, 'APP') > 0 and wait_time > 5", {100, 30}},
      {"inst_id = 2 or IsNull(row_wait_obj)", {50, 7, 200, 30, 8}},
      {"(module <> 'GoldenGate' or IsNull(module))", {100, 50, 7, 200, 30}},
      {"1 = 1 AND Pos(row_wait_obj, 'SCOTT.') > 0 ", {100, 200}},
      {"not (wait_time > 5)", {7, 8}},
      {"username = 'scott'", {}},  // texts compare case-sensitively
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.filter);
    DataWindow g;
    fill(g);
    ASSERT_EQ(g.setfilter(c.filter), 1);
    ASSERT_EQ(g.filter(), 1);
    EXPECT_EQ(numbers(g, "sid"), c.sids);
    EXPECT_EQ(g.rowcount() + g.filteredcount(), 6);
  }
}

TEST_F(Grid, FilterReevaluatesHiddenRowsAndAnEmptyFilterShowsAll) {
  dw.setfilter("inst_id = 1");
  dw.filter();
  ASSERT_EQ(dw.rowcount(), 4);
  dw.setfilter("wait_time > 5");
  dw.filter();
  // Rows kept from the primary buffer first, then rows back from the filter buffer.
  EXPECT_EQ(numbers(dw, "sid"), (std::vector<double>{100, 30, 200}));
  EXPECT_EQ(dw.setfilter(""), 1);
  EXPECT_EQ(dw.filter_text(), "");
  dw.filter();
  EXPECT_EQ(dw.rowcount(), 6);
  EXPECT_EQ(dw.filteredcount(), 0);
}

TEST_F(Grid, BadFilterFailsAndKeepsTheFilterInForce) {
  ASSERT_EQ(dw.setfilter("inst_id = 2"), 1);
  for (const char* bad : {"wait_time >", "no_such_column = 1", "Pos(module)", "'open"}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(dw.setfilter(bad), -1);
    EXPECT_EQ(dw.filter_text(), "inst_id = 2");
  }
  dw.filter();
  EXPECT_EQ(numbers(dw, "sid"), (std::vector<double>{50, 200}));
}

TEST_F(Grid, SortOrdersStablyWithNullsFirstAscending) {
  struct Case {
    const char* criteria;
    std::vector<double> sids;
  } cases[] = {
      {"sid A", {7, 8, 30, 50, 100, 200}},
      {"sid desc", {200, 100, 50, 30, 8, 7}},
      {"inst_id A, sid D", {100, 30, 8, 7, 200, 50}},
      {"#1 D, #2 A", {50, 200, 7, 8, 30, 100}},
      {"wait_time A", {50, 8, 7, 30, 100, 200}},     // null first
      {"wait_time D", {200, 100, 30, 7, 8, 50}},     // null last
      {"username A", {7, 8, 100, 200, 50, 30}},      // code points: capitals before "alice"; equal names keep order
      {"logon_time a", {200, 50, 7, 100, 30, 8}},    // chronological
      {"wait_class A, inst_id D", {200, 100, 8, 7, 30, 50}},
      {"if(inst_id = 2, 0, 1) A, sid A", {50, 200, 7, 8, 30, 100}},
      {"", {100, 50, 7, 200, 30, 8}},                // no keys: order kept
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.criteria);
    DataWindow fresh;
    fill(fresh);
    ASSERT_EQ(fresh.setsort(c.criteria), 1);
    ASSERT_EQ(fresh.sort(), 1);
    EXPECT_EQ(numbers(fresh, "sid"), c.sids);
  }
}

TEST_F(Grid, SortOfEqualKeysKeepsTheOrderOfTheRowsBefore) {
  dw.setsort("sid D");
  dw.sort();
  dw.setsort("inst_id A");
  dw.sort();
  EXPECT_EQ(numbers(dw, "sid"), (std::vector<double>{100, 30, 8, 7, 200, 50}));
}

// The grid sorts on keys taken once per row; the order must be the
// expression language's order of values, stable for equal keys.
TEST(GridSortKeys, AgreeWithTheValueOrderOfTheExpressionLanguage) {
  const std::vector<std::vector<Value>> columns = {
      {"APP_BATCH_07", "APP_BATCH_06", "APP_BATCH_0", "APP_BATCH", "APP_BATC", "app", "", Value(), "APP_BATCH_07x",
       "ZZ", "\xea\xb0\x80\xeb\x82\x98", "APP_BATCH_07", std::string("AB\0", 3), "AB", "APP_BATCH_07"},
      {-1.5, 0.0, -0.0, 3, 1e300, -1e300, Value(), 2.5, 3, -1.5, 0.5, Value()},
      {Value::datetime(DateTime::from_civil(1969, 12, 31, 23, 59, 59)), Value::datetime(DateTime::from_civil(2026, 1, 1)),
       Value(), Value::datetime(DateTime::from_civil(1900, 1, 1)), Value::datetime(DateTime::from_civil(2026, 1, 1))},
  };
  const Type types[] = {Type::Text, Type::Number, Type::DateTime};
  for (std::size_t c = 0; c < columns.size(); ++c) {
    for (const bool descending : {false, true}) {
      SCOPED_TRACE(std::to_string(c) + (descending ? " desc" : " asc"));
      ObjectDef def{.name = "d_test_keys", .columns = {{.name = "id", .type = Type::Number}, {.name = "v", .type = types[c]}}};
      DataWindow dw;
      dw.set_dataobject(def);
      for (std::size_t i = 0; i < columns[c].size(); ++i) dw.append_row({static_cast<double>(i), columns[c][i]});
      ASSERT_EQ(dw.setsort(descending ? "v D" : "v A"), 1);
      dw.sort();

      std::vector<double> expected(columns[c].size());
      for (std::size_t i = 0; i < expected.size(); ++i) expected[i] = static_cast<double>(i);
      std::stable_sort(expected.begin(), expected.end(), [&](double a, double b) {
        const int cmp = sort_compare(columns[c][static_cast<std::size_t>(a)], columns[c][static_cast<std::size_t>(b)]);
        return descending ? cmp > 0 : cmp < 0;
      });
      EXPECT_EQ(numbers(dw, "id"), expected);
    }
  }
}

TEST(GridSortKeys, EqualKeysKeepTheirOrderInALargeGrid) {
  ObjectDef def{.name = "d_test_stable", .columns = {{.name = "id", .type = Type::Number}, {.name = "k"}}};
  DataWindow dw;
  dw.set_dataobject(def);
  const char* keys[] = {"b", "a", "c"};
  for (int i = 0; i < 500; ++i) dw.append_row({i, keys[(i * 7) % 3]});
  ASSERT_EQ(dw.setsort("k D"), 1);
  dw.sort();
  for (long r = 2; r <= dw.rowcount(); ++r) {
    if (dw.getitem(r, "k") == dw.getitem(r - 1, "k")) {
      ASSERT_LT(dw.getitem(r - 1, "id").as_number(), dw.getitem(r, "id").as_number()) << "row " << r;
    }
  }
}

TEST(GridSortKeys, ExpressionKeysOfMixedKindsSortNullsNumbersDatesTexts) {
  ObjectDef def{.name = "d_test_mixed",
                .columns = {{.name = "n", .type = Type::Number}, {.name = "t"}, {.name = "d", .type = Type::DateTime}}};
  DataWindow dw;
  dw.set_dataobject(def);
  const Value d = Value::datetime(DateTime::from_civil(2026, 1, 1));
  for (int n = 1; n <= 6; ++n) dw.append_row({n, n == 3 ? "b" : n == 4 ? "a" : "", d});
  dw.setitem(5, "t", Value());
  ASSERT_EQ(dw.setsort("if(n = 1, d, if(n = 6, true, if(n > 2, t, n))) A, n D"), 1);
  dw.sort();
  // null (5), true as 1 (6), 2 (2), the date (1), "a" (4), "b" (3)
  EXPECT_EQ(numbers(dw, "n"), (std::vector<double>{5, 6, 2, 1, 4, 3}));
}

TEST_F(Grid, BadSortFailsAndKeepsTheSortInForce) {
  ASSERT_EQ(dw.setsort("sid D"), 1);
  for (const char* bad : {"sid X", "no_such A", "#9 A", "#0", "sid A,", "Pos(module"}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(dw.setsort(bad), -1);
    EXPECT_EQ(dw.sort_text(), "sid D");
  }
  dw.sort();
  EXPECT_EQ(dw.getitem(1, "sid").as_number(), 200);
}

TEST_F(Grid, FindSearchesForwardOrBackwardWithinTheRows) {
  struct Case {
    const char* expr;
    long first, last, found;
  } cases[] = {
      {"username = 'HR'", 1, 6, 3},
      {"username = 'HR'", 4, 6, 6},
      {"username = 'HR'", 6, 1, 6},   // backwards from the end
      {"username = 'HR'", 5, 1, 3},
      {"username = 'HR'", 1, 99, 3},  // beyond the rows: clipped
      {"username = 'HR'", 99, 4, 6},
      {"username = 'HR'", 7, 9, 0},
      {"username = 'nobody'", 1, 6, 0},
      {"inst_id = 2 and sid = 200", 1, 6, 4},
      {"wait_time > 100", 1, 6, 0},
      {"IsNull(wait_time)", 1, 6, 2},
      {"username = ", 1, 6, -1},
      {"nosuch = 1", 1, 6, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expr + std::string(" ") + std::to_string(c.first) + ".." + std::to_string(c.last));
    EXPECT_EQ(dw.find(c.expr, c.first, c.last), c.found);
  }
  DataWindow empty;
  empty.set_dataobject(testing::session_object());
  EXPECT_EQ(empty.find("sid = 1", 1, 0), 0);
}

TEST_F(Grid, CurrentRowMovesWithSetrowAndScrolltorowAndRaisesRowfocuschanged) {
  std::vector<long> raised;
  dw.on_rowfocuschanged = [&](long row) { raised.push_back(row); };
  EXPECT_EQ(dw.getrow(), 1);
  EXPECT_EQ(dw.setrow(3), 1);
  EXPECT_EQ(dw.setrow(3), 1);   // no change, no event
  EXPECT_EQ(dw.setrow(7), -1);
  EXPECT_EQ(dw.scrolltorow(99), 1);  // clamped to the last row
  EXPECT_EQ(dw.scrolltorow(-5), 1);
  EXPECT_EQ(raised, (std::vector<long>{3, 6, 1}));
  EXPECT_EQ(dw.getrow(), 1);
}

TEST_F(Grid, TheCurrentColumnIsSetByNameOrNumberAndByAClickOnACell) {
  EXPECT_EQ(dw.getcolumn(), 0);
  EXPECT_EQ(dw.getcolumnname(), "");
  EXPECT_EQ(dw.setcolumn("SID"), 1);
  EXPECT_EQ(dw.getcolumnname(), "sid");
  EXPECT_EQ(dw.setcolumn("no_such"), -1);
  EXPECT_EQ(dw.setcolumn(99), -1);
  EXPECT_EQ(dw.getcolumnname(), "sid");  // unchanged by a bad one
  EXPECT_EQ(dw.setcolumn(1), 1);
  EXPECT_EQ(dw.getcolumn(), 1);
  ASSERT_TRUE(dw.click(3, "username"));
  EXPECT_EQ(dw.getrow(), 3);
  EXPECT_EQ(dw.getcolumnname(), "username");
  dw.set_dataobject(testing::session_object());
  EXPECT_EQ(dw.getcolumn(), 0);
}

TEST_F(Grid, SelectionOfOneRowOrAll) {
  EXPECT_EQ(dw.selectrow(0, true), 1);
  EXPECT_EQ(dw.getselectedrow(0), 1);
  EXPECT_EQ(dw.selectrow(0, false), 1);
  EXPECT_EQ(dw.getselectedrow(0), 0);
  dw.selectrow(2, true);
  dw.selectrow(5, true);
  EXPECT_EQ(dw.getselectedrow(0), 2);
  EXPECT_EQ(dw.getselectedrow(2), 5);
  EXPECT_EQ(dw.getselectedrow(5), 0);
  EXPECT_TRUE(dw.isselected(5));
  EXPECT_FALSE(dw.isselected(4));
  EXPECT_EQ(dw.selectrow(7, true), -1);
  // Selection travels with its row through a sort.
  dw.setsort("sid A");
  dw.sort();
  EXPECT_EQ(dw.getitem(dw.getselectedrow(0), "sid").as_number(), 30);
  EXPECT_EQ(dw.getitem(dw.getselectedrow(dw.getselectedrow(0)), "sid").as_number(), 50);
}

TEST_F(Grid, InsertAndDeleteRowsAcrossBuffers) {
  EXPECT_EQ(dw.insertrow(0), 7);
  EXPECT_EQ(dw.insertrow(8), 8);    // one past the last row appends
  EXPECT_EQ(dw.insertrow(2), 2);
  EXPECT_EQ(dw.insertrow(11), -1);
  EXPECT_EQ(dw.insertrow(-1), -1);
  EXPECT_EQ(dw.rowcount(), 9);
  EXPECT_TRUE(dw.getitem(2, "sid").is_null());
  EXPECT_EQ(dw.getitem(3, "sid").as_number(), 50);

  dw.setrow(3);
  EXPECT_EQ(dw.deleterow(2), 1);
  EXPECT_EQ(dw.getrow(), 2);         // the current row's row moved up
  EXPECT_EQ(dw.deleterow(0), 1);     // the current row
  EXPECT_EQ(dw.deleterow(99), -1);
  EXPECT_EQ(dw.rowcount(), 7);
  EXPECT_EQ(dw.deletedcount(), 2);
  EXPECT_EQ(dw.getitem(2, "sid", Buffer::Delete).as_number(), 50);

  dw.setfilter("inst_id = 2");
  dw.filter();
  EXPECT_EQ(dw.getitem(1, "sid", Buffer::Filter).as_number(), 100);
  EXPECT_EQ(dw.reset(), 1);
  EXPECT_EQ(dw.rowcount() + dw.filteredcount() + dw.deletedcount(), 0);
  EXPECT_EQ(dw.getrow(), 0);
}

TEST_F(Grid, ItemsByNameOrNumberWithTheirTypes) {
  EXPECT_EQ(dw.getitem(1, "USERNAME").as_text(), "SCOTT");
  EXPECT_EQ(dw.getitem(1, 3).as_text(), "SCOTT");
  EXPECT_EQ(dw.column_number("Wait_Time"), 5);
  EXPECT_TRUE(dw.getitem(1, "nosuch").is_null());
  EXPECT_TRUE(dw.getitem(1, 9).is_null());
  EXPECT_TRUE(dw.getitem(7, "sid").is_null());

  EXPECT_EQ(dw.setitem(2, "wait_time", 4.5), 1);
  EXPECT_EQ(dw.getitemnumber(2, "wait_time").as_number(), 4.5);
  EXPECT_EQ(dw.setitem(2, "wait_time", "4.5"), -1);   // a text into a number column
  EXPECT_EQ(dw.setitem(2, "username", 12), -1);
  EXPECT_EQ(dw.setitem(2, "username", Value()), 1);  // null fits every column
  EXPECT_TRUE(dw.getitemstring(2, "username").is_null());
  EXPECT_EQ(dw.setitem(2, "logon_time", Value::date(DateTime::from_civil(2026, 1, 5))), 1);
  EXPECT_EQ(dw.getitemdatetime(2, "logon_time").as_datetime(), DateTime::from_civil(2026, 1, 5));
  EXPECT_EQ(dw.setitem(9, "sid", 1), -1);
  EXPECT_EQ(dw.setitem(1, "nosuch", 1), -1);

  EXPECT_EQ(dw.getitemstring(1, "sid").as_text(), "100");
  EXPECT_EQ(dw.getitemnumber(1, "username").is_null(), true);
}

TEST_F(Grid, AppendedValuesAreConvertedToTheColumnTypes) {
  DataWindow g;
  g.set_dataobject(testing::session_object());
  EXPECT_EQ(g.append_row({"1", "42", 7, "x", "", 20515.5, Value(), Value()}), 1);
  EXPECT_EQ(g.getitem(1, "inst_id"), Value(1));
  EXPECT_EQ(g.getitem(1, "sid"), Value(42));
  EXPECT_EQ(g.getitem(1, "username"), Value("7"));
  EXPECT_TRUE(g.getitem(1, "wait_time").is_null());
  EXPECT_EQ(g.getitem(1, "logon_time").as_datetime(), DateTime::from_civil(2026, 3, 3, 12));
  EXPECT_EQ(g.append_row({1, 2}), -1);
}

TEST_F(Grid, RowsCopyIntoAnotherGridOrBuffer) {
  DataWindow target;
  target.set_dataobject(testing::session_object());
  EXPECT_EQ(dw.rowscopy(2, 3, Buffer::Primary, target, 0, Buffer::Primary), 1);
  EXPECT_EQ(dw.rowscopy(6, 99, Buffer::Primary, target, 1, Buffer::Primary), 1);
  EXPECT_EQ(numbers(target, "sid"), (std::vector<double>{8, 50, 7}));
  EXPECT_EQ(dw.rowscopy(4, 2, Buffer::Primary, target, 0, Buffer::Primary), -1);
  EXPECT_EQ(dw.rowscopy(1, 1, Buffer::Primary, dw, 0, Buffer::Delete), 1);
  EXPECT_EQ(dw.deletedcount(), 1);
  EXPECT_EQ(dw.rowcount(), 6);

  ObjectDef other;
  other.name = "d_other";
  other.columns = {{.name = "x"}};
  DataWindow mismatch;
  mismatch.set_dataobject(other);
  EXPECT_EQ(dw.rowscopy(1, 2, Buffer::Primary, mismatch, 0, Buffer::Primary), -1);
}

TEST_F(Grid, SharedDataShowsTheSameRowsInBothGrids) {
  DataWindow second;
  ObjectDef def = testing::session_object();
  def.name = "d_test_session_graph";
  second.set_dataobject(def);
  ASSERT_EQ(dw.sharedata(second), 1);
  EXPECT_EQ(second.rowcount(), 6);
  dw.setfilter("inst_id = 1");
  dw.filter();
  EXPECT_EQ(second.rowcount(), 4);
  second.setitem(1, "username", "CHANGED");
  EXPECT_EQ(dw.getitem(1, "username").as_text(), "CHANGED");
  second.insertrow(0);
  EXPECT_EQ(dw.rowcount(), 5);

  EXPECT_EQ(second.sharedataoff(), 1);
  EXPECT_EQ(second.rowcount(), 0);
  EXPECT_EQ(dw.rowcount(), 5);

  ObjectDef other;
  other.columns = {{.name = "x"}};
  DataWindow mismatch;
  mismatch.set_dataobject(other);
  EXPECT_EQ(dw.sharedata(mismatch), -1);
  EXPECT_EQ(dw.sharedata(dw), -1);
}

TEST_F(Grid, AcceptTextConvertsTheEditAndAsksItemchanged) {
  std::vector<std::string> changes;
  int answer = 0;
  dw.on_itemchanged = [&](long row, const std::string& col, const std::string& data) {
    changes.push_back(std::to_string(row) + " " + col + " " + data);
    return answer;
  };
  EXPECT_EQ(dw.accepttext(), 1);  // nothing pending
  ASSERT_EQ(dw.set_edit_text(2, "wait_time", "17"), 1);
  EXPECT_EQ(dw.accepttext(), 1);
  EXPECT_EQ(dw.getitem(2, "wait_time").as_number(), 17);

  dw.set_edit_text(2, "wait_time", "seventeen");
  EXPECT_EQ(dw.accepttext(), -1);  // not a number: not accepted, nobody asked
  dw.set_edit_text(2, "wait_time", "18");
  answer = 1;
  EXPECT_EQ(dw.accepttext(), -1);  // rejected by the script
  EXPECT_EQ(dw.getitem(2, "wait_time").as_number(), 17);
  EXPECT_EQ(changes, (std::vector<std::string>{"2 wait_time 17", "2 wait_time 18"}));
  EXPECT_EQ(dw.set_edit_text(9, "sid", "1"), -1);
}

TEST_F(Grid, RetrieveWithoutATransactionFailsAndSaysSo) {
  std::vector<std::string> errors;
  dw.on_dberror = [&](int code, const std::string& text) { errors.push_back(std::to_string(code) + " " + text); };
  EXPECT_EQ(dw.retrieve(), -1);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("bound to no transaction"), std::string::npos) << errors[0];
  EXPECT_EQ(dw.rowcount(), 6);  // nothing was asked of a database, nothing changed

  db::Transaction sqlnow;
  dw.settransobject(sqlnow);
  dw.set_dataobject(testing::session_object());  // drops the binding
  EXPECT_EQ(dw.retrieve(), -1);
  EXPECT_EQ(errors.size(), 2u);
}

TEST_F(Grid, NewDataObjectReplacesRowsFilterAndSort) {
  dw.setfilter("inst_id = 1");
  dw.filter();
  dw.setsort("sid A");
  ObjectDef def = testing::session_object();
  def.name = "d_test_session_sorted";
  def.sort = "sid D";
  def.filter = "wait_time > 5";
  ASSERT_EQ(dw.set_dataobject(def), 1);
  EXPECT_EQ(dw.dataobject(), "d_test_session_sorted");
  EXPECT_EQ(dw.rowcount() + dw.filteredcount(), 0);
  EXPECT_EQ(dw.filter_text(), "wait_time > 5");
  EXPECT_EQ(dw.sort_text(), "sid D");
  EXPECT_EQ(dw.getrow(), 0);

  EXPECT_EQ(dw.set_dataobject("d_no_such_object"), -1);
  EXPECT_EQ(dw.dataobject(), "");
  EXPECT_EQ(dw.rowcount(), 0);
}

}  // namespace
}  // namespace orvex::dw
