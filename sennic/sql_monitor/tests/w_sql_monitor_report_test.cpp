// The SQL monitor's HTML report: the file it writes (its name, its lines,
// its bytes in the ANSI code page, the characters the code page cannot
// hold), the address it opens, and the failures that write nothing.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <fstream>
#include <sstream>

#include "host/runtime/code_page.h"
#include "sennic/sql_monitor/tests/sql_monitor_fixture.h"

namespace orvex::sennic::testing {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

class SqlMonitorReport : public SqlMonitor {
 protected:
  void SetUp() override {
    SqlMonitor::SetUp();
    root_ = fs::path(::testing::TempDir()) /
            ("sql_monitor_report_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(root_);
    app::set_root_directory(root_);
    ::unsetenv("DISPLAY");
    ::unsetenv("WAYLAND_DISPLAY");
    // 가 and é in the text: one the code page holds, one it does not.
    entry(1, {{"SQL_ID", "a1b2c3d4e5f6g"}, {"SID", 10},
              {"SQL_TEXT", "SELECT '\xEA\xB0\x80' || 'caf\xC3\xA9' FROM T WHERE X < 1"},
              {"SQL_EXEC_START", Value(DateTime::from_civil(2026, 3, 15, 9, 5, 7))}});
    entry(2, {{"SQL_ID", "zz"}, {"SID", 20}});
  }
  void TearDown() override {
    fs::remove_all(root_);
    rt::set_ansi_code_page("CP949");
    SqlMonitor::TearDown();
  }

  w_sql_monitor& ready() {
    w_sql_monitor& w = open();
    query();
    drv.tab("tab_dtl", 3);
    return w;
  }

  fs::path report_file() const { return root_ / "report" / "SQL_Monitor_a1b2c3d4e5f6g_20260315090507.html"; }
  static std::string bytes_of(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
  static std::vector<std::string> opened_addresses() {
    std::vector<std::string> out;
    for (const std::string& c : rt::runtime().host_calls())
      if (c.rfind("openweb: ", 0) == 0) out.push_back(c);
    return out;
  }

  fs::path root_;
};

TEST_F(SqlMonitorReport, SavesTheReportInTheCodePageAndOpensIt) {
  w_sql_monitor& w = ready();
  ASSERT_EQ(w.dw_base.getitemstring(1, "sql_id"), Value("a1b2c3d4e5f6g"));
  drv.click("cb_html_report");
  EXPECT_TRUE(rt::runtime().messages().empty());
  ASSERT_TRUE(fs::exists(report_file()));
  const std::string bytes = bytes_of(report_file());
  EXPECT_EQ(bytes.substr(0, 17), "<!DOCTYPE html>\r\n");  // no byte-order mark
  EXPECT_EQ(bytes.substr(bytes.size() - 9), "</html>\r\n");
  // Every line ends in CR LF, none in a lone LF.
  std::size_t lf = 0, crlf = 0;
  for (std::size_t i = 0; i < bytes.size(); ++i)
    if (bytes[i] == '\n') (i > 0 && bytes[i - 1] == '\r' ? crlf : lf)++;
  EXPECT_EQ(lf, 0u);
  EXPECT_GT(crlf, 20u);
  // 가 in CP949, é as a reference; the texts escaped.
  EXPECT_THAT(bytes, HasSubstr("SELECT &#39;\xB0\xA1&#39; || &#39;caf&#233;&#39; FROM T WHERE X &lt; 1"));
  EXPECT_THAT(bytes, HasSubstr("<tr><th>Session</th><td>SCOTT (10:7)</td></tr>"));
  // The code page it is written in is declared first in its head, by the
  // name browsers decode as code page 949.
  EXPECT_THAT(bytes, HasSubstr("<head><meta charset=\"euc-kr\">\r\n<title>"));
  EXPECT_THAT(opened_addresses(), ElementsAre("openweb: file://" + report_file().string()));
}

TEST_F(SqlMonitorReport, ASecondSaveReplacesTheFile) {
  fs::create_directories(root_ / "report");
  std::ofstream(report_file(), std::ios::binary) << std::string(100000, 'o');
  ready();
  drv.click("cb_html_report");
  const std::string first = bytes_of(report_file());
  EXPECT_LT(first.size(), 100000u);
  drv.click("cb_html_report");
  EXPECT_EQ(bytes_of(report_file()), first);
  EXPECT_EQ(opened_addresses().size(), 2u);
}

// What makes the report fail: nothing is written or emptied, no browser
// opens, and a message box says why.
TEST_F(SqlMonitorReport, AFailureWritesNothingAndSaysWhy) {
  struct Case {
    std::string what;
    std::function<void()> prepare;
    std::string message;
  };
  const Case cases[] = {
      {"the report statement fails", [] { exec("DROP TABLE GV$SQL_PLAN_MONITOR"); },
       "SQL Monitor 보고서를 읽을 수 없습니다.\nORA-00942"},
      {"the database no longer holds the execution", [] { exec("DELETE FROM GV$SQL_MONITOR WHERE KEY = 1"); },
       "데이터베이스에 이 실행의 SQL Monitor 보고서가 없습니다.\nSQL ID: a1b2c3d4e5f6g"},
      {"the folder cannot be made",
       [this] {
         fs::remove_all(root_ / "report");
         std::ofstream(root_ / "report") << "x";
       },
       "보고서 폴더를 만들 수 없습니다.\n"},
      {"the code page is unknown", [] { rt::set_ansi_code_page("NO-SUCH-PAGE"); },
       ": the code page NO-SUCH-PAGE is not known"},
  };
  bool first = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (!first) {  // a fresh database and folder for each case
      TearDown();
      SetUp();
    }
    first = false;
    fs::create_directories(root_ / "report");
    std::ofstream(report_file(), std::ios::binary) << "an earlier report";
    ready();
    c.prepare();
    drv.click("cb_html_report");
    ASSERT_EQ(message_texts().size(), 1u);
    EXPECT_THAT(message_texts()[0], HasSubstr(c.message));
    if (fs::is_regular_file(report_file())) {
      EXPECT_EQ(bytes_of(report_file()), "an earlier report");
    }
    EXPECT_THAT(opened_addresses(), IsEmpty());
  }
}

TEST_F(SqlMonitorReport, ASqlIdThatWouldLeaveTheFolderIsRefused) {
  exec("DELETE FROM GV$SQL_MONITOR");
  entry(3, {{"SQL_ID", "..\\..\\x"}});
  ready();
  drv.click("cb_html_report");
  ASSERT_EQ(message_texts().size(), 1u);
  EXPECT_THAT(message_texts()[0], HasSubstr("보고서 파일을 저장할 수 없습니다."));
  EXPECT_FALSE(fs::exists(root_ / "x"));
  EXPECT_THAT(opened_addresses(), IsEmpty());
}

TEST_F(SqlMonitorReport, OnlyTheReportPageShowsTheButtonAndItNeedsASelectedRow) {
  exec("DELETE FROM GV$SQL_MONITOR");
  w_sql_monitor& w = open();
  EXPECT_FALSE(w.cb_html_report.visible());
  drv.tab("tab_dtl", 3);
  EXPECT_TRUE(w.cb_html_report.visible());
  // With no row selected nothing happens.
  drv.click("cb_html_report");
  EXPECT_TRUE(rt::runtime().messages().empty());
  EXPECT_FALSE(fs::exists(root_ / "report"));
  EXPECT_THAT(opened_addresses(), IsEmpty());
}

}  // namespace
}  // namespace orvex::sennic::testing
