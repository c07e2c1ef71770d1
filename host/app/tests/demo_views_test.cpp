// The host's table information view and text viewer on the demo instance:
// what a user sees of the demo's tables, programs and statements.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "host/app/tests/sheet_test.h"
#include "host/app/w_com_showtext.h"
#include "host/app/w_com_table_info.h"
#include "host/app/w_zr_frame.h"

namespace orvex::app::testing {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

class DemoViews : public SheetTest {
 protected:
  void SetUp() override {
    SheetTest::SetUp();
    std::string error;
    ASSERT_TRUE(connect_database("sim", DateTime::from_civil(2026, 3, 17, 14, 25, 9), &error)) << error;
  }
};

TEST_F(DemoViews, TableInformationShowsADemoTableWithItsColumnsAndIndexes) {
  rt::runtime().user_action([] { f_com_table(Value("SALES_APP"), Value("ORDERS")); });
  auto* w = dynamic_cast<w_com_table_info*>(frame().active_sheet());
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->title(), "Table Information - SALES_APP.ORDERS");
  ASSERT_EQ(w->dw_base.rowcount(), 1);
  EXPECT_EQ(w->dw_base.getitem(1, "num_rows"), Value(48300000));
  EXPECT_EQ(w->dw_base.getitem(1, "partitioned"), Value("YES"));
  EXPECT_EQ(w->dw_base.display_text(1, "last_analyzed").substr(0, 10), "2026-03-15");

  ASSERT_GE(w->dw_columns.rowcount(), 5);
  EXPECT_EQ(w->dw_columns.getitem(1, "column_name"), Value("ORDER_ID"));
  EXPECT_EQ(w->dw_columns.getitem(1, "data_type"), Value("NUMBER(12)"));
  EXPECT_EQ(w->dw_columns.getitem(1, "nullable"), Value("N"));
  EXPECT_EQ(w->dw_columns.getitem(5, "data_type"), Value("NUMBER(14,2)"));
  EXPECT_EQ(w->dw_columns.getitem(4, "histogram"), Value("FREQUENCY"));

  ASSERT_EQ(w->dw_indexes.rowcount(), 2);
  EXPECT_EQ(w->dw_indexes.getitem(1, "index_name"), Value("ORDERS_IX_CUST"));
  EXPECT_EQ(w->dw_indexes.getitem(1, "index_columns"), Value("CUSTOMER_ID"));
  EXPECT_EQ(w->dw_indexes.getitem(1, "partitioned"), Value("YES"));
  EXPECT_EQ(w->dw_indexes.getitem(2, "index_name"), Value("ORDERS_PK"));
  EXPECT_EQ(w->dw_indexes.getitem(2, "index_columns"), Value("ORDER_ID"));

  // A composite key lists its columns in order.
  drv.set("sle_table", "order_items");
  drv.click("cb_retrieve");
  ASSERT_EQ(w->dw_indexes.rowcount(), 2);
  EXPECT_EQ(w->dw_indexes.getitem(1, "index_columns"), Value("PRODUCT_ID"));
  EXPECT_EQ(w->dw_indexes.getitem(2, "index_columns"), Value("ORDER_ID, LINE_NO"));
}

TEST_F(DemoViews, TextViewerShowsTheDemoProgramsTablesAndRepositoryTexts) {
  const std::string body = showtext_text("DBA_SOURCE", "SALES_APP", "PKG_ORDER", "PACKAGE BODY").to_string();
  EXPECT_THAT(body, StartsWith("PACKAGE BODY pkg_order AS\n"));
  EXPECT_THAT(body, HasSubstr("    UPDATE inventory SET qty_on_hand = qty_on_hand - p_qty, updated_at = SYSDATE\n"));
  EXPECT_EQ(body.substr(body.size() - 15), "END pkg_order;\n");
  EXPECT_THAT(showtext_text("GET_DDL", "HR_BATCH", "PKG_PAYROLL", "PACKAGE").to_string(),
              StartsWith("CREATE OR REPLACE PACKAGE pkg_payroll AS\n"));
  EXPECT_THAT(showtext_text("GET_DDL", "SCHED_SVC", "JOB_QUEUE", "TABLE").to_string(),
              StartsWith("CREATE TABLE \"SCHED_SVC\".\"JOB_QUEUE\"\n(\n  \"JOB_ID\" NUMBER(10) NOT NULL,\n"));

  // The repository holds the text of a statement the shared pool holds.
  Value sql_id;
  ASSERT_TRUE(
      sqlnow.select_into("SELECT MIN(SQL_ID) FROM GV$SQL WHERE SQL_FULLTEXT LIKE 'UPDATE INVENTORY%'", {}, {&sql_id}));
  EXPECT_THAT(showtext_text("DBA_HIST_SQLTEXT", sql_id.to_string(), "", "").to_string(),
              StartsWith("UPDATE INVENTORY SET QTY_ON_HAND = QTY_ON_HAND - :B3"));
}

}  // namespace
}  // namespace orvex::app::testing
