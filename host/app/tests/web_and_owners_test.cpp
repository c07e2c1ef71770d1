// The business schemas (f_com_get_include_owner), the web opener
// (f_com_openweb), the menu's empty parameter record and the settings
// file's code page.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "host/app/settings.h"
#include "host/app/shell_open.h"
#include "host/app/tests/sheet_test.h"
#include "host/runtime/code_page.h"

namespace orvex::app {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

class HostServices : public testing::SheetTest {
 protected:
  void SetUp() override {
    SheetTest::SetUp();
    root_ = fs::path(::testing::TempDir()) /
            ("host_services_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(root_);
    set_root_directory(root_);
    ::unsetenv("DISPLAY");
    ::unsetenv("WAYLAND_DISPLAY");
  }
  void TearDown() override {
    fs::remove_all(root_);
    rt::set_ansi_code_page("CP949");
    SheetTest::TearDown();
  }
  static std::vector<std::string> record() {
    std::vector<std::string> out;
    for (long i = 1; i <= gst_parm.str.upperbound(); ++i) out.push_back(gst_parm.str.value(i).to_string());
    return out;
  }
  fs::path root_;
};

TEST_F(HostServices, BusinessSchemasReplaceTheWholeRecord) {
  const Value maintained[][2] = {{"SYS", "Y"},          {"SALES_APP", "N"}, {"APEX_PUBLIC_USER", "N"},
                                 {"HR_BATCH", Value()}, {"OUTLN", "Y"},     {"DBSNMP", "N"}};
  for (const auto& u : maintained) insert("DBA_USERS", {{"USERNAME", u[0]}, {"ORACLE_MAINTAINED", u[1]}});
  // A longer record from before: none of it may stay.
  for (long i = 1; i <= 5; ++i) gst_parm.str.set(i, "OLD" + std::to_string(i));
  gst_parm.num.set(1, 7);
  f_com_get_include_owner();
  EXPECT_THAT(record(), ElementsAre("HR_BATCH", "SALES_APP"));
  EXPECT_EQ(gst_parm.num.upperbound(), 1);

  exec("DELETE FROM DBA_USERS WHERE USERNAME IN ('HR_BATCH', 'SALES_APP')");
  f_com_get_include_owner();
  EXPECT_THAT(record(), IsEmpty());
}

TEST_F(HostServices, TheMenuOpensASheetOnAnEmptyRecord) {
  load_sheet_library("sennic");
  gst_parm.str.set(1, "all");
  gst_parm.str.set(2, "NOW");
  rt::runtime().user_action([] { frame().menu().item("m_sql.m_sql_analysis").trigger_event("clicked"); });
  EXPECT_EQ(gst_parm.str.upperbound(), 0);
  ASSERT_NE(rt::runtime().find_window("w_sql_analysis"), nullptr);
  EXPECT_EQ(rt::runtime().find_window("w_sql_analysis")->title(), "SQL Analysis");
}

TEST_F(HostServices, AFileAddressOpensTheFileItNames) {
  fs::create_directories(root_ / "report");
  std::ofstream(root_ / "report" / "a.html") << "<html></html>";
  std::string why;
  EXPECT_TRUE(f_com_openweb("file://" + root_file_path + "report\\a.html", &why)) << why;
  EXPECT_TRUE(f_com_openweb("https://example.org/x?a=1&b=2", &why)) << why;
  EXPECT_THAT(rt::runtime().host_calls(), ElementsAre("openweb: file://" + (root_ / "report" / "a.html").string(),
                                                      "openweb: https://example.org/x?a=1&b=2"));
  EXPECT_FALSE(f_com_openweb("file://" + root_file_path + "report\\b.html", &why));
  EXPECT_EQ(why, "파일이 없습니다");
  EXPECT_FALSE(f_com_openweb("file://" + root_file_path + "report\\..\\..\\etc", &why));
  EXPECT_THAT(why, HasSubstr("폴더를 벗어나는 이름입니다"));
  EXPECT_EQ(rt::runtime().host_calls().size(), 2u);
}

TEST_F(HostServices, TheSettingsFileSetsTheCodePage) {
  fs::create_directories(root_);
  std::ofstream(root_ / "orvex.ini") << "[Option]\nCODE_PAGE=CP1252\n";
  read_host_settings();
  EXPECT_EQ(rt::ansi_code_page(), "CP1252");
  fs::remove(root_ / "orvex.ini");
  read_host_settings();
  EXPECT_EQ(rt::ansi_code_page(), "CP949");
}

}  // namespace
}  // namespace orvex::app
