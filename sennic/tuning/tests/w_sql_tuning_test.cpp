// The SQL tuning worksheet's worklist: the records of the folder, the status
// filter with its counts, the three orders, the search by name, "Apply" and
// the stored-text viewer.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "host/app/sql_tuning_store.h"
#include "host/app/tests/sheet_test.h"
#include "host/app/w_com_showtext.h"
#include "host/runtime/code_page.h"
#include "host/runtime/tests/temp_folder.h"
#include "host/runtime/text_file.h"
#include "sennic/tuning/w_sql_tuning.h"

namespace orvex::sennic {
namespace {

namespace fs = std::filesystem;

// Gives each test a temporary root folder with the worklist of one database section, written as
// raw files so that the sheet's reading and writing are checked against the bytes on disk.
class SqlTuning : public app::testing::SheetTest {
 public:
  // The root and the section must be set before a sheet opens, since the sheet's folder depends on
  // them. Clearing the folder first removes what an interrupted run may have left.
  void SetUp() override {
    SheetTest::SetUp();
    root_ = orvex::unique_temp_folder("orvex_w_sql_tuning");
    fs::remove_all(root_);
    app::set_root_directory(root_);
    app::gs_db_section = "PRODDB";
  }
  void TearDown() override {
    fs::remove_all(root_);
    SheetTest::TearDown();
  }
  // PRODDB here has to match gs_db_section in SetUp, or the files land where the sheet does not
  // look.
  fs::path folder() const { return root_ / "tuning" / "PRODDB" / "SQL"; }
  // As the store (of this or another program) writes: a new file renamed
  // into place.
  void put(const std::string& name, const std::string& bytes) const {
    fs::create_directories(folder());
    // The stream is a temporary, destroyed at the end of this statement, so the file is flushed
    // and closed before the rename. Binary mode keeps line ends and encoded bytes as given.
    std::ofstream(folder() / (name + ".new"), std::ios::binary) << bytes;
    fs::rename(folder() / (name + ".new"), folder() / name);
  }
  void record(const std::string& uid, const std::string& lines) const { put(uid + ".sql", lines); }
  // A missing file gives an empty string, the same as an empty file.
  std::string bytes_of(const std::string& name) const {
    std::ifstream in(folder() / name, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
  w_sql_tuning& open_loaded() {
    auto& w = open_sheet<w_sql_tuning>("w_sql_tuning");
    query();
    return w;
  }
  // The marker text keeps a viewer that did not open apart from one that opened with no text,
  // which several cases expect.
  std::string viewer_text() {
    auto* v = dynamic_cast<app::w_com_showtext*>(rt::runtime().find_window("w_com_showtext"));
    return v ? v->mle_text.text() : "<not open>";
  }

  fs::path root_;
};

// The values are chosen so that the orders differ: two names differ only in case, the sort numbers
// do not follow the UIDs, and the two businesses hold two records each. The four statuses are all
// different.
void seed_four(const SqlTuning& t) {
  t.record("SQL001", "SQL_ID=aaaaaaaaaaaa1\nSQL_NAME=ORDER_LIST\nSQL_STATUS=Hold\nBIZ_NAME=Sales\nSORT_ORDER=2\n");
  t.record("SQL002", "SQL_ID=aaaaaaaaaaaa2\nSQL_NAME=order_list\nSQL_STATUS=Finish\nBIZ_NAME=Sales\nSORT_ORDER=1\n");
  t.record("SQL003", "SQL_ID=aaaaaaaaaaaa3\nSQL_NAME=Billing\nSQL_STATUS=Collect\nBIZ_NAME=Acct\nSORT_ORDER=9\n");
  t.record("SQL004", "SQL_ID=aaaaaaaaaaaa4\nSQL_NAME=Stock\nSQL_STATUS=Tuning\nBIZ_NAME=Acct\nSORT_ORDER=3\n");
}

TEST_F(SqlTuning, LoadsExactlyTheRecordFilesOfTheFolder) {
  // A missing folder gives an empty list, every level made on the way.
  auto& w = open_loaded();
  EXPECT_EQ(w.dw_base.rowcount(), 0);
  EXPECT_TRUE(fs::is_directory(folder()));

  // The second record is written before the first, so the expected order comes from the UID and
  // not from the order of creation.
  record("SQL002", "SQL_ID=bbbbbbbbbbbbb\nSQL_NAME=Second\n");
  record("SQL001", "SQL_ID=aaaaaaaaaaaaa\nSQL_NAME=First\n");
  record("sql003", "SQL_ID=ccccccccccccc\n");         // not the store's form of a SQL UID
  record("SQLabc", "SQL_ID=ddddddddddddd\n");         // a record, keyed SQLabc
  put("SQL1234.sql", "SQL_ID=x\n");                   // too long
  put("SQL001-aaaaaaaaaaaaa.sql", "SELECT 1 FROM DUAL");  // a SQL text file
  put("SQL005.txt", "SQL_ID=x\n");
  query();
  EXPECT_EQ(values(w.dw_base, {"sql_uid", "sql_id"}),
            (std::vector<std::string>{"SQL001|aaaaaaaaaaaaa", "SQL002|bbbbbbbbbbbbb", "SQLabc|ddddddddddddd"}));
  // A reload shows exactly the folder: a removed file's row goes.
  fs::remove(folder() / "SQL002.sql");
  query();
  EXPECT_EQ(values(w.dw_base, {"sql_uid"}), (std::vector<std::string>{"SQL001", "SQLabc"}));
}

TEST_F(SqlTuning, TheStatusBoxesFilterAndTheSummaryCountsWhatShows) {
  seed_four(*this);
  // Its status belongs to none of the six boxes, so it stays hidden even with every box ticked.
  record("SQL005", "SQL_ID=aaaaaaaaaaaa5\nSQL_STATUS=Odd\n");
  auto& w = open_loaded();
  struct Case {
    const char* what;
    std::vector<rt::CheckBox*> untick;
    std::vector<std::string> uids;
    std::string counts;  // rows | before tuning | tuning under way or done
  };
  // Collect and Hold count as before tuning, Tuning and Finish as under way or done: 4|2|2.
  // Without Hold and Finish one of each is left: 2|1|1.
  const std::vector<Case> cases = {
      {"all ticked: the odd status goes", {}, {"SQL004", "SQL003", "SQL002", "SQL001"}, "4|2|2"},
      {"Hold and Finish unticked", {&w.cbx_wdrw, &w.cbx_done}, {"SQL004", "SQL003"}, "2|1|1"},
      {"none ticked", {&w.cbx_coll, &w.cbx_anal, &w.cbx_tune, &w.cbx_aply, &w.cbx_done, &w.cbx_wdrw}, {}, "0|0|0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases share one sheet, so boxes cleared by the previous case are ticked again first.
    for (rt::CheckBox* b : {&w.cbx_coll, &w.cbx_anal, &w.cbx_tune, &w.cbx_aply, &w.cbx_done, &w.cbx_wdrw})
      if (!b->checked()) drv.check(b->name(), true);
    drv.check("cbx_coll", false);
    drv.check("cbx_coll", true);  // a click runs the filter
    for (rt::CheckBox* b : c.untick) drv.check(b->name(), false);
    EXPECT_EQ(values(w.dw_base, {"sql_uid"}), c.uids);
    EXPECT_EQ(totals(w.dw_base, {"sql_uid", "collect_date", "tun_date"}), (std::vector<std::string>{c.counts}));
  }
}

// The name order follows character codes, capitals first, which puts order_list after Stock. The
// business order uses the sort number within a business: Acct holds 3 and 9, Sales 1 and 2, hence
// SQL004, SQL003, SQL002, SQL001.
TEST_F(SqlTuning, TheThreeOrders) {
  seed_four(*this);
  auto& w = open_loaded();
  drv.check("rb_sql", true);
  EXPECT_EQ(values(w.dw_base, {"sql_name"}),
            (std::vector<std::string>{"Billing", "ORDER_LIST", "Stock", "order_list"}));
  drv.check("rb_sort", true);
  EXPECT_EQ(values(w.dw_base, {"sort_order"}), (std::vector<std::string>{"1", "2", "3", "9"}));
  drv.check("rb_biz", true);
  EXPECT_EQ(values(w.dw_base, {"sql_uid"}), (std::vector<std::string>{"SQL004", "SQL003", "SQL002", "SQL001"}));
}

TEST_F(SqlTuning, SearchFindsTheFirstRowWhoseNameHoldsTheTextAsTyped) {
  seed_four(*this);
  record("SQL006", "SQL_ID=aaaaaaaaaaaa6\nSQL_NAME=O'Brien's list\nSQL_STATUS=Collect\n");
  auto& w = open_loaded();
  drv.check("rb_sort", true);  // order_list, ORDER_LIST, Stock, Billing, O'Brien's list
  struct Case {
    const char* text;
    std::string found;  // sql_uid of the current row afterwards; "" none moved
  };
  // The spaces around ORDER are dropped and case counts, so row 1, order_list, is passed over for
  // row 2. The quotes in the next two texts must be searched for as plain characters: were the
  // third read as part of an expression, 1 = 1 would match the first row. Blank text moves
  // nothing.
  const std::vector<Case> cases = {{"  ORDER  ", "SQL001"}, {"O'Brien", "SQL006"}, {"') > 0 or 1 = 1 or Pos('", ""},
                                   {"   ", ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Row 3 is the answer to none of the cases, so staying there means that nothing was found.
    // ORDER is found at row 2, above it, so the search is not limited to the rows below the
    // current one.
    w.dw_base.setrow(3);
    const std::string before = w.dw_base.getitemstring(3, "sql_uid").to_string();
    drv.set("sle_sql_name", c.text);
    drv.click("cb_search");
    EXPECT_EQ(w.dw_base.getitemstring(w.dw_base.getrow(), "sql_uid").to_string(), c.found.empty() ? before : c.found);
  }
  EXPECT_TRUE(message_texts().empty());
}

TEST_F(SqlTuning, ApplyWritesOnlyTheShownRowsChangedSinceTheLoad) {
  seed_four(*this);
  auto& w = open_loaded();
  drv.check("cbx_wdrw", false);  // hides SQL001 (Hold)
  // Rows are looked up by UID because the filter has just changed their numbers.
  const long r3 = row_of(w.dw_base, {{"sql_uid", "SQL003"}});
  // The memo holds a line break and Korean text, while a record file has one KEY=value per line,
  // so both must survive the way to disk and back.
  w.dw_base.setitem(r3, "tun_memo", "인덱스 추가\r\n두 번째 줄");
  w.dw_base.setitem(row_of(w.dw_base, {{"sql_uid", "SQL004"}}), "sql_status", "Apply");
  // Edited elsewhere after the load: a record left unchanged here keeps it.
  record("SQL002", "SQL_ID=aaaaaaaaaaaa2\nSQL_NAME=renamed elsewhere\nSQL_STATUS=Finish\n");
  // Compared as bytes, so that even a rewrite with equal values but another layout would show.
  const std::string hidden_before = bytes_of("SQL001.sql");
  drv.click("cb_1");
  EXPECT_EQ(app::f_com_tun_sql_get_value("aaaaaaaaaaaa3", "TUN_MEMO"), Value("인덱스 추가\r\n두 번째 줄"));
  EXPECT_EQ(app::f_com_tun_sql_get_value("aaaaaaaaaaaa4", "SQL_STATUS"), Value("Apply"));
  // The list still holds the old name of SQL002. Writing unchanged rows as well would put it back
  // over the newer file.
  EXPECT_EQ(app::f_com_tun_sql_get_value("aaaaaaaaaaaa2", "SQL_NAME"), Value("renamed elsewhere"));
  EXPECT_EQ(bytes_of("SQL001.sql"), hidden_before);
  EXPECT_TRUE(message_texts().empty());
  // A second apply with nothing changed writes nothing.
  record("SQL004", "SQL_ID=aaaaaaaaaaaa4\nSQL_STATUS=Finish\n");
  // The sheet still shows Apply for SQL004 while the file now says Finish. The first apply must
  // have cleared the row's changed state, or this click would write Apply again.
  drv.click("cb_1");
  EXPECT_EQ(app::f_com_tun_sql_get_value("aaaaaaaaaaaa4", "SQL_STATUS"), Value("Finish"));
}

TEST_F(SqlTuning, TheTextButtonShowsTheStoredSqlTextByItsMark) {
  record("SQL001", "SQL_ID=aaaaaaaaaaaa1\n");
  record("SQL002", "SQL_ID=aaaaaaaaaaaa2\n");
  record("SQL003", "SQL_ID=aaaaaaaaaaaa3\n");
  record("SQL004", "SQL_ID=..\\\\..\\\\x\n");  // a name leaving the folder, by "\\" or "/"
  record("SQL005", "SQL_NAME=no SQL ID\n");
  record("SQL006", "SQL_ID=/../../x\n");
  const std::string text = "SELECT '한글' FROM DUAL\r\n";
  // The same text is stored in two encodings, and both must show alike: this one carries a byte
  // order mark, the next has none and is read as ANSI.
  ASSERT_TRUE(rt::write_text_file(folder() / "SQL001-aaaaaaaaaaaa1.sql", text, rt::TextEncoding::Utf16LE));
  put("SQL002-aaaaaaaaaaaa2.sql", *rt::to_ansi(text));  // ANSI, no mark
  // These two files are where the odd IDs would lead if joined to the path unchecked:
  // SQL004-..\..\x.sql resolves to x.sql in the record folder, and SQL006-/../../x.sql to x.sql
  // one level above. Showing "outside" would mean that one of them was followed.
  put("x.sql", "outside");
  std::ofstream(root_ / "tuning" / "x.sql", std::ios::binary) << "outside";
  auto& w = open_loaded();
  // A doubled backslash in the record is read as a single one. The rows load with their IDs
  // unchanged; it is the text button that declines them.
  EXPECT_EQ(w.dw_base.getitem(row_of(w.dw_base, {{"sql_uid", "SQL004"}}), "sql_id"), Value("..\\..\\x"));
  EXPECT_EQ(w.dw_base.getitem(row_of(w.dw_base, {{"sql_uid", "SQL006"}}), "sql_id"), Value("/../../x"));
  struct Case {
    const char* uid;
    std::string shown;
  };
  // SQL003 has no text file and SQL005 no SQL ID; like the two path-like IDs, they open the viewer
  // empty and without a message.
  const std::vector<Case> cases = {
      {"SQL001", text}, {"SQL002", text}, {"SQL003", ""}, {"SQL004", ""}, {"SQL005", ""}, {"SQL006", ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.uid);
    ASSERT_TRUE(w.dw_base.user_click_button(row_of(w.dw_base, {{"sql_uid", c.uid}}), "b_text"));
    EXPECT_EQ(viewer_text(), c.shown);
    // Closing the viewer makes the next case find its own and not this one's text.
    if (auto* v = rt::runtime().find_window("w_com_showtext")) v->close();
  }
  EXPECT_TRUE(message_texts().empty());
}

TEST_F(SqlTuning, ADoubleClickOpensTheAnalysisSheetForTheLast30Days) {
  record("SQL001", "SQL_ID=aaaaaaaaaaaa1\n");
  auto& w = open_loaded();
  // Row 0 stands for the header, where no record exists to open.
  w.dw_base.trigger_event("doubleclicked", {Value(0L), Value("")});  // the header: nothing
  EXPECT_TRUE(opened_besides("w_sql_tuning").empty());
  ASSERT_TRUE(w.dw_base.user_double_click_row(1));
  ASSERT_EQ(opened_besides("w_sql_tuning"), (std::vector<std::string>{"w_sql_analysis"}));
  EXPECT_EQ(drv.get("w_sql_analysis.sle_sql_id", "text"), Value("aaaaaaaaaaaa1"));
  EXPECT_EQ(drv.get("w_sql_analysis.rb_now", "checked"), Value(true));
  // 30 days before 15 March 10:30 is 13 February 10:30, as February 2026 has 28 days. The time of
  // day is kept and not rounded to whole days.
  EXPECT_EQ(drv.get("w_sql_analysis.em_fr_tm", "text"), Value("2026-02-13 10:30"));
  EXPECT_EQ(drv.get("w_sql_analysis.em_to_tm", "text"), Value("2026-03-15 10:30"));
}

}  // namespace
}  // namespace orvex::sennic
