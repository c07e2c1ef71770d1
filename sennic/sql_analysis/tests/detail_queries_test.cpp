// The statements behind the SQL analysis sheet's detail pages, run as
// written on small fixtures: the ASH samples of a cursor (and the 10g
// variant), its captured binds, the bind summary and value distribution of
// the repository, and the plan text.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "host/app/tests/sheet_test.h"
#include "host/app/uo_datawindow.h"

namespace orvex::sennic {
namespace {

using ::testing::ElementsAre;

class DetailQueries : public app::testing::SheetTest {
 protected:
  void SetUp() override {
    SheetTest::SetUp();
    Value dbid;
    app::sqlnow.select_into("SELECT DBID FROM V$DATABASE", {}, {&dbid});
    dbid_ = dbid.as_number();
  }
  // A grid on the object, bound to sqlnow.
  static std::unique_ptr<app::uo_datawindow> grid(const char* object) {
    auto g = std::make_unique<app::uo_datawindow>("dw");
    EXPECT_EQ(g->set_dataobject(object), 1);
    g->settransobject(app::sqlnow);
    return g;
  }
  // The named cells of a row as shown, joined by "|".
  static std::string cells(const app::uo_datawindow& g, long row, const std::vector<std::string>& names) {
    std::string out;
    for (std::size_t i = 0; i < names.size(); ++i) out += (i ? "|" : "") + g.display_text(row, names[i]);
    return out;
  }
  std::string dbid() const { return number_to_text(dbid_); }

  double dbid_ = 0;
};

// Samples of SQL a1 on instance 2: child 0 now; in snapshot 7, two plans.
class AshQueries : public DetailQueries {
 protected:
  void SetUp() override {
    DetailQueries::SetUp();
    exec("INSERT INTO DBA_OBJECTS (OWNER, OBJECT_NAME, OBJECT_TYPE, OBJECT_ID) VALUES ('APP', 'ORDERS', 'TABLE', 501)");
    exec("INSERT INTO DBA_DATA_FILES (FILE_ID, TABLESPACE_NAME, FILE_NAME) VALUES (7, 'APP_DATA', '/u01/app01.dbf')");
    exec("INSERT INTO GV$ACTIVE_SESSION_HISTORY (INST_ID, SAMPLE_TIME, SESSION_ID, SQL_ID, SQL_CHILD_NUMBER, "
         "BLOCKING_SESSION, BLOCKING_INST_ID, CURRENT_OBJ#, CURRENT_FILE#, EVENT) VALUES "
         "(2, TO_DATE('2026-03-15 10:00:02', 'YYYY-MM-DD HH24:MI:SS'), 40, 'a1', 0, 17, 1, 501, 7, 'enq: TX'), "
         "(2, TO_DATE('2026-03-15 10:00:01', 'YYYY-MM-DD HH24:MI:SS'), 41, 'a1', 0, NULL, NULL, -1, 99, 'CPU'), "
         "(2, TO_DATE('2026-03-15 10:00:01', 'YYYY-MM-DD HH24:MI:SS'), 12, 'a1', 0, 0, NULL, 0, 0, 'CPU'), "
         "(2, TO_DATE('2026-03-15 10:00:03', 'YYYY-MM-DD HH24:MI:SS'), 12, 'a1', 1, NULL, NULL, 0, 0, 'child 1'), "
         "(1, TO_DATE('2026-03-15 10:00:03', 'YYYY-MM-DD HH24:MI:SS'), 12, 'a1', 0, NULL, NULL, 0, 0, 'inst 1')");
    exec("INSERT INTO DBA_HIST_ACTIVE_SESS_HISTORY (DBID, SNAP_ID, INSTANCE_NUMBER, SAMPLE_TIME, SESSION_ID, SQL_ID, "
         "SQL_PLAN_HASH_VALUE, BLOCKING_INST_ID, EVENT) VALUES "
         "(" + dbid() + ", 7, 2, TO_DATE('2026-03-14 10:00:00', 'YYYY-MM-DD HH24:MI:SS'), 50, 'a1', 111, 3, 'p1'), "
         "(" + dbid() + ", 7, 2, TO_DATE('2026-03-14 10:00:10', 'YYYY-MM-DD HH24:MI:SS'), 50, 'a1', 222, 3, 'p2'), "
         "(" + dbid() + ", 8, 2, TO_DATE('2026-03-14 11:00:00', 'YYYY-MM-DD HH24:MI:SS'), 50, 'a1', 111, 3, 'snap 8')");
  }
};

TEST_F(AshQueries, EachDataClassReadsItsOwnSourceForTheCursorsKeys) {
  struct Case {
    const char* what;
    Value data_cls;
    double child, snap;
    std::vector<std::string> events;
  };
  const std::vector<Case> cases = {
      {"current child 0 of instance 2", Value("NOW"), 0, 7, {"CPU", "CPU", "enq: TX"}},
      {"history of snapshot 7, both plans", Value("HIST"), 0, 7, {"p1", "p2"}},
      {"a null class matches neither", Value(), 0, 7, {}},
  };
  auto dw = grid("d_sql_analysis_ash");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const long rows = dw->retrieve(c.data_cls, "a1", c.child, c.snap, dbid_, 2);
    std::vector<std::string> events;
    for (long r = 1; r <= rows; ++r) events.push_back(dw->display_text(r, "event"));
    EXPECT_EQ(events, c.events);
  }
  // Samples in time, then session order; the object and file looked up.
  dw->retrieve("NOW", "a1", 0, 0, 0, 2);
  const std::vector<std::string> cols = {"session_id", "current_obj", "current_file", "b_session", "b_blocking"};
  EXPECT_EQ(cells(*dw, 1, cols), "12|||[b_session]|");
  EXPECT_EQ(cells(*dw, 2, cols), "41|||[b_session]|");
  EXPECT_EQ(cells(*dw, 3, cols), "40|APP.ORDERS (TABLE)|APP_DATA (/u01/app01.dbf)|[b_session]|[b_blocking]");
  EXPECT_EQ(dw->display_text(3, "sample_time"), "2026-03-15 10:00:02");
  EXPECT_EQ(dw->total_lines()[0][0], "3");
  EXPECT_EQ(dw->shown_headers()[3], "Session");
}

TEST_F(AshQueries, On10gTheBlockersInstanceIsTheSamplesOwn) {
  auto dw = grid("d_sql_analysis_ash_10g");
  ASSERT_EQ(dw->retrieve("NOW", "a1", 0, 0, 0, 2), 3);
  for (long r = 1; r <= 3; ++r) EXPECT_EQ(dw->getitemnumber(r, "blocking_inst_id"), Value(2));
  ASSERT_EQ(dw->retrieve("HIST", "a1", 0, 7, dbid_, 2), 2);
  EXPECT_EQ(dw->getitemnumber(1, "blocking_inst_id"), Value(2));
  auto plain = grid("d_sql_analysis_ash");
  plain->retrieve("HIST", "a1", 0, 7, dbid_, 2);
  EXPECT_EQ(plain->getitemnumber(1, "blocking_inst_id"), Value(3));
}

// The current captures of SQL b1's child 0 on instance 1, where :B1 stands at
// positions 1 and 3; its history in snapshots 20 and 21 of instance 1.
class BindQueries : public DetailQueries {
 protected:
  void SetUp() override {
    DetailQueries::SetUp();
    exec("INSERT INTO GV$SQL_BIND_CAPTURE (INST_ID, SQL_ID, CHILD_NUMBER, NAME, POSITION, DATATYPE_STRING, "
         "LAST_CAPTURED, VALUE_STRING) VALUES "
         "(1, 'b1', 0, ':B1', 1, 'NUMBER', TO_DATE('2026-03-15 10:00', 'YYYY-MM-DD HH24:MI'), '1'), "
         "(1, 'b1', 0, ':CUSTOMER', 2, 'VARCHAR2(32)', TO_DATE('2026-03-15 10:00', 'YYYY-MM-DD HH24:MI'), NULL), "
         "(1, 'b1', 0, ':B1', 3, 'NUMBER', TO_DATE('2026-03-15 10:00', 'YYYY-MM-DD HH24:MI'), '1'), "
         "(1, 'b1', 1, ':B1', 1, 'NUMBER', TO_DATE('2026-03-15 10:05', 'YYYY-MM-DD HH24:MI'), '9')");
    for (const char* snap : {"20", "21", "22"})
      exec(std::string("INSERT INTO DBA_HIST_SNAPSHOT (SNAP_ID, DBID, INSTANCE_NUMBER) VALUES (") + snap + ", " +
           dbid() + ", 1)");
    exec("INSERT INTO DBA_HIST_SQLSTAT (SNAP_ID, DBID, INSTANCE_NUMBER, SQL_ID, PLAN_HASH_VALUE) VALUES "
         "(20, " + dbid() + ", 1, 'b1', 111), (21, " + dbid() + ", 1, 'b1', 111), (22, " + dbid() + ", 1, 'b1', 111)");
    // Position 1 captured three times (two values, one null); position 2
    // seen in snapshot 20 without a value, captured as the text NULL in 21.
    exec("INSERT INTO DBA_HIST_SQLBIND (SNAP_ID, DBID, INSTANCE_NUMBER, SQL_ID, NAME, POSITION, DATATYPE_STRING, "
         "WAS_CAPTURED, LAST_CAPTURED, VALUE_STRING) VALUES "
         "(20, " + dbid() + ", 1, 'b1', ':B1', 1, 'NUMBER', 'YES', TO_DATE('2026-03-14 10:10', 'YYYY-MM-DD HH24:MI'), '5'), "
         "(20, " + dbid() + ", 1, 'b1', ':CUSTOMER', 2, 'VARCHAR2(32)', 'NO', NULL, NULL), "
         "(21, " + dbid() + ", 1, 'b1', ':B1', 1, 'NUMBER', 'YES', TO_DATE('2026-03-14 11:10', 'YYYY-MM-DD HH24:MI'), '5'), "
         "(21, " + dbid() + ", 1, 'b1', ':CUSTOMER', 2, 'VARCHAR2(128)', 'YES', "
         "TO_DATE('2026-03-14 11:10', 'YYYY-MM-DD HH24:MI'), 'NULL'), "
         "(22, " + dbid() + ", 1, 'b1', ':B1', 1, 'NUMBER', 'YES', TO_DATE('2026-03-14 12:10', 'YYYY-MM-DD HH24:MI'), NULL)");
  }
};

TEST_F(BindQueries, CurrentCapturesKeepOneRowPerNameOrUpToAHundred) {
  auto dw = grid("d_sql_analysis_bind");
  ASSERT_EQ(dw->retrieve("NOW", "b1", 0, 0, 0, 1, "N"), 3);
  const std::vector<std::string> cols = {"position", "var_name", "bind_value"};
  EXPECT_EQ(cells(*dw, 1, cols), "1|:B1|1");
  EXPECT_EQ(cells(*dw, 2, cols), "2|:CUSTOMER|");
  EXPECT_EQ(cells(*dw, 3, cols), "3|:B1|1");
  EXPECT_EQ(dw->getitemnumber(3, "rn"), Value(2));
  // Every name padded to the longest, nine characters.
  EXPECT_EQ(dw->getitemstring(1, "var_name2"), Value(":B1      "));
  EXPECT_EQ(dw->getitemstring(2, "var_name2"), Value(":CUSTOMER"));
  EXPECT_EQ(dw->total_lines()[0][0], "3");
  // A repeated SQL ID, child and capture time shows once.
  EXPECT_EQ(cells(*dw, 2, {"sql_id", "child_number", "capt_time"}), "||");
  EXPECT_EQ(dw->getitem(1, "cnt_all"), Value());

  ASSERT_EQ(dw->retrieve("NOW", "b1", 0, 0, 0, 1, "Y"), 2);
  EXPECT_EQ(cells(*dw, 1, cols), "1|:B1|1");
  EXPECT_EQ(cells(*dw, 2, cols), "2|:CUSTOMER|");
  ASSERT_EQ(dw->retrieve("NOW", "b1", 1, 0, 0, 1, "Y"), 1);
  EXPECT_EQ(dw->getitemstring(1, "var_name2"), Value(":B1"));  // one row: the name itself
  EXPECT_EQ(dw->retrieve("HIST", "b1", 0, 0, 0, 1, "Y"), 0);    // no repository rows for current keys
}

TEST_F(BindQueries, HistoryListsEveryPositionOfTheSnapshotWithTheMetadatasTypeWhenNotCaptured) {
  auto dw = grid("d_sql_analysis_bind");
  ASSERT_EQ(dw->retrieve("HIST", "b1", 111, 20, dbid_, 1, "N"), 2);
  const std::vector<std::string> cols = {"child_number", "capt_time", "position", "datatype", "bind_value"};
  // Newest first: a capture without a time (null) sorts first when descending.
  EXPECT_EQ(cells(*dw, 1, cols), "111||2|VARCHAR2(32)|");
  EXPECT_EQ(cells(*dw, 2, cols), "|2026-03-14 10:10:00|1|NUMBER|5");  // the plan shows once
  EXPECT_EQ(dw->retrieve("HIST", "b1", 999, 20, dbid_, 1, "N"), 0);  // another plan
  // Another database's repository knows a third position of b1: not this one's.
  exec("INSERT INTO DBA_HIST_SQLBIND (SNAP_ID, DBID, INSTANCE_NUMBER, SQL_ID, NAME, POSITION) VALUES "
       "(20, 42, 1, 'b1', ':B3', 3)");
  EXPECT_EQ(dw->retrieve("HIST", "b1", 111, 20, dbid_, 1, "N"), 2);
  EXPECT_EQ(dw->retrieve("NOW", "b1", 111, 20, dbid_, 1, "N"), 0);
}

TEST_F(BindQueries, TheSummaryCountsCapturesAndValuesPerPosition) {
  auto dw = grid("d_sql_analysis_bind_sum");
  ASSERT_EQ(dw->retrieve("b1"), 2);
  const std::vector<std::string> cols = {"position", "name", "count_all", "count_not_null", "rate_not_null"};
  EXPECT_EQ(cells(*dw, 1, cols), "1|:B1|3|2|0.666666666666667");
  EXPECT_EQ(cells(*dw, 2, cols), "2|:CUSTOMER|2|0|0");
  EXPECT_EQ(dw->retrieve("nothing"), 0);
}

TEST_F(BindQueries, TheDistributionGroupsThePositionsValuesNoValueLast) {
  exec("INSERT INTO DBA_HIST_SQLBIND (SNAP_ID, DBID, INSTANCE_NUMBER, SQL_ID, NAME, POSITION, VALUE_STRING) VALUES "
       "(23, " + dbid() + ", 1, 'b1', ':B1', 1, 'NULL')");
  auto dw = grid("d_sql_analysis_bind_data");
  ASSERT_EQ(dw->retrieve("b1", 1), 3);
  const std::vector<std::string> cols = {"position", "value_string", "count_all", "count_ratio"};
  EXPECT_EQ(cells(*dw, 1, cols), "1|5|2|50.0 % ");
  EXPECT_EQ(cells(*dw, 2, cols), "|NULL|1|25.0 % ");
  EXPECT_EQ(cells(*dw, 3, cols), "||1|25.0 % ");
  EXPECT_THAT(dw->total_lines()[0], ElementsAre("Close", "3", "4 ", ""));
}

TEST_F(DetailQueries, ThePlanTextComesFromTheCursorOrTheRepository) {
  exec("INSERT INTO GV$SQL (INST_ID, SQL_ID, CHILD_NUMBER, SQL_TEXT, PLAN_HASH_VALUE) VALUES "
       "(1, 'p1', 0, 'select 1 from dual', 1388734953)");
  exec("INSERT INTO GV$SQL_PLAN (INST_ID, SQL_ID, CHILD_NUMBER, ID, DEPTH, OPERATION, OPTIONS) VALUES "
       "(1, 'p1', 0, 0, 0, 'SELECT STATEMENT', NULL), (1, 'p1', 0, 1, 1, 'FAST DUAL', NULL)");
  exec("INSERT INTO DBA_HIST_SQL_PLAN (DBID, SQL_ID, PLAN_HASH_VALUE, ID, DEPTH, OPERATION) VALUES "
       "(" + dbid() + ", 'p1', 1388734953, 0, 0, 'SELECT STATEMENT'), (" + dbid() + ", 'p1', 1388734953, 1, 1, 'FAST DUAL')");
  auto dw = grid("d_sql_analysis_plan");
  ASSERT_GT(dw->retrieve("NOW", "p1", 0, 0, "BASIC", 0), 5);
  EXPECT_EQ(dw->getitemstring(1, "plan_str"), Value("EXPLAINED SQL STATEMENT:"));
  ASSERT_GT(dw->retrieve("HIST", "p1", 0, 1388734953, "TYPICAL", dbid_), 5);
  EXPECT_EQ(dw->getitemstring(1, "plan_str"), Value("SQL_ID p1"));
  EXPECT_EQ(dw->retrieve(Value(), "p1", 0, 1388734953, "TYPICAL", dbid_), 0);
}

}  // namespace
}  // namespace orvex::sennic
