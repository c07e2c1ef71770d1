// The tablespace sheet: the list (figures, colours, bars, totals, the four
// orders), the three details a double-click shows (the trend by calendar
// day, the space per table, the files), the detail object kept or replaced,
// the "TABLE" drill-down, the graph-type command and the option texts.

#include "halvard/instance/w_ins_tbs.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/app/globals.h"
#include "host/app/parameter.h"
#include "host/app/tests/sheet_test.h"
#include "host/app/w_com_graph_type.h"
#include "host/runtime/runtime.h"

namespace orvex::halvard {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

constexpr double kMb = 1024.0 * 1024;
constexpr long kRed = 255;

class TablespaceSheet : public app::testing::SheetTest {
 protected:
  static void tablespace(const char* name, const char* contents, int ts, const char* status = "ONLINE") {
    insert("DBA_TABLESPACES", {{"TABLESPACE_NAME", name},
                               {"STATUS", status},
                               {"CONTENTS", contents},
                               {"BLOCK_SIZE", 8192},
                               {"LOGGING", "LOGGING"},
                               {"EXTENT_MANAGEMENT", "LOCAL"},
                               {"ALLOCATION_TYPE", "SYSTEM"},
                               {"SEGMENT_SPACE_MANAGEMENT", "AUTO"}});
    insert("GV$TABLESPACE", {{"INST_ID", 1}, {"TS#", ts}, {"NAME", name}});
  }
  static void data_file(const char* ts, int id, double mb, const char* status = "AVAILABLE",
                        const char* online = "ONLINE", const char* autoext = "YES") {
    insert("DBA_DATA_FILES", {{"TABLESPACE_NAME", ts},
                              {"FILE_ID", id},
                              {"FILE_NAME", "/u01/" + std::string(ts) + std::to_string(id) + ".dbf"},
                              {"BYTES", mb * kMb},
                              {"MAXBYTES", 2 * mb * kMb},
                              {"USER_BYTES", mb * kMb - kMb},
                              {"STATUS", status},
                              {"ONLINE_STATUS", online},
                              {"AUTOEXTENSIBLE", autoext},
                              {"RELATIVE_FNO", id},
                              {"INCREMENT_BY", 128}});
  }
  static void temp_file(const char* ts, int id, double mb, const char* status = "ONLINE") {
    insert("DBA_TEMP_FILES", {{"TABLESPACE_NAME", ts},
                              {"FILE_ID", id},
                              {"FILE_NAME", "/u01/" + std::string(ts) + std::to_string(id) + ".tmp"},
                              {"BYTES", mb * kMb},
                              {"MAXBYTES", 0},
                              {"USER_BYTES", mb * kMb - kMb},
                              {"STATUS", status},
                              {"AUTOEXTENSIBLE", "NO"},
                              {"RELATIVE_FNO", id}});
  }
  // Sizes in megabytes, stored as 8 KB blocks.
  static void metrics(const char* ts, double used_mb, double size_mb, double percent) {
    insert("DBA_TABLESPACE_USAGE_METRICS", {{"TABLESPACE_NAME", ts},
                                            {"USED_SPACE", used_mb * 128},
                                            {"TABLESPACE_SIZE", size_mb * 128},
                                            {"USED_PERCENT", percent}});
  }
  static void segment(const char* owner, const char* name, const char* type, const char* ts, double mb,
                      const char* partition = nullptr) {
    insert("DBA_SEGMENTS", {{"OWNER", owner},
                            {"SEGMENT_NAME", name},
                            {"PARTITION_NAME", partition ? Value(partition) : Value()},
                            {"SEGMENT_TYPE", type},
                            {"TABLESPACE_NAME", ts},
                            {"BYTES", mb * kMb}});
  }
  static void table(const char* owner, const char* name, const char* comment) {
    insert("DBA_TABLES", {{"OWNER", owner}, {"TABLE_NAME", name}});
    insert("DBA_TAB_COMMENTS", {{"OWNER", owner}, {"TABLE_NAME", name}, {"TABLE_TYPE", "TABLE"}, {"COMMENTS", comment}});
  }
  static void index(const char* owner, const char* name, const char* table_name) {
    insert("DBA_INDEXES", {{"OWNER", owner}, {"INDEX_NAME", name}, {"TABLE_OWNER", owner}, {"TABLE_NAME", table_name}});
  }
  static double dbid() {
    Value v;
    app::sqlnow.select_into("SELECT DBID FROM V$DATABASE", {}, {&v});
    return v.as_number();
  }
  // A sample of the usage history: sizes in 8 KB blocks of a megabyte.
  static void sample(double snap, int ts, const char* rtime, double used_mb, double size_mb, double db = -1) {
    insert("DBA_HIST_TBSPC_SPACE_USAGE", {{"SNAP_ID", snap},
                                          {"DBID", db < 0 ? dbid() : db},
                                          {"TABLESPACE_ID", ts},
                                          {"TABLESPACE_SIZE", size_mb * 128},
                                          {"TABLESPACE_USEDSIZE", used_mb * 128},
                                          {"RTIME", rtime}});
  }

  w_ins_tbs& open() { return open_sheet<w_ins_tbs>("w_ins_tbs"); }
  static std::vector<std::string> names(const app::uo_datawindow& g) { return values(g, {"tablespace_name"}, ""); }
  // The trend as "day kind size" points in row order.
  static std::vector<std::string> trend(const app::uo_datawindow& g) { return values(g, {"dt", "data_cls", "tbs_size"}, " "); }
  // Double-clicks the list row of a tablespace.
  void dblclick(w_ins_tbs& w, const char* name) {
    const long row = row_of(w.dw_base, {{"tablespace_name", name}});
    ASSERT_GT(row, 0) << name;
    w.dw_base.user_double_click_row(row);
  }
};

TEST_F(TablespaceSheet, ListShowsFilesMetricsAndSegmentsWithColoursBarsAndTotals) {
  // APP: two files, one offline; 90 % used. IDX: no metrics, no segments.
  // TEMP: temp files, one offline, and temporary segments of this instance
  // (another instance's do not count). NOFILE: no files at all. OLD: read
  // only, 0.899 used.
  tablespace("APP", "PERMANENT", 7);
  data_file("APP", 5, 600);
  data_file("APP", 6, 400, "AVAILABLE", "OFFLINE");
  metrics("APP", 900, 1000, 90);
  segment("APP", "T1", "TABLE", "APP", 300);
  segment("APP", "T1_PK", "INDEX", "APP", 100.5);
  tablespace("IDX", "PERMANENT", 8);
  data_file("IDX", 7, 50, "AVAILABLE", "ONLINE", "NO");
  tablespace("TEMP", "TEMPORARY", 3);
  temp_file("TEMP", 1, 100);
  temp_file("TEMP", 2, 100, "OFFLINE");
  metrics("TEMP", 10, 200, 5);
  insert("GV$TEMPSEG_USAGE", {{"INST_ID", 1}, {"TABLESPACE", "TEMP"}, {"CONTENTS", "TEMPORARY"}, {"BLOCKS", 1280}});
  insert("GV$TEMPSEG_USAGE", {{"INST_ID", 2}, {"TABLESPACE", "TEMP"}, {"CONTENTS", "TEMPORARY"}, {"BLOCKS", 9999}});
  tablespace("NOFILE", "PERMANENT", 11);
  tablespace("OLD", "PERMANENT", 12, "READ ONLY");
  data_file("OLD", 8, 1000);
  metrics("OLD", 899, 1000, 89.9);
  segment("OLD", "H", "TABLE", "OLD", 899);

  w_ins_tbs& w = open();
  EXPECT_EQ(w.dw_base.rowcount(), 0) << "the list waits for a retrieve request";
  query();
  const std::vector<std::string> cols = {"tablespace_name", "file_size", "file_count_all", "file_count_avail",
                                         "file_count_online", "file_count_autoex", "fiie_invalid_yn", "tbs_size",
                                         "use_size", "use_rate", "tbs_id", "use_size_seg", "use_rate_seg"};
  EXPECT_THAT(values(w.dw_base, cols, "|"),
              ElementsAre("APP|1000|2|2|1|2|1|1000|900|0.9|7|401|0.4005",
                          "IDX|50|1|1|1|0|0||||8||",
                          "NOFILE||||||1||||11||",
                          "OLD|1000|1|1|1|1|0|1000|899|0.899|12|899|0.899",
                          "TEMP|200|2|1|1|0|1|200|10|0.05|3|10|0.05"));
  const long app = row_of(w.dw_base, {{"tablespace_name", "APP"}});
  const long old = row_of(w.dw_base, {{"tablespace_name", "OLD"}});
  const long idx = row_of(w.dw_base, {{"tablespace_name", "IDX"}});
  EXPECT_EQ(w.dw_base.text_color(app, "use_rate"), kRed) << "0.9 is red";
  EXPECT_EQ(w.dw_base.text_color(old, "use_rate"), 0) << "0.899 is black";
  EXPECT_EQ(w.dw_base.text_color(old, "status"), kRed);
  EXPECT_EQ(w.dw_base.text_color(app, "file_count_online"), kRed);
  EXPECT_EQ(w.dw_base.text_color(app, "file_count_avail"), 0);
  EXPECT_EQ(w.dw_base.text_color(idx, "file_count_autoex"), kRed);
  EXPECT_DOUBLE_EQ(w.dw_base.bar_width(app, "r_1"), 507 * 0.9);
  EXPECT_DOUBLE_EQ(w.dw_base.bar_width(idx, "r_1"), 0);
  EXPECT_DOUBLE_EQ(w.dw_base.bar_width(old, "r_2"), 507 * 0.899);
  EXPECT_EQ(w.dw_base.display_text(app, "fiie_invalid_yn"), "[x]");
  EXPECT_EQ(w.dw_base.display_text(app, "use_rate"), "90.0 %");
  EXPECT_EQ(w.dw_base.display_text(app, "use_size_seg"), "401 ");

  // Totals: 5 tablespaces, 1 not online, rates from the rounded megabytes.
  EXPECT_THAT(totals(w.dw_base, {"tablespace_name", "status", "tbs_size", "use_size", "use_rate", "file_size",
                                 "use_size_seg", "use_rate_seg", "file_count_all", "file_count_online"}),
              ElementsAre("5|1|2,200 |1,809 |82.2 %|2,250 |1,310 |58.2 %|6 |4 "));
  EXPECT_DOUBLE_EQ(w.dw_base.bar_width(0, "r_3"), 507 * (1809.0 / 2200));
  EXPECT_DOUBLE_EQ(w.dw_base.bar_width(0, "r_4"), 507 * (1310.0 / 2250));
}

TEST_F(TablespaceSheet, FilesOfNoSizeLeaveTheSegmentRateEmptyAndTheListWhole) {
  // Dividing by the files' size of 0 would fail the whole list.
  tablespace("ZERO", "PERMANENT", 7);
  data_file("ZERO", 5, 0);
  segment("APP", "T", "TABLE", "ZERO", 1);
  tablespace("APP", "PERMANENT", 8);
  data_file("APP", 6, 10);
  w_ins_tbs& w = open();
  query();
  EXPECT_THAT(values(w.dw_base, {"tablespace_name", "file_size", "use_size_seg", "use_rate_seg"}, "|"),
              ElementsAre("APP|10||", "ZERO|0|1|"));
  EXPECT_THAT(message_texts(), IsEmpty());
}

TEST_F(TablespaceSheet, FourOrdersKeepKindsAndSystemNamesApartAndCountNullsAsZero) {
  tablespace("B_DATA", "PERMANENT", 7);
  metrics("B_DATA", 10, 100, 10);
  tablespace("A_DATA", "PERMANENT", 8);  // no metrics: 0 in every order
  tablespace("C_DATA", "PERMANENT", 9);
  metrics("C_DATA", 50, 60, 83.3);
  tablespace("USERS", "PERMANENT", 4);
  metrics("USERS", 90, 900, 10);
  tablespace("SYSTEM", "PERMANENT", 0);
  metrics("SYSTEM", 700, 1000, 70);
  tablespace("SYSAUX", "PERMANENT", 1);
  metrics("SYSAUX", 800, 2000, 40);
  tablespace("UNDOTBS1", "UNDO", 2);
  metrics("UNDOTBS1", 5, 10, 50);
  tablespace("UNDO_B", "UNDO", 5);
  metrics("UNDO_B", 1, 10, 10);
  tablespace("TEMP", "TEMPORARY", 3);
  tablespace("TEMP2", "TEMPORARY", 6);
  metrics("TEMP2", 1, 1, 100);
  tablespace("ODD", "LOST WRITE", 10);
  metrics("ODD", 9999, 9999, 100);
  w_ins_tbs& w = open();
  query();
  struct Case {
    const char* radio;
    std::vector<std::string> order;
  };
  // A kind outside the three has no first key and sorts first on the grid.
  const Case cases[] = {
      {"rb_tbs_name", {"ODD", "A_DATA", "B_DATA", "C_DATA", "USERS", "SYSAUX", "SYSTEM", "UNDO_B", "UNDOTBS1", "TEMP2", "TEMP"}},
      {"rb_tbs_size", {"ODD", "B_DATA", "C_DATA", "A_DATA", "USERS", "SYSAUX", "SYSTEM", "UNDO_B", "UNDOTBS1", "TEMP2", "TEMP"}},
      {"rb_use_size", {"ODD", "C_DATA", "B_DATA", "A_DATA", "USERS", "SYSAUX", "SYSTEM", "UNDO_B", "UNDOTBS1", "TEMP2", "TEMP"}},
      {"rb_use_rate", {"ODD", "C_DATA", "B_DATA", "A_DATA", "USERS", "SYSTEM", "SYSAUX", "UNDO_B", "UNDOTBS1", "TEMP2", "TEMP"}},
  };
  for (const Case& c : cases) {
    drv.click(c.radio);
    EXPECT_THAT(names(w.dw_base), ElementsAreArray(c.order)) << c.radio;
    // The order holds after another retrieval.
    query();
    EXPECT_THAT(names(w.dw_base), ElementsAreArray(c.order)) << c.radio << " after a retrieval";
  }
  // With no radio checked the empty criteria leave the rows as they stand.
  w.rb_use_rate.set_checked(false);
  w.trigger_event("ue_sort");
  EXPECT_EQ(w.dw_base.rowcount(), 11);
}

TEST_F(TablespaceSheet, TrendIsOneSampleADayInDateOrderOfTheConnectedDatabase) {
  tablespace("APP", "PERMANENT", 7);
  data_file("APP", 5, 100);
  // 03/13: two samples, the higher snapshot wins; 03/14: one, and one of
  // another database; 03/14 of last year must not join it; 02/01 is out of
  // a 30-day period.
  sample(101, 7, "03/13/2026 09:00:00", 40, 100);
  sample(102, 7, "03/13/2026 23:00:00", 42, 100);
  sample(90, 7, "03/14/2026 23:00:00", 45, 100);
  sample(103, 7, "03/14/2026 10:00:00", 44, 100);
  sample(104, 7, "03/14/2026 11:00:00", 99, 100, 12345);
  sample(5, 7, "03/14/2025 11:00:00", 1, 100);
  sample(1, 7, "02/01/2026 11:00:00", 1, 100);
  sample(104, 8, "03/14/2026 11:00:00", 7, 100);
  w_ins_tbs& w = open();
  EXPECT_EQ(w.dw_dtl.describe("gr_1.title"), "Tablespace 추이");
  query();
  dblclick(w, "APP");
  EXPECT_THAT(trend(w.dw_dtl),
              ElementsAre("03/13 Use Size 42", "03/13 TBS Size 100", "03/14 Use Size 44", "03/14 TBS Size 100"));
  const dw::GraphData g = w.dw_dtl.graph_data();
  EXPECT_EQ(g.title, "APP 사용추이");
  EXPECT_EQ(g.type, 1);
  EXPECT_THAT(g.series, ElementsAre("Use Size", "TBS Size"));
  EXPECT_THAT(g.categories, ElementsAre("03/13", "03/14"));

  struct Case {
    const char* days;
    std::vector<std::string> points;
  };
  const Case cases[] = {
      // Since 03/14 10:30: of that day only the 23:00 sample is left.
      {"1", {"03/14 Use Size 45", "03/14 TBS Size 100"}},
      {"", {}},                                              // an empty count is 0 days: now to now
      {"0", {}},
  };
  for (const Case& c : cases) {
    w.em_days.set_text(c.days);
    dblclick(w, "APP");
    EXPECT_THAT(trend(w.dw_dtl), ElementsAreArray(c.points)) << "'" << c.days << "'";
  }
}

TEST_F(TablespaceSheet, TrendAcrossTheTurnOfTheYearShowsDecemberThenJanuary) {
  set_clock(DateTime::from_civil(2027, 1, 10, 9, 0, 0));
  tablespace("APP", "PERMANENT", 7);
  sample(10, 7, "12/20/2026 22:00:00", 10, 50);
  sample(20, 7, "01/05/2027 22:00:00", 20, 50);
  sample(30, 7, "01/09/2027 22:00:00", 30, 50);
  sample(5, 7, "01/09/2026 22:00:00", 99, 50);  // a year before: out of the period
  w_ins_tbs& w = open();
  query();
  dblclick(w, "APP");
  EXPECT_THAT(values(w.dw_dtl, {"dt", "tbs_size"}, " "),
              ElementsAre("12/20 10", "12/20 50", "01/05 20", "01/05 50", "01/09 30", "01/09 50"));
  // No samples at all: an empty graph under the tablespace's name.
  tablespace("NEW", "PERMANENT", 9);
  query();
  dblclick(w, "NEW");
  EXPECT_EQ(w.dw_dtl.rowcount(), 0);
  EXPECT_EQ(w.dw_dtl.describe("gr_1.title"), "NEW 사용추이");
}

TEST_F(TablespaceSheet, SpacePerTableSumsTablesIndexesAndLobsAndDrillsDownToTheTable) {
  tablespace("APP", "PERMANENT", 7);
  metrics("APP", 1000, 2000, 50);
  // ORDERS: two partitions, a two-partition index and a plain one, a LOB
  // segment and its LOB index. ITEMS: only its index lies here. X: a table
  // and, under the same name, an index of the table Y.
  table("APP", "ORDERS", "주문");
  segment("APP", "ORDERS", "TABLE PARTITION", "APP", 100, "P1");
  segment("APP", "ORDERS", "TABLE PARTITION", "APP", 150, "P2");
  index("APP", "ORDERS_PK", "ORDERS");
  segment("APP", "ORDERS_PK", "INDEX PARTITION", "APP", 20, "P1");
  segment("APP", "ORDERS_PK", "INDEX PARTITION", "APP", 30, "P2");
  index("APP", "ORDERS_IX", "ORDERS");
  segment("APP", "ORDERS_IX", "INDEX", "APP", 50);
  insert("DBA_LOBS", {{"OWNER", "APP"}, {"TABLE_NAME", "ORDERS"}, {"SEGMENT_NAME", "SYS_LOB1"}, {"INDEX_NAME", "SYS_IL1"}});
  segment("APP", "SYS_LOB1", "LOBSEGMENT", "APP", 75);
  index("APP", "SYS_IL1", "ORDERS");
  segment("APP", "SYS_IL1", "LOBINDEX", "APP", 25);
  table("APP", "ITEMS", "품목");
  index("APP", "ITEMS_PK", "ITEMS");
  segment("APP", "ITEMS_PK", "INDEX", "APP", 40);
  table("APP", "X", "엑스");
  table("APP", "Y", "와이");
  segment("APP", "X", "TABLE", "APP", 10);
  index("APP", "X", "Y");
  segment("APP", "X", "INDEX", "APP", 5);
  segment("APP", "GONE", "TABLE", "APP", 500);  // no longer a table of DBA_TABLES
  segment("APP", "OTHER", "TABLE", "USERS", 999);
  w_ins_tbs& w = open();
  query();
  drv.click("rb_table");
  dblclick(w, "APP");
  EXPECT_EQ(w.dw_dtl.dataobject(), "d_ins_tbs_use_list");
  EXPECT_THAT(shown(w.dw_dtl),
              ElementsAre("1 |APP|APP|ORDERS|주문|450 |250 |100 |100 |2 |45.0 %",
                          "2 |||ITEMS|품목|40 |||40 |1 |4.0 %",
                          "3 |||X|엑스|10 |10 ||| |1.0 %",
                          "4 |||Y|와이|5 |||5 |1 |0.5 %"));
  EXPECT_THAT(totals(w.dw_dtl, {"compute_1", "total_size", "table_size", "lob_size", "index_size", "total_rate"}),
              ElementsAre("4 |505 |260 |100 |145 |50.5 %"));

  // "TABLE" opens the table's information; a row that is not there, or
  // another call type, does nothing.
  w.dw_dtl.user_menu(2, "TABLE");
  EXPECT_THAT(opened_besides("w_ins_tbs"), ElementsAre("w_com_table_info"));
  rt::runtime().activate(w);
  w.dw_dtl.user_menu(0, "TABLE");
  w.dw_dtl.user_menu(9, "TABLE");
  w.dw_dtl.user_menu(1, "SQLTEXT");
  EXPECT_THAT(opened_besides("w_ins_tbs"), ElementsAre("w_com_table_info"));

  // Without a used size there is no share.
  exec("DELETE FROM DBA_TABLESPACE_USAGE_METRICS");
  query();
  dblclick(w, "APP");
  EXPECT_THAT(values(w.dw_dtl, {"table_name", "total_rate"}, "="), ElementsAre("ORDERS=", "ITEMS=", "X=", "Y="));
}

TEST_F(TablespaceSheet, FilesAreTheDataFilesOrForATemporaryTablespaceItsTempFiles) {
  tablespace("APP", "PERMANENT", 7);
  data_file("APP", 6, 200);
  data_file("APP", 5, 100, "AVAILABLE", "OFFLINE");
  tablespace("TEMP", "TEMPORARY", 3);
  temp_file("TEMP", 1, 64);
  data_file("TEMP", 9, 1);  // a data file by the temporary tablespace's name is not among its files
  w_ins_tbs& w = open();
  query();
  drv.click("rb_file");
  dblclick(w, "APP");
  EXPECT_THAT(shown(w.dw_dtl), ElementsAre("APP|5 |/u01/APP5.dbf|100 |200 |99 |YES|128 |AVAILABLE|5 |OFFLINE",
                                           "|6 |/u01/APP6.dbf|200 |400 |199 |YES|128 |AVAILABLE|6 |ONLINE"));
  EXPECT_THAT(totals(w.dw_dtl, {"file_name", "bytes", "maxbytes", "user_bytes"}), ElementsAre("2|300 |600 |298 "));
  dblclick(w, "TEMP");
  EXPECT_THAT(shown(w.dw_dtl), ElementsAre("TEMP|1 |/u01/TEMP1.tmp|64 |0 |63 |NO||ONLINE|1 |"));
}

TEST_F(TablespaceSheet, TheDetailObjectIsReplacedOnlyForAnotherItemAndKeepsItsGraphType) {
  tablespace("APP", "PERMANENT", 7);
  tablespace("IDX", "PERMANENT", 8);
  sample(1, 8, "03/15/2026 09:00:00", 1, 2);
  w_ins_tbs& w = open();
  query();
  // Before any double-click the chooser acts on the empty trend graph.
  rt::runtime().set_modal_handler("w_com_graph_type", [](rt::Window& win) {
    EXPECT_TRUE(dynamic_cast<app::w_com_graph_type&>(win).choose("Line"));
  });
  rt::runtime().user_action([] { app::frame().changegraphtype(); });
  const std::string line = w.dw_dtl.describe("gr_1.graphtype");
  EXPECT_NE(line, "1");
  dblclick(w, "APP");
  dblclick(w, "IDX");
  EXPECT_EQ(w.dw_dtl.describe("gr_1.graphtype"), line) << "the same object keeps its type";
  EXPECT_EQ(w.dw_dtl.describe("gr_1.title"), "IDX 사용추이");
  EXPECT_EQ(w.dw_dtl.rowcount(), 2);
  // Another item replaces the object and binds it; it retrieves at once.
  drv.click("rb_file");
  dblclick(w, "APP");
  EXPECT_EQ(w.dw_dtl.dataobject(), "d_ins_tbs_file_list");
  // The graph-type command on a list without a graph opens nothing; nor
  // does "TABLE" on a list without a table.
  const std::size_t opened = rt::runtime().windows_opened().size();
  rt::runtime().user_action([] { app::frame().changegraphtype(); });
  w.dw_dtl.user_menu(1, "TABLE");
  EXPECT_EQ(rt::runtime().windows_opened().size(), opened);
  // Back to the trend: the object's design type again.
  drv.click("rb_tbs");
  dblclick(w, "IDX");
  EXPECT_EQ(w.dw_dtl.describe("gr_1.graphtype"), "1");
  EXPECT_EQ(w.dw_dtl.rowcount(), 2);
  // A double-click on the header changes nothing.
  w.dw_base.user_double_click_row(0);
  EXPECT_EQ(w.dw_dtl.describe("gr_1.title"), "IDX 사용추이");
}

TEST_F(TablespaceSheet, OptionTextsFollowTheItemAndTheDayCount) {
  w_ins_tbs& w = open();
  const std::string design = "※ 테이블스페이스별로 최근 30일간의 할당 및 사용 추이를 보여줍니다";
  EXPECT_EQ(w.st_dw_memo.text(), design);
  EXPECT_EQ(w.tag(), "테이블스페이스");
  EXPECT_TRUE(w.em_days.enabled());
  struct Case {
    const char* radio;
    const char* days;  // typed after the click, when the edit takes it
    bool enabled;
    std::string text;
  };
  const Case cases[] = {
      {"rb_table", nullptr, false, "※ 테이블스페이스를 사용하고 있는 세그먼트를 테이블 단위로 집계하여 사용량을 보여줍니다"},
      {"rb_file", nullptr, false, "※ 테이블스페이스을 구섷하는 데이터 파일을 보여줍니다"},
      {"rb_tbs", nullptr, true, design},
      {"rb_tbs", "7", true, "※ 테이블스페이스별로 최근 7일간의 할당 및 사용 추이를 보여줍니다"},
      {"rb_table", nullptr, false, "※ 테이블스페이스를 사용하고 있는 세그먼트를 테이블 단위로 집계하여 사용량을 보여줍니다"},
      {"rb_tbs", nullptr, true, "※ 테이블스페이스별로 최근 7일간의 할당 및 사용 추이를 보여줍니다"},
      {"rb_tbs", "30", true, design},
      {"rb_tbs", "", true, "※ 테이블스페이스별로 최근 일간의 할당 및 사용 추이를 보여줍니다"},
  };
  for (const Case& c : cases) {
    drv.click(c.radio);
    if (c.days) drv.set("em_days", c.days);
    EXPECT_EQ(w.em_days.enabled(), c.enabled) << c.radio;
    EXPECT_EQ(w.st_dw_memo.text(), c.text) << c.radio << " " << (c.days ? c.days : "-");
  }
  EXPECT_EQ(w.dw_dtl.dataobject(), "d_ins_tbs_use_grp") << "the options alone never change the detail";
}

}  // namespace
}  // namespace orvex::halvard
