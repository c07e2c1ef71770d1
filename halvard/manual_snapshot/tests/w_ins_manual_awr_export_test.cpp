// The manual snapshot sheet's two exports: the files and worksheets each
// writes for every state of the exclusion boxes, what a file holds, read
// back by python3-xlrd (and one workbook by LibreOffice), the name made of
// the server and the times, and what happens with no row, one capture, and
// a folder or file that cannot be written.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "halvard/manual_snapshot/tests/manual_snapshot_fixture.h"
#include "host/app/globals.h"
#include "host/datawindow/tests/xls_read_back.h"
#include "host/runtime/runtime.h"

namespace orvex::halvard::testing {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;
using ::testing::StartsWith;

constexpr char kStem[] = "Manual_AWR_sim_empty_20260315_103000-20260315_103100";

class ManualSnapshotExport : public ManualSnapshot {
 protected:
  void SetUp() override {
    ManualSnapshot::SetUp();
    root_ = fs::path(::testing::TempDir()) /
            ("manual_snapshot_export_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(root_);
    fs::create_directories(root_);
    app::set_root_directory(root_);
  }
  void TearDown() override {
    ManualSnapshot::TearDown();
    fs::permissions(root_, fs::perms::owner_all, fs::perm_options::add);
    if (fs::exists(report())) fs::permissions(report(), fs::perms::owner_all, fs::perm_options::add);
    fs::remove_all(root_);
  }

  fs::path report() const { return root_ / "report"; }
  std::vector<std::string> report_files() const {
    std::set<std::string> names;
    if (fs::is_directory(report()))
      for (const auto& e : fs::directory_iterator(report())) names.insert(e.path().filename().string());
    return {names.begin(), names.end()};
  }
  void clear_report() {
    if (fs::is_directory(report()))
      for (const auto& e : fs::directory_iterator(report())) fs::remove_all(e.path());
  }

  // Every group with rows, two captures a minute apart with no box ticked.
  w_ins_manual_awr& two_captures() {
    time_model(1, "DB time", 12e6);
    time_model(2, "DB time", 20e6);
    statname(1, 1, "execute count");
    sysstat(1, 1, 1000);
    event(1, 10, "db file sequential read", "User I/O");
    waited(1, 10, "db file sequential read", 3e6);
    insert("GV$SYSMETRIC", {{"INST_ID", 1}, {"GROUP_ID", 3}, {"METRIC_NAME", "Host CPU Utilization (%)"},
                            {"VALUE", 12.345}});
    insert("GV$SGA", {{"INST_ID", 1}, {"NAME", "Fixed Size"}, {"VALUE", 8000000}});
    object(1, "APP", "ORDERS", "TABLE");
    segstat(1, 1, "logical reads", 100);
    insert("GV$SQLAREA", {{"INST_ID", 1}, {"SQL_ID", "aaaaaaaaaaaaa"}, {"SQL_TEXT", "select '한글' from dual"},
                          {"EXECUTIONS", 10}, {"BUFFER_GETS", 100}, {"ELAPSED_TIME", 1e6}, {"MODULE", "=cmd|x"},
                          {"FIRST_LOAD_TIME", "2026-03-15/09:00:00"}});
    auto& w = open();
    drv.check("cbx_exc_seg", false);
    drv.check("cbx_exc_sql", false);
    press();
    later(60);
    exec("UPDATE GV$SYS_TIME_MODEL SET VALUE = VALUE + 6000000");
    exec("UPDATE GV$SYSSTAT SET VALUE = 1600");
    exec("UPDATE GV$SYSTEM_EVENT SET TIME_WAITED_MICRO = 4500000");
    exec("UPDATE GV$SYSMETRIC SET VALUE = 50");
    exec("UPDATE GV$SEGSTAT SET VALUE = 250");
    exec("UPDATE GV$SQLAREA SET EXECUTIONS = 15, ELAPSED_TIME = 3000000");
    press();
    return w;
  }

  fs::path root_;
};

// The boxes' eight states: the per-page files and the workbook's
// worksheets, numbered from 1 without gaps, each with its rows and columns.
TEST_F(ManualSnapshotExport, BothExportsFollowTheBoxesInEachOfTheirStates) {
  auto& w = two_captures();
  // Page, its rows as "rows x columns" with the heading row, its box.
  const struct {
    const char* piece;
    const char* size;
    const rt::CheckBox* box;
  } pages[] = {{"dbtime", "3x8", nullptr},           {"sysstat", "2x8", nullptr},
               {"event", "2x8", nullptr},            {"sysmetric", "2x6", &w.cbx_exc_mtr},
               {"resource", "2x6", &w.cbx_exc_mtr},  {"segment", "2x13", &w.cbx_exc_seg},
               {"SQL", "2x33", &w.cbx_exc_sql}};
  for (int state = 0; state < 8; ++state) {
    const bool mtr = state & 1, seg = state & 2, sql = state & 4;
    SCOPED_TRACE("mtr " + std::to_string(mtr) + " seg " + std::to_string(seg) + " sql " + std::to_string(sql));
    drv.check("cbx_exc_mtr", mtr);
    drv.check("cbx_exc_seg", seg);
    drv.check("cbx_exc_sql", sql);
    std::vector<std::string> files, sheets, workbook;
    int number = 0;
    for (const auto& p : pages) {
      if (p.box != nullptr && p.box->checked()) continue;
      const std::string file = std::string(kStem) + "_" + p.piece + ".xls";
      files.push_back(file);
      sheets.push_back(file + ": sheet Manual_AWR_sim_empty_20260315_1 " + p.size);
      workbook.push_back("sheet " + std::string(p.piece) + " " + p.size);
      ++number;
    }
    std::sort(files.begin(), files.end());
    std::sort(sheets.begin(), sheets.end());

    clear_report();
    const std::size_t pointers = rt::runtime().pointer_log().size();
    drv.click("cb_save2");
    EXPECT_THAT(report_files(), ElementsAreArray(files));
    std::vector<std::string> read;
    for (const std::string& f : report_files())
      for (const std::string& line : dw::testing::xlrd_read_back(report() / f, true)) read.push_back(f + ": " + line);
    EXPECT_THAT(read, ElementsAreArray(sheets));

    clear_report();
    drv.click("cb_save1");
    EXPECT_THAT(report_files(), ElementsAre(std::string(kStem) + ".xls"));
    EXPECT_THAT(dw::testing::xlrd_read_back(report() / (std::string(kStem) + ".xls"), true),
                ElementsAreArray(workbook));
    EXPECT_GE(number, 3);
    // The busy pointer marks each export; nothing is said on success.
    EXPECT_EQ(rt::runtime().pointer_log().size(), pointers + 2);
    EXPECT_THAT(message_texts(), IsEmpty());
  }
  // The pages, their filters and the tab are left as they were.
  EXPECT_EQ(w.tb_rs.selectedtab(), 1);
  EXPECT_EQ(w.dw_tim_rs->rowcount(), 2);
}

// What one file holds: the heading row in display order, the rows in the
// page's order, numbers unrounded with their column's format, date-times as
// dates, the check box its number, nulls no cell, texts as texts.
TEST_F(ManualSnapshotExport, AFileHoldsThePageAsItShowsItsRows) {
  two_captures();
  drv.click("cb_save2");
  EXPECT_THAT(dw::testing::xlrd_read_back(report() / (std::string(kStem) + "_dbtime.xls")),
              ElementsAre("sheet Manual_AWR_sim_empty_20260315_1 3x8", "0,0 text Begin Time | General",
                          "0,1 text End Time | General", "0,2 text Inst Id | General", "0,3 text Name | General",
                          "0,4 text Total Value | General", "0,5 text Delta Value | General",
                          "0,6 text Value Per Sec | General", "0,7 text Prime | General",
                          "1,0 date 46096.4375 | yyyy-mm-dd hh:mm:ss", "1,1 date 46096.43819444445 | yyyy-mm-dd hh:mm:ss",
                          "1,2 number 2.0 | General", "1,3 text DB time | General", "1,4 number 20.0 | #,###",
                          "1,5 number 6.0 | #,###", "1,6 number 0.1 | #,##0.00", "1,7 number 1.0 | General",
                          "2,0 date 46096.4375 | yyyy-mm-dd hh:mm:ss", "2,1 date 46096.43819444445 | yyyy-mm-dd hh:mm:ss",
                          "2,2 number 1.0 | General", "2,3 text DB time | General", "2,4 number 12.0 | #,###",
                          "2,5 number 6.0 | #,###", "2,6 number 0.1 | #,##0.00", "2,7 number 1.0 | General"));
  // Two-line headers are one cell with a line feed; totals follow deltas.
  const auto seg = dw::testing::xlrd_read_back(report() / (std::string(kStem) + "_segment.xls"));
  EXPECT_THAT(seg, ::testing::Contains("0,5 text Logical Reads\\nDelta | General"));
  EXPECT_THAT(seg, ::testing::Contains("0,9 text Logical Reads\\nTotal | General"));
  EXPECT_THAT(seg, ::testing::Contains("1,5 number 150.0 | #,###"));
  // Korean survives; a text beginning with "=" stays a text.
  const auto sql = dw::testing::xlrd_read_back(report() / (std::string(kStem) + "_SQL.xls"));
  EXPECT_THAT(sql, ::testing::Contains("1,3 text select '한글' from dual | General"));
  EXPECT_THAT(sql, ::testing::Contains("1,19 text =cmd|x | General"));
  // Resource keeps its whole-number format, Metrics two decimals.
  EXPECT_THAT(dw::testing::xlrd_read_back(report() / (std::string(kStem) + "_resource.xls")),
              ::testing::Contains("1,4 number 8000000.0 | #,##0"));
  EXPECT_THAT(dw::testing::xlrd_read_back(report() / (std::string(kStem) + "_sysmetric.xls")),
              ::testing::Contains("1,4 number 12.345 | #,##0.00"));
}

// The row limit and the options narrow the files as they narrow the pages.
TEST_F(ManualSnapshotExport, TheFilesHoldOnlyTheRowsThePagesShow) {
  two_captures();
  drv.set("em_limit", "0");
  drv.check("cbx_stat_prime", false);
  drv.check("cbx_value_check", true);
  drv.click("cb_save1");
  EXPECT_THAT(dw::testing::xlrd_read_back(report() / (std::string(kStem) + ".xls"), true),
              ElementsAre("sheet dbtime 3x8", "sheet sysstat 2x8", "sheet event 2x8", "sheet sysmetric 2x6",
                          "sheet resource 2x6", "sheet segment 1x13", "sheet SQL 1x33"));
}

TEST_F(ManualSnapshotExport, NoRowOrOneCaptureWritesNoFile) {
  auto& w = open();
  // No capture: nothing at all, not even the folder or the pointer.
  const std::size_t pointers = rt::runtime().pointer_log().size();
  drv.click("cb_save2");
  drv.click("cb_save1");
  EXPECT_FALSE(fs::exists(report()));
  EXPECT_EQ(rt::runtime().pointer_log().size(), pointers);
  // One capture: "DB Time" shows rows without an end time, so there is no
  // name; the per-page export still makes its folder, nothing is said.
  time_model(1, "DB time", 1e6);
  press();
  ASSERT_EQ(w.dw_tim_rs->rowcount(), 1);
  drv.click("cb_save2");
  EXPECT_TRUE(fs::is_directory(report()));
  EXPECT_THAT(report_files(), IsEmpty());
  drv.click("cb_save1");
  EXPECT_THAT(report_files(), IsEmpty());
  EXPECT_THAT(message_texts(), IsEmpty());
  // Rows there but none shown: as no capture.
  fs::remove_all(report());
  drv.check("cbx_value_check", true);
  ASSERT_EQ(w.dw_tim_rs->rowcount(), 0);
  drv.click("cb_save2");
  EXPECT_FALSE(fs::exists(report()));
}

// A failed save leaves no file, the pages after it are written, and one
// message names each file not written and why.
TEST_F(ManualSnapshotExport, AFailedSaveIsNamedAndTheOthersAreWritten) {
  two_captures();
  drv.check("cbx_exc_seg", true);
  drv.check("cbx_exc_sql", true);
  // The report folder is a file.
  std::ofstream(report()) << "not a folder";
  drv.click("cb_save2");
  drv.click("cb_save1");
  EXPECT_TRUE(fs::is_regular_file(report()));
  const auto messages = rt::runtime().messages();
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0].title, "확인");
  EXPECT_THAT(messages[0].text, StartsWith("다음 파일을 저장하지 못했습니다."));
  for (const char* piece : {"dbtime", "sysstat", "event", "sysmetric", "resource"})
    EXPECT_THAT(messages[0].text, HasSubstr(std::string(kStem) + "_" + piece + ".xls: 폴더를 만들 수 없습니다 ("));
  EXPECT_THAT(messages[0].text, Not(HasSubstr("_segment.xls")));
  for (const char* piece : {"dbtime", "sysstat", "event", "sysmetric", "resource"})
    EXPECT_THAT(messages[1].text, HasSubstr(std::string(kStem) + ".xls (" + piece + "): 폴더를 만들 수 없습니다 ("));

  // A file that cannot be replaced: the others are still written.
  fs::remove(report());
  fs::create_directories(report());
  const fs::path held = report() / (std::string(kStem) + "_sysstat.xls");
  fs::create_directories(held);  // a folder in the file's place
  drv.click("cb_save2");
  EXPECT_THAT(report_files(), ElementsAre(std::string(kStem) + "_dbtime.xls", std::string(kStem) + "_event.xls",
                                          std::string(kStem) + "_resource.xls", std::string(kStem) + "_sysmetric.xls",
                                          std::string(kStem) + "_sysstat.xls"));
  EXPECT_TRUE(fs::is_directory(held));
  ASSERT_EQ(rt::runtime().messages().size(), 3u);
  EXPECT_EQ(rt::runtime().messages()[2].text,
            "다음 파일을 저장하지 못했습니다.\n" + std::string(kStem) + "_sysstat.xls: is a folder");
  // A folder the user cannot write into (root writes anywhere): nothing is
  // written, no file is left half done, the workbook's worksheets are named.
  if (geteuid() == 0) return;
  fs::remove_all(report());
  fs::create_directories(report());
  fs::permissions(report(), fs::perms::owner_read | fs::perms::owner_exec);
  drv.click("cb_save1");
  fs::permissions(report(), fs::perms::owner_all);
  EXPECT_THAT(report_files(), IsEmpty());
  ASSERT_EQ(rt::runtime().messages().size(), 4u);
  EXPECT_THAT(rt::runtime().messages()[3].text, HasSubstr(std::string(kStem) + ".xls (resource): "));
  EXPECT_THAT(rt::runtime().messages()[3].text, HasSubstr("Permission denied"));
}

// A server name from the connection goes in as a file-name part: nothing
// in it can leave the report folder.
TEST_F(ManualSnapshotExport, AnUnsafeServerNameStaysInsideTheFileName) {
  app::sqlnow.disconnect();
  const fs::path db = root_ / "a b" / ".." / "snap;x.db";
  fs::create_directories(root_ / "a b");
  std::string error;
  ASSERT_TRUE(app::connect_database("sim:" + db.string(), kClock, &error)) << error;
  ASSERT_EQ(app::sqlnow.server_name(), "sim:" + db.string());
  two_captures();
  drv.click("cb_save2");
  drv.click("cb_save1");
  std::string part = "sim_" + db.string();
  for (char& c : part)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_' && c != '.') c = '_';
  const std::string stem = "Manual_AWR_" + part + "_20260315_103000-20260315_103100";
  EXPECT_THAT(report_files(), ElementsAre(stem + ".xls", stem + "_SQL.xls", stem + "_dbtime.xls", stem + "_event.xls",
                                          stem + "_resource.xls", stem + "_segment.xls", stem + "_sysmetric.xls",
                                          stem + "_sysstat.xls"));
  EXPECT_THAT(message_texts(), IsEmpty());
}

// A spreadsheet program opens the seven-worksheet workbook and reads each
// worksheet as the pages show it.
TEST_F(ManualSnapshotExport, LibreOfficeOpensTheSevenWorksheetWorkbook) {
  if (!dw::testing::soffice_program()) GTEST_SKIP() << "LibreOffice (soffice) is not installed: run scripts/setup test";
  two_captures();
  drv.click("cb_save1");
  const fs::path file = report() / (std::string(kStem) + ".xls");
  const auto sheets = dw::testing::soffice_csv(file, root_ / "soffice");
  ASSERT_TRUE(sheets.has_value());
  std::vector<std::string> names;
  for (const auto& [name, csv] : *sheets) names.push_back(name);
  EXPECT_THAT(names, ElementsAre("SQL", "dbtime", "event", "resource", "segment", "sysmetric", "sysstat"));
  EXPECT_THAT(sheets->at("dbtime"), StartsWith("Begin Time,End Time,Inst Id,Name,Total Value,Delta Value,"
                                               "Value Per Sec,Prime\n2026-03-15 10:30:00,2026-03-15 10:31:00,2,"
                                               "DB time,20,6,0.10,1\n"));
  EXPECT_THAT(sheets->at("SQL"), HasSubstr("select '한글' from dual"));
  EXPECT_THAT(sheets->at("SQL"), HasSubstr("=cmd|x"));
  EXPECT_THAT(sheets->at("segment"), StartsWith("Begin Time,End Time,Owner,Object Name,Object Type,\"Logical Reads\n"
                                                "Delta\""));
}

}  // namespace
}  // namespace orvex::halvard::testing
