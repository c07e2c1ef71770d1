// The SQL tuning worksheet store: record files in the worksheet folder,
// found by SQL UID or SQL ID, new records under the lowest free SQL UID; the
// settings file's worksheet switch; the file opener.

#include "host/app/sql_tuning_store.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "host/app/settings.h"
#include "host/app/shell_open.h"
#include "host/app/tests/sheet_test.h"
#include "host/app/uo_datawindow.h"
#include "host/runtime/functions.h"

namespace orvex::app {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

class TuningStore : public testing::SheetTest {
 protected:
  void SetUp() override {
    SheetTest::SetUp();
    root_ = fs::path(::testing::TempDir()) /
            ("tuning_store_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(root_);
    set_root_directory(root_);
    gs_db_section = "PRODDB";
    grid_.set_dataobject("d_sql_tuning_modify");
  }
  void TearDown() override {
    fs::remove_all(root_);
    gb_sql_tuning = false;
    SheetTest::TearDown();
  }

  fs::path folder() const { return root_ / "tuning" / "PRODDB" / "SQL"; }
  void put(const std::string& name, const std::string& text) const {
    fs::create_directories(folder());
    std::ofstream(folder() / name, std::ios::binary) << text;
  }
  std::string bytes_of(const std::string& name) const {
    std::ifstream in(folder() / name, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
  std::vector<std::string> files() const {
    std::vector<std::string> out;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder(), ec)) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
  }

  fs::path root_;
  uo_datawindow grid_{"dw_tun"};
};

TEST_F(TuningStore, ANewRecordIsWrittenAsOneLinePerFieldAndReadBackWhole) {
  EXPECT_EQ(f_com_tun_sql_get("7czr905dkx5hh", grid_, 1), 0);
  ASSERT_EQ(grid_.rowcount(), 1);
  EXPECT_EQ(grid_.getitem(1, "sql_status"), Value("Collect"));
  EXPECT_EQ(grid_.getitem(1, "collect_type"), Value("Extract"));
  EXPECT_EQ(grid_.getitem(1, "sort_order"), Value(90000));
  EXPECT_EQ(grid_.getitem(1, "sql_uid"), Value());
  grid_.setitem(1, "sql_id", "7czr905dkx5hh");
  grid_.setitem(1, "sql_name", "Order\tsearch\r\nby C:\\tmp");
  grid_.setitem(1, "collect_date", DateTime::from_civil(2026, 12, 27));
  grid_.setitem(1, "avg_time", 0.125);
  grid_.setitem(1, "avg_gets", 1234567.0);
  grid_.setitem(1, "biz_name", "");  // empty is null

  EXPECT_EQ(f_com_tun_sql_set("7czr905dkx5hh", grid_, 1), 1);
  EXPECT_EQ(grid_.getitem(1, "sql_uid"), Value("SQL001"));
  EXPECT_THAT(files(), ElementsAre("SQL001.sql"));
  EXPECT_EQ(bytes_of("SQL001.sql"),
            "SQL_UID=SQL001\nSQL_NAME=Order\\tsearch\\r\\nby C:\\\\tmp\nSQL_ID=7czr905dkx5hh\n"
            "SQL_STATUS=Collect\nSORT_ORDER=90000\nCOLLECT_TYPE=Extract\nCOLLECT_DATE=2026-12-27 00:00:00\n"
            "TUN_DATE=\nTUN_SQL_ID=\nBIZ_NAME=\nBIZ_WORKER=\nTUN_WORKER=\nAVG_TIME=0.125\nAVG_GETS=1234567\n"
            "TUN_TIME=\nTUN_GETS=\nANAL_MEMO=\nTUN_MEMO=\nGUIDE_FILE=\n");

  // Found again by its SQL ID and by its SQL UID, every field as written.
  for (const char* key : {"7czr905dkx5hh", "SQL001"}) {
    SCOPED_TRACE(key);
    uo_datawindow other{"dw_other"};
    other.set_dataobject("d_sql_tuning_modify");
    EXPECT_EQ(f_com_tun_sql_get(key, other, 1), 1);
    for (const TuningField& f : tuning_fields()) {
      const std::string c = rt::lower(f.name);
      EXPECT_EQ(other.getitem(1, c), c == "biz_name" ? Value() : grid_.getitem(1, c)) << c;
    }
  }
  EXPECT_EQ(f_com_tun_sql_get_value("7czr905dkx5hh", "SQL_NAME"), Value("Order\tsearch\r\nby C:\\tmp"));
  EXPECT_EQ(f_com_tun_sql_get_value("7czr905dkx5hh", "sql_status"), Value("Collect"));
  EXPECT_EQ(f_com_tun_sql_get_value("7czr905dkx5hh", "NO_SUCH_FIELD"), Value());
  EXPECT_EQ(f_com_tun_sql_get_value("0000000000000", "SQL_NAME"), Value());

  // Stored again: the same file, rewritten.
  grid_.setitem(1, "sql_status", "Tuning");
  EXPECT_EQ(f_com_tun_sql_set("7czr905dkx5hh", grid_, 1), 1);
  EXPECT_THAT(files(), ElementsAre("SQL001.sql"));
  EXPECT_EQ(f_com_tun_sql_get_value("7czr905dkx5hh", "SQL_STATUS"), Value("Tuning"));
  EXPECT_TRUE(rt::runtime().messages().empty());
}

TEST_F(TuningStore, ANewRecordTakesTheLowestSqlUidThatNoRecordFileHolds) {
  put("SQL001.sql", "SQL_ID=aaaaaaaaaaaaa\n");
  put("SQL003.sql", "SQL_ID=ccccccccccccc\n");
  // Not record files: a longer name, the SQL text file of a record.
  put("SQL1234.sql", "SQL_ID=x\n");
  put("SQL002-bbbbbbbbbbbbb.sql", "SELECT 1");
  put("SQLabc.sql", "SQL_ID=ddddddddddddd\n");  // a record, with the UID SQLabc

  EXPECT_EQ(f_com_tun_sql_get("bbbbbbbbbbbbb", grid_, 1), 0);
  grid_.setitem(1, "sql_id", "bbbbbbbbbbbbb");
  EXPECT_EQ(f_com_tun_sql_set("bbbbbbbbbbbbb", grid_, 1), 1);
  EXPECT_EQ(grid_.getitem(1, "sql_uid"), Value("SQL002"));
  EXPECT_EQ(f_com_tun_sql_get("ddddddddddddd", grid_, 1), 1);
  EXPECT_EQ(grid_.getitem(1, "sql_uid"), Value("SQLabc"));
  // A SQL UID key without a record file also makes a new record.
  EXPECT_EQ(f_com_tun_sql_set("SQL777", grid_, 1), 1);
  EXPECT_EQ(grid_.getitem(1, "sql_uid"), Value("SQL004"));
}

TEST_F(TuningStore, WithEverySqlUidTakenNothingIsWrittenAndAMessageSaysSo) {
  for (int n = 1; n <= 999; ++n) {
    char name[16];
    std::snprintf(name, sizeof name, "SQL%03d.sql", n);
    put(name, "SQL_ID=x\n");
  }
  f_com_tun_sql_get("eeeeeeeeeeeee", grid_, 1);
  EXPECT_EQ(f_com_tun_sql_set("eeeeeeeeeeeee", grid_, 1), -1);
  EXPECT_EQ(grid_.getitem(1, "sql_uid"), Value());
  EXPECT_EQ(files().size(), 999u);
  ASSERT_EQ(rt::runtime().messages().size(), 1u);
  EXPECT_THAT(rt::runtime().messages()[0].text, HasSubstr("SQL UID(SQL001~SQL999)가 모두 사용 중이어서 eeeeeeeeeeeee의"));
}

TEST_F(TuningStore, AFolderNameThatWouldLeaveTheApplicationFolderIsRefused) {
  gs_db_section = "../elsewhere";
  EXPECT_EQ(f_com_tun_sql_get("eeeeeeeeeeeee", grid_, 1), -1);
  EXPECT_EQ(grid_.getitem(1, "sql_status"), Value("Collect"));  // a new record all the same
  EXPECT_EQ(f_com_tun_sql_set("eeeeeeeeeeeee", grid_, 1), -1);
  ASSERT_EQ(rt::runtime().messages().size(), 1u);
  EXPECT_THAT(rt::runtime().messages()[0].text, HasSubstr("SQL Tuning 폴더를 사용할 수 없습니다."));
  EXPECT_FALSE(fs::exists(root_ / "elsewhere"));
}

TEST_F(TuningStore, ReadingSkipsBadLinesAndTakesTheSqlUidFromTheFileName) {
  const TuningRecord r = parse_tuning_record(
      "SQL_UID=SQL999\r\n"      // the file name decides
      "SQL_NAME=a\\zb\n"        // an unknown escape: skipped
      "SQL_ID=7czr905dkx5hh\r\n"
      "no equals sign\n"
      "UNKNOWN=1\n"
      "SORT_ORDER=ten\n"        // not a number: skipped
      "AVG_GETS=12.5\n"
      "COLLECT_DATE=2026-02-30 00:00:00\n"  // no such day: skipped
      "TUN_DATE=2026-12-27 10:15:00\n"
      "ANAL_MEMO=x=y\n",
      "SQL042.sql");
  EXPECT_EQ(r[0], Value("SQL042"));
  EXPECT_EQ(r[1], Value());
  EXPECT_EQ(r[2], Value("7czr905dkx5hh"));
  EXPECT_EQ(r[4], Value());
  EXPECT_EQ(r[6], Value());
  EXPECT_EQ(r[7], Value(DateTime::from_civil(2026, 12, 27, 10, 15, 0)));
  EXPECT_EQ(r[13], Value(12.5));
  EXPECT_EQ(r[16], Value("x=y"));
  EXPECT_EQ(r[18], Value());  // missing
}

TEST_F(TuningStore, AGetIntoAnEmptyGridMakesTheRowAndLeavesNothingOfAnEarlierRecord) {
  put("SQL001.sql", "SQL_ID=aaaaaaaaaaaaa\nSQL_NAME=Old name\n");
  EXPECT_EQ(f_com_tun_sql_get("aaaaaaaaaaaaa", grid_, 2), 1);
  EXPECT_EQ(grid_.rowcount(), 2);
  EXPECT_EQ(grid_.getitem(2, "sql_name"), Value("Old name"));
  EXPECT_EQ(f_com_tun_sql_get("zzzzzzzzzzzzz", grid_, 2), 0);
  EXPECT_EQ(grid_.getitem(2, "sql_name"), Value());
  EXPECT_EQ(grid_.getitem(2, "sql_id"), Value());
}

TEST_F(TuningStore, TheWorksheetObjectsDeclareTheRecordsColumnsInOrder) {
  for (const char* object : {"d_sql_tuning_modify", "d_sql_tuning_list"}) {
    SCOPED_TRACE(object);
    uo_datawindow g{"g"};
    ASSERT_EQ(g.set_dataobject(object), 1);
    g.settransobject(sqlnow);
    // The statement runs as written and gives one row of typed columns.
    ASSERT_EQ(g.retrieve(), 1) << (rt::runtime().messages().empty() ? "" : rt::runtime().messages()[0].text);
    const auto& fields = tuning_fields();
    for (std::size_t i = 0; i < fields.size(); ++i)
      EXPECT_EQ(g.definition().columns[i].name, rt::lower(fields[i].name));
    EXPECT_EQ(g.getitem(1, "sort_order"),
              std::string(object) == "d_sql_tuning_modify" ? Value(90000) : Value());
  }
  uo_datawindow list{"dw_list"};
  list.set_dataobject("d_sql_tuning_list");
  for (const char* status : {"Hold", "Finish", "Collect", "Analysis"}) {
    const long row = list.insertrow(0);
    list.setitem(row, "sql_status", status);
  }
  EXPECT_THAT(list.total_lines()[0], ::testing::Contains("3"));  // before tuning
  EXPECT_EQ(list.display_text(1, "sql_status"), "Hold");
}

TEST_F(TuningStore, TheSettingsFileSwitchesTheWorksheetOn) {
  struct Case {
    const char* ini;
    bool on;
  };
  const Case cases[] = {{"[Option]\nSQL_TUNING=Y\n", true},
                        {"[option]\r\nsql_tuning = y\r\n", true},
                        {"[Option]\nSQL_TUNING=N\n", false},
                        {"[Other]\nSQL_TUNING=Y\n", false},
                        {nullptr, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ini ? c.ini : "no file");
    fs::remove(root_ / "orvex.ini");
    if (c.ini) {
      fs::create_directories(root_);
      std::ofstream(root_ / "orvex.ini") << c.ini;
    }
    gb_sql_tuning = !c.on;
    read_host_settings();
    EXPECT_EQ(gb_sql_tuning, c.on);
  }
}

TEST_F(TuningStore, TheFileOpenerRecordsTheFileOrSaysWhyItCannot) {
  ::unsetenv("DISPLAY");
  ::unsetenv("WAYLAND_DISPLAY");
  put("SQL001-aaaaaaaaaaaaa.sql", "x");
  std::string reason;
  EXPECT_TRUE(shell_open(tuning_sql_folder_text() + "SQL001-aaaaaaaaaaaaa.sql", &reason)) << reason;
  EXPECT_THAT(rt::runtime().host_calls(),
              ElementsAre("shell_open: " + (folder() / "SQL001-aaaaaaaaaaaaa.sql").string()));
  EXPECT_FALSE(shell_open(tuning_sql_folder_text() + "SQL002-x.sql", &reason));
  EXPECT_EQ(reason, "파일이 없습니다");
  EXPECT_FALSE(shell_open(tuning_sql_folder_text() + "..\\..\\x", &reason));
  EXPECT_THAT(reason, HasSubstr("폴더를 벗어나는 이름입니다"));
  EXPECT_EQ(rt::runtime().host_calls().size(), 1u);
}

}  // namespace
}  // namespace orvex::app
