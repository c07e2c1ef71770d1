// The classification, object-list and full-scan queries of the access-pattern
// sheet, retrieved on seeded fixtures.

#include <gmock/gmock.h>

#include <tuple>

#include "host/app/uo_datawindow.h"
#include "sennic/access_pattern/tests/access_fixture.h"

namespace orvex::sennic::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class AccessQueries : public AccessTest {
 protected:
  template <class... A>
  dw::DataWindow& retrieve(const char* object, A&&... args) {
    grid.set_dataobject(object);
    grid.settransobject(app::sqlnow);
    last = grid.retrieve(std::forward<A>(args)...);
    return grid;
  }
  dw::DataWindow grid;
  long last = 0;
};

TEST_F(AccessQueries, MatrixClassifiesEachPlanLineIntoItsSlot) {
  table("APP", "ORDERS");
  index("APP", "ORDERS_IX1", "APP", "ORDERS");
  index("APP", "ORDERS_PK", "APP", "ORDERS", "UNIQUE");
  index("APP", "SYS_LOB01", "APP", "ORDERS", "UNIQUE", {{"INDEX_TYPE", "LOB"}});
  // a: a full scan, and the second slot read two ways; b: a rowid access
  // only; c: a read by user rowid and a unique scan; d: a storage scan.
  plan("a", 1, "TABLE ACCESS", "FULL", "APP", "ORDERS");
  plan("a", 1, "INDEX", "FAST FULL SCAN", "APP", "ORDERS_IX1");
  plan("a", 1, "INDEX", "RANGE SCAN", "APP", "ORDERS_IX1");
  plan("b", 2, "TABLE ACCESS", "BY INDEX ROWID BATCHED", "APP", "ORDERS");
  plan("b", 2, "INDEX", "RANGE SCAN", "APP", "ORDERS_PK");
  plan("c", 3, "TABLE ACCESS", "BY USER ROWID", "APP", "ORDERS");
  plan("c", 3, "INDEX", "UNIQUE SCAN", "APP", "ORDERS_PK");
  plan("d", 4, "TABLE ACCESS", "STORAGE FULL", "APP", "ORDERS");
  plan("e", 5, "TABLE ACCESS", "", "APP", "ORDERS");
  for (const char* id : {"a", "b", "c", "d", "e"}) cursor(id, 0, std::string("select ") + id);
  // A statement cached under one plan and kept under another: the cache
  // alone; one whose text is the tool's own: neither.
  plan("f", 6, "INDEX", "SKIP SCAN", "APP", "ORDERS_PK");
  hist_plan("f", 7, "TABLE ACCESS", "FULL", "APP", "ORDERS");
  cursor("f", 6, "select f");
  plan("g", 8, "TABLE ACCESS", "FULL", "APP", "ORDERS");
  hist_plan("g", 9, "TABLE ACCESS", "FULL", "APP", "ORDERS");
  cursor("g", 8, "select * from DBA_HIST_SQLTEXT");
  // Only in the repository.
  hist_plan("h", 10, "INDEX", "FULL SCAN", "APP", "ORDERS_IX1");

  auto& m = retrieve("d_sql_accesspattern_list", "APP", "ORDERS");
  EXPECT_THAT(AccessQueries::values(m, {"sql_id", "plan_hash_value", "data_cls", "t01", "x00", "x01", "x02"}),
              ElementsAre("a|1|C|TAB FULL||X01 RS|", "b|2|C||X00 RS||", "c|3|C|TAB |||", "d|4|C|TAB |||",
                          "f|6|C||X00 SS||", "h|10|H|||X01 FS|"));
  EXPECT_EQ(m.getitem(1, "t01").to_string(), "TAB FULL");
}

TEST_F(AccessQueries, MatrixLeavesOutSysAndSendsSlotsPastTheEleventhToTheLastColumn) {
  table("APP", "WIDE");
  for (int i = 0; i < 14; ++i) {
    const std::string name = std::string("WIDE_I") + (i < 10 ? "0" : "") + std::to_string(i);
    index("APP", name, "APP", "WIDE");
  }
  plan("a", 1, "INDEX", "RANGE SCAN", "APP", "WIDE_I11");
  plan("a", 1, "INDEX", "RANGE SCAN", "APP", "WIDE_I13");
  plan("a", 1, "INDEX", "RANGE SCAN", "APP", "WIDE_I10");
  cursor("a", 1, "select a");
  auto& m = retrieve("d_sql_accesspattern_list", "APP", "WIDE");
  EXPECT_THAT(AccessQueries::values(m, {"x10", "x99", "sql_count", "plan_count"}), ElementsAre("X10 RS|X13 RS|1|1"));

  table("SYS", "OBJ$");
  plan("s", 2, "TABLE ACCESS", "FULL", "SYS", "OBJ$");
  cursor("s", 2, "select s");
  retrieve("d_sql_accesspattern_list", "SYS", "OBJ$");
  EXPECT_EQ(last, 0);
  // The per-object list of a SYS table is filled as any other.
  retrieve("d_sql_accesspattern_list_by_ap", "SYS", "OBJ$", 1.0, "20260314", "20260315");
  EXPECT_EQ(last, 1);
}

class PerObject : public AccessQueries {
 protected:
  void SetUp() override {
    AccessQueries::SetUp();
    table("APP", "ORDERS");
    index("APP", "ORDERS_IX1", "APP", "ORDERS");
    // Snapshots: the 13th at 23:00 and the stroke of midnight after the
    // 14th; the 15th at 01:00.
    snapshot(1, DateTime::from_civil(2026, 3, 13, 23, 0, 0));
    snapshot(2, DateTime::from_civil(2026, 3, 15, 0, 0, 0));
    snapshot(3, DateTime::from_civil(2026, 3, 15, 1, 0, 0));
  }
  dw::DataWindow& by_ap(double except_unique, const char* fr, const char* to) {
    return retrieve("d_sql_accesspattern_list_by_ap", "APP", "ORDERS_IX1", except_unique, fr, to);
  }
};

TEST_F(PerObject, TakesAPairFromTheRepositoryWhenItIsKeptThereAndCountsEachPlanOnceInTheTotals) {
  // r: cached and kept, read two ways; c: cached only; u: a unique scan.
  plan("r", 1, "INDEX", "RANGE SCAN", "APP", "ORDERS_IX1");
  plan("r", 1, "INDEX", "FULL SCAN", "APP", "ORDERS_IX1");
  hist_plan("r", 1, "INDEX", "RANGE SCAN", "APP", "ORDERS_IX1");
  hist_plan("r", 1, "INDEX", "FULL SCAN", "APP", "ORDERS_IX1");
  cursor("r", 1, "select r");
  hist_text("r", "select r");
  hist_stat(2, "r", 1, 4);
  hist_stat(3, "r", 1, 6);
  plan("c", 2, "INDEX", "RANGE SCAN", "APP", "ORDERS_IX1");
  cursor("c", 2, "select c", {{"EXECUTIONS", 0}});
  plan("u", 3, "INDEX", "UNIQUE SCAN", "APP", "ORDERS_IX1");
  cursor("u", 3, "select u");

  auto& g = by_ap(1, "20260314", "20260314");
  // One day and the midnight after it: snapshot 2 alone; c was active on
  // the 15th only.
  EXPECT_THAT(AccessQueries::values(g, {"sql_id", "ap", "data_cls", "sexec", "atime", "sql_count", "plan_count"}),
              ElementsAre("r|FS|H|4|1|1|1", "r|RS|H|4|1|1|1"));
  by_ap(0, "20260314", "20260315");
  EXPECT_THAT(AccessQueries::values(grid, {"sql_id", "ap", "sexec", "atime"}),
              ElementsAre("c|RS|0|", "r|FS|10|1", "r|RS|10|1", "u|US|10|0.2"));

  app::uo_datawindow shown{"dw"};
  shown.set_dataobject("d_sql_accesspattern_list_by_ap");
  shown.settransobject(app::sqlnow);
  shown.retrieve("APP", "ORDERS_IX1", 1.0, "20260314", "20260315");
  EXPECT_THAT(AccessQueries::totals(shown, {"row_no", "sql_text", "plan_hash_value", "sexec", "sgets"}),
              ElementsAre("3|2|2|10 |600 "));
}

TEST_F(PerObject, APairWithoutStatisticsInTheWindowGivesNoRow) {
  // Kept in the repository, no snapshot in the window though the cursor was
  // active; cached only and last active before the first day.
  plan("k", 1, "INDEX", "RANGE SCAN", "APP", "ORDERS_IX1");
  hist_plan("k", 1, "INDEX", "RANGE SCAN", "APP", "ORDERS_IX1");
  cursor("k", 1, "select k");
  hist_text("k", "select k");
  hist_stat(1, "k", 1, 4);
  plan("o", 2, "INDEX", "RANGE SCAN", "APP", "ORDERS_IX1");
  cursor("o", 2, "select o", {{"LAST_ACTIVE_TIME", Value(DateTime::from_civil(2026, 3, 13, 12, 0, 0))}});
  by_ap(1, "20260314", "20260315");
  EXPECT_EQ(last, 0);
}

TEST_F(AccessQueries, ObjectListSumsAMonthOfSegmentReadsPerObjectUnderItsOwnOwner) {
  table("APP", "ORDERS", 1000, 200);
  index("APP", "ORDERS_PK", "APP", "ORDERS", "UNIQUE",
        {{"DISTINCT_KEYS", 1000}, {"CLUSTERING_FACTOR", 400}, {"DEGREE", "  1 "}});
  index("IDX", "ORDERS_NAME", "APP", "ORDERS", "NONUNIQUE",
        {{"PARTITIONED", "YES"}, {"DISTINCT_KEYS", 0}, {"CLUSTERING_FACTOR", 0}});
  index("IDX", "ORDERS_X2Y3", "APP", "ORDERS");
  insert("DBA_PART_INDEXES", {{"OWNER", "IDX"}, {"INDEX_NAME", "ORDERS_NAME"}, {"LOCALITY", "LOCAL"},
                              {"ALIGNMENT", "PREFIXED"}});
  insert("DBA_CONSTRAINTS", {{"OWNER", "APP"}, {"TABLE_NAME", "ORDERS"}, {"CONSTRAINT_TYPE", "P"},
                             {"INDEX_OWNER", "APP"}, {"INDEX_NAME", "ORDERS_PK"}});
  for (const auto& [col, pos, desc] : {std::tuple{"ID", 1, "ASC"}, std::tuple{"CREATED", 2, "DESC"}})
    insert("DBA_IND_COLUMNS", {{"INDEX_OWNER", "APP"}, {"INDEX_NAME", "ORDERS_PK"}, {"COLUMN_NAME", col},
                               {"COLUMN_POSITION", pos}, {"DESCEND", desc}});
  insert("DBA_SEGMENTS", {{"OWNER", "APP"}, {"SEGMENT_NAME", "ORDERS_PK"}, {"SEGMENT_TYPE", "INDEX"},
                          {"BYTES", 3.0 * 1048576}});
  // A month back from the 15th is the 15th of February: a snapshot of the
  // 14th does not count.
  snapshot(1, DateTime::from_civil(2026, 2, 14, 12, 0, 0));
  snapshot(2, DateTime::from_civil(2026, 2, 15, 0, 0, 0));
  snapshot(3, DateTime::from_civil(2026, 3, 15, 9, 0, 0));
  struct Seg {
    const char *owner, *name, *type;
    double obj;
  };
  for (const Seg& s : {Seg{"APP", "ORDERS", "TABLE", 10}, Seg{"APP", "ORDERS_PK", "INDEX", 11},
                       Seg{"IDX", "ORDERS_NAME", "INDEX PARTITION", 12}, Seg{"IDX", "ORDERS_NAME", "INDEX PARTITION", 13},
                       Seg{"APP", "ORDERS_NAME", "INDEX", 14}})
    insert("DBA_HIST_SEG_STAT_OBJ", {{"DBID", 1}, {"TS#", 4}, {"OBJ#", s.obj}, {"DATAOBJ#", s.obj},
                                     {"OWNER", s.owner}, {"OBJECT_NAME", s.name}, {"OBJECT_TYPE", s.type}});
  for (double snap : {1, 2, 3})
    for (double obj : {10, 11, 12, 13, 14})
      insert("DBA_HIST_SEG_STAT", {{"SNAP_ID", snap}, {"DBID", 1}, {"INSTANCE_NUMBER", 1}, {"TS#", 4},
                                   {"OBJ#", obj}, {"DATAOBJ#", obj}, {"LOGICAL_READS_DELTA", obj},
                                   {"PHYSICAL_READS_DELTA", 1}});
  auto& g = retrieve("d_sql_accesspattern_index", "APP", "ORDERS");
  EXPECT_THAT(AccessQueries::values(g, {"object_type", "owner", "object_name", "logical_reads", "physical_reads",
                                        "index_id", "pk_yn", "part_type", "column_list", "index_size"}),
              ElementsAre("TABLE|APP|ORDERS|20|2|||||", "INDEX|APP|ORDERS_PK|22|2|X00|1||ID, CREATED DESC|3",
                          "INDEX|IDX|ORDERS_NAME|50|4|X01||LOCAL PREFIXED||", "INDEX|IDX|ORDERS_X2Y3|||X02||||"));
  EXPECT_THAT(AccessQueries::values(g, {"select_rows", "cf_blocks", "degree", "name_order"}),
              ElementsAre("|||", "1|0.5|1|0", "|||0", "|||23"));
}

TEST_F(AccessQueries, ObjectListWithoutSnapshotsStillListsTheTableAndItsIndexes) {
  table("APP", "ORDERS");
  index("APP", "ORDERS_IX1", "APP", "ORDERS");
  auto& g = retrieve("d_sql_accesspattern_index", "APP", "ORDERS");
  EXPECT_THAT(AccessQueries::values(g, {"object_name", "logical_reads", "index_id"}),
              ElementsAre("ORDERS||", "ORDERS_IX1||X00"));
  retrieve("d_sql_accesspattern_index", "APP", "NOSUCH");
  EXPECT_EQ(last, 0);
}

TEST_F(AccessQueries, FullScanListSumsTheLocalInstancesCursorsPerStatement) {
  table("APP", "ORDERS");
  plan("a", 1, "TABLE ACCESS", "FULL", "APP", "ORDERS", {{"FILTER_PREDICATES", "\"O\".\"STATUS\"='X'"}});
  plan("a", 2, "TABLE ACCESS", "STORAGE FULL", "APP", "ORDERS", {{"FILTER_PREDICATES", "\"O\".\"A\"=1"}});
  plan("b", 3, "TABLE ACCESS", "FULL", "APP", "ORDERS");                       // no filter
  plan("c", 4, "TABLE ACCESS", "FULL", "APP", "ORDERS", {{"INST_ID", 2}, {"FILTER_PREDICATES", "1=1"}});
  cursor("a", 1, "select a");
  cursor("a", 2, "select a", {{"CHILD_NUMBER", 1}});
  cursor("b", 3, "select b");
  cursor("c", 4, "select c", {{"INST_ID", 2}});
  auto& g = retrieve("d_sql_accesspattern_full", "APP", "ORDERS");
  EXPECT_THAT(AccessQueries::values(g, {"sql_id", "plan_hash_value", "filter_pred", "executions", "agets", "data_cls"}),
              ElementsAre("a|2|O.STATUS='X'|20|50|C"));
}

}  // namespace
}  // namespace orvex::sennic::testing
