// The full-scan finder: owners and schemas, both variants, the cleaning of
// the predicates and the hand-over to the access-pattern sheet.

#include <gmock/gmock.h>

#include "sennic/access_pattern/filter_cleaning.h"
#include "sennic/access_pattern/tests/access_fixture.h"
#include "sennic/access_pattern/w_sql_accesspattern.h"
#include "sennic/access_pattern/w_sql_fullscan.h"

namespace orvex::sennic::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST(AliasPrefix, IsTakenOutOnlyWhereItQualifiesANameOutsideLiterals) {
  struct Case {
    const char *predicate, *prefix, *cleaned;
  } cases[] = {
      {"T.C1=:B1", "T.", "C1=:B1"},
      {"(T.A=1 OR T.B=2)", "T.", "(A=1 OR B=2)"},
      {"ST.C1=1 AND T.C2='T.X'", "T.", "ST.C1=1 AND C2='T.X'"},
      {"C1='S.HOLD'", "S.", "C1='S.HOLD'"},
      {"C1='it''s S.X' AND S.Y=1", "S.", "C1='it''s S.X' AND Y=1"},
      {"A=1", "", "A=1"},
  };
  for (const Case& c : cases) EXPECT_EQ(strip_alias_prefix(c.predicate, c.prefix), c.cleaned) << c.predicate;
}

class FullScan : public AccessTest {
 protected:
  void SetUp() override {
    AccessTest::SetUp();
    for (const char* user : {"APP", "HR", "IDX"}) {
      insert("DBA_USERS", {{"USERNAME", user}, {"ORACLE_MAINTAINED", "N"}});
      insert("DBA_OBJECTS", {{"OWNER", user}, {"OBJECT_NAME", "X"}, {"OBJECT_TYPE", "TABLE"}});
    }
    table("APP", "ORDERS", 1000, 400);
    table("HR", "EMP", 10, 1);
    index("IDX", "ORDERS_NAME", "APP", "ORDERS");
    index("APP", "ORDERS_NAME", "HR", "EMP");  // another owner's index of that name
    plan("a", 1, "TABLE ACCESS", "FULL", "APP", "ORDERS",
         {{"FILTER_PREDICATES", "\"O\".\"STATUS\"='O.K'"}, {"OBJECT_ALIAS", "O@SEL$1"}, {"QBLOCK_NAME", "SEL$1"},
          {"FULL_PLAN_HASH_VALUE", 901}});
    cursor("a", 1, "select a", {{"FULL_PLAN_HASH_VALUE", 901}, {"EXECUTIONS", 4}, {"BUFFER_GETS", 1600}});
    plan("e", 2, "TABLE ACCESS", "FULL", "HR", "EMP", {{"FILTER_PREDICATES", "SAL>1"}, {"FULL_PLAN_HASH_VALUE", 902}});
    cursor("e", 2, "select e", {{"PARSING_SCHEMA_NAME", "HR"}, {"FULL_PLAN_HASH_VALUE", 902}});
    plan("i", 3, "INDEX", "SKIP SCAN", "IDX", "ORDERS_NAME",
         {{"FILTER_PREDICATES", "NAME='X'"}, {"FULL_PLAN_HASH_VALUE", 903}});
    cursor("i", 3, "select i", {{"FULL_PLAN_HASH_VALUE", 903}});
  }
  w_sql_fullscan& open() { return open_sheet<w_sql_fullscan>("w_sql_fullscan"); }
};

TEST_F(FullScan, OpensWithAllOwnersAWeekBackAndTheTableScanWithoutQuerying) {
  auto& w = open();
  EXPECT_EQ(w.ddlb_owner.text(), "전체");
  EXPECT_THAT(w.ddlb_schema.items(), ElementsAre("전체", "APP", "HR", "IDX"));
  EXPECT_EQ(w.em_fr_tm.text(), "2026-03-08 10:30");
  EXPECT_EQ(w.em_to_tm.text(), "2026-03-15 11:30");
  EXPECT_EQ(w.ddlb_scan_type.text(), "Table Full Scan");
  EXPECT_EQ(w.dw_base.rowcount(), 0);
  EXPECT_EQ(w.dw_base.dataobject(), "d_sql_fullscan_list_12c");
}

TEST_F(FullScan, QueriesTheOwnersChosenAndCleansThePredicates) {
  auto& w = open();
  query();
  EXPECT_THAT(values(w.dw_base, {"owner", "table_name", "filter_pred", "sql_id", "full_phv", "gets_rt"}),
              ElementsAre("APP|ORDERS|STATUS='O.K'|a|901|1", "HR|EMP|SAL>1|e|902|0.02"));
  EXPECT_TRUE(app::gst_parm.str.empty());
  drv.set("ddlb_owner", "hr");
  query();
  EXPECT_EQ(w.ddlb_owner.text(), "HR");
  EXPECT_THAT(values(w.dw_base, {"sql_id"}), ElementsAre("e"));
  drv.set("ddlb_owner", "");
  query();
  EXPECT_EQ(w.dw_base.rowcount(), 0);
}

TEST_F(FullScan, FindsAnIndexScanUnderTheIndexsOwnOwner) {
  auto& w = open();
  drv.pick("ddlb_scan_type", "Index Skip Scan");
  query();
  EXPECT_THAT(values(w.dw_base, {"owner", "table_name", "operation", "sql_id"}),
              ElementsAre("APP|ORDERS|INDEX SKIP SCAN|i"));
}

TEST_F(FullScan, BeforeVersionTwelveTheFullPlanHashValueRepeatsThePlans) {
  app::gi_db_version = 11;
  auto& w = open();
  EXPECT_EQ(w.dw_base.dataobject(), "d_sql_fullscan_list");
  query();
  EXPECT_THAT(values(w.dw_base, {"sql_id", "phv", "full_phv"}), ElementsAre("a|1|1", "e|2|2"));
  app::gi_db_version = 19;
}

TEST_F(FullScan, ADoubleClickOpensTheAccessPatternsOfTheRowsTable) {
  auto& w = open();
  drv.pick("ddlb_scan_type", "Index Skip Scan");
  query();
  ASSERT_TRUE(w.dw_base.user_double_click_row(1));
  auto& ap = window<w_sql_accesspattern>("w_sql_accesspattern");
  EXPECT_EQ(ap.title(), "Table Access Pattern - APP.ORDERS");
  EXPECT_THAT(values(ap.dw_ind, {"owner", "object_name"}), ElementsAre("APP|ORDERS", "IDX|ORDERS_NAME"));
}

}  // namespace
}  // namespace orvex::sennic::testing
