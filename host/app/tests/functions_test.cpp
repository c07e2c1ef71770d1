// The shared functions against a seeded simulated database.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "host/app/library.h"
#include "host/app/tests/sheet_test.h"
#include "host/app/uo_datawindow.h"
#include "host/app/w_zr_basesheet.h"
#include "host/runtime/functions.h"

namespace orvex::app::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

using Functions = SheetTest;

TEST_F(Functions, IsNull) {
  EXPECT_TRUE(f_com_isnull(Value()));
  EXPECT_TRUE(f_com_isnull(Value("")));
  EXPECT_FALSE(f_com_isnull(Value(" ")));
  EXPECT_FALSE(f_com_isnull(Value(0)));
}

TEST_F(Functions, SysdateIsTheDatabaseClockMovedByDays) {
  EXPECT_EQ(f_com_sysdate(0), Value(kClock));
  EXPECT_EQ(f_com_sysdate(-7), Value(DateTime::from_civil(2026, 3, 8, 10, 30, 0)));
  EXPECT_EQ(f_com_sysdate(0.5), Value(DateTime::from_civil(2026, 3, 15, 22, 30, 0)));
  set_clock(DateTime::from_civil(2027, 1, 1));
  EXPECT_EQ(f_com_sysdate(0), Value(DateTime::from_civil(2027, 1, 1)));
}

TEST_F(Functions, SetnodeTicksTheInstancesPresentAndGetnodeReadsThem) {
  exec("INSERT INTO GV$INSTANCE (INST_ID, INSTANCE_NUMBER, INSTANCE_NAME, STATUS) VALUES (2, 2, 'ORCL2', 'OPEN')");
  rt::CheckBox n1("cbx_node1"), n2("cbx_node2"), n3("cbx_node3");
  n3.set_checked(true);
  f_com_setnode(n1, n2, n3);
  EXPECT_TRUE(n1.enabled() && n1.checked());
  EXPECT_TRUE(n2.enabled() && n2.checked());
  EXPECT_FALSE(n3.enabled() || n3.checked());
  EXPECT_EQ(f_com_getnode(n1), 1);
  EXPECT_EQ(f_com_getnode(n2), 2);
  EXPECT_EQ(f_com_getnode(n3), 0);
  n2.set_checked(false);
  EXPECT_EQ(f_com_getnode(n2), 0);
}

TEST_F(Functions, SqltextPrefersTheSharedPoolThenTheRepository) {
  exec("INSERT INTO GV$SQL (INST_ID, SQL_ID, CHILD_NUMBER, SQL_TEXT, SQL_FULLTEXT) VALUES "
       "(2, 'abc', 0, 'select', 'select * from emp')");
  exec("INSERT INTO DBA_HIST_SQLTEXT (DBID, SQL_ID, SQL_TEXT) VALUES (1, 'abc', 'old text'), (1, 'old', 'gone now')");
  rt::MultiLineEdit mle("mle_sql");
  f_com_sqltext(Value("abc"), mle);
  EXPECT_EQ(mle.text(), "select * from emp");
  f_com_sqltext(Value("old"), mle);
  EXPECT_EQ(mle.text(), "gone now");
  f_com_sqltext(Value("none"), mle);
  EXPECT_EQ(mle.text(), "");
}

class w_test_plan : public w_zr_basesheet {
 public:
  rt::MultiLineEdit mle_plan{"mle_plan"};
  uo_datawindow dw_plan{"dw_plan"};
  void create() override {
    w_zr_basesheet::create();
    add(mle_plan);
    add(dw_plan);
  }
  void ue_select() override {}
};
ORVEX_WINDOW(w_test_plan)

TEST_F(Functions, SqlplanShowsTheCursorsPlanAndItsRowsOnAnyInstance) {
  // The cursor lives on instance 2; the session is on instance 1.
  exec("INSERT INTO GV$SQL (INST_ID, SQL_ID, CHILD_NUMBER, SQL_TEXT, SQL_FULLTEXT, PLAN_HASH_VALUE) VALUES "
       "(2, '7zq3k1vx2m9ab', 0, 'select * from emp where empno = :b1', 'select * from emp where empno = :b1', "
       "2949544139)");
  for (const std::string view : {"GV$SQL_PLAN", "GV$SQL_PLAN_STATISTICS_ALL"})
    exec("INSERT INTO " + view +
         " (INST_ID, SQL_ID, CHILD_NUMBER, PLAN_HASH_VALUE, ID, PARENT_ID, DEPTH, OPERATION, "
         "OPTIONS, OBJECT_OWNER, OBJECT_NAME, CARDINALITY, BYTES, COST) VALUES "
         "(2, '7zq3k1vx2m9ab', 0, 2949544139, 0, NULL, 0, 'SELECT STATEMENT', NULL, NULL, NULL, NULL, NULL, 1), "
         "(2, '7zq3k1vx2m9ab', 0, 2949544139, 1, 0, 1, 'TABLE ACCESS', 'BY INDEX ROWID', 'SCOTT', 'EMP', 1, 38, 1), "
         "(2, '7zq3k1vx2m9ab', 0, 2949544139, 2, 1, 2, 'INDEX', 'UNIQUE SCAN', 'SCOTT', 'PK_EMP', 1, NULL, 0)");
  auto& w = drv.open_as<w_test_plan>("w_test_plan");
  f_com_sqlplan(Value("NOW"), Value("7zq3k1vx2m9ab"), Value(0), Value("TYPICAL"), Value(2), w.mle_plan, w.dw_plan);
  EXPECT_THAT(w.mle_plan.text(), HasSubstr("SQL_ID  7zq3k1vx2m9ab, child number 0\r\n"));
  EXPECT_THAT(w.mle_plan.text(), HasSubstr("Plan hash value: 2949544139"));
  EXPECT_THAT(w.mle_plan.text(), HasSubstr("|   2 |   INDEX UNIQUE SCAN         | PK_EMP |"));
  EXPECT_EQ(w.dw_plan.dataobject(), "d_com_plan_now");
  ASSERT_EQ(w.dw_plan.rowcount(), 3);
  EXPECT_EQ(w.dw_plan.getitem(2, "operation"), Value("  TABLE ACCESS BY INDEX ROWID"));
  EXPECT_EQ(w.dw_plan.getitem(3, "object_name"), Value("PK_EMP"));
  // Another child, another instance, a SQL ID that tries to widen the
  // filter: no plan and no rows.
  const std::string none = "Error: cannot fetch last explain plan from GV$SQL_PLAN_STATISTICS_ALL";
  f_com_sqlplan(Value("NOW"), Value("7zq3k1vx2m9ab"), Value(5), Value("BASIC"), Value(2), w.mle_plan, w.dw_plan);
  EXPECT_EQ(w.mle_plan.text(), none);
  EXPECT_EQ(w.dw_plan.rowcount(), 0);
  f_com_sqlplan(Value("NOW"), Value("7zq3k1vx2m9ab"), Value(0), Value("TYPICAL"), Value(1), w.mle_plan, w.dw_plan);
  EXPECT_EQ(w.mle_plan.text(), none);
  f_com_sqlplan(Value("NOW"), Value("x' OR SQL_ID IS NOT NULL OR 'x' = 'y"), Value(0), Value("TYPICAL"), Value(2),
                w.mle_plan, w.dw_plan);
  EXPECT_EQ(w.mle_plan.text(), none);
}

}  // namespace
}  // namespace orvex::app::testing
