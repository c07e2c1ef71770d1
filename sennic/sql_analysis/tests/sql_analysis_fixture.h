#pragma once
// The SQL analysis sheet's test data: one SQL ID with two cursors in the
// shared pool and two snapshot intervals in the repository, and an
// application folder of the test's own for the worksheet's files.
//
// Current data (GV$SQL), in the list's order:
//   row 1: instance 1, child 0, no executions, last active 10:00;
//   row 2: instance 2, child 1, 4 executions, last active 10:20, issued by
//          APP.PKG_ORDER at line 125.
// History (DBA_HIST_SQLSTAT), snapshot 40001 beginning 09:00 today:
//   row 1: instance 1, plan 1111; row 2: instance 2, plan 2222.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "host/app/globals.h"
#include "host/app/m_zr_frame.h"
#include "host/app/tests/sheet_test.h"
#include "host/runtime/tests/temp_folder.h"
#include "sennic/sql_analysis/w_sql_analysis.h"

namespace orvex::sennic::testing {

inline const char* const kSqlId = "a1b2c3d4e5f6g";
inline const char* const kSqlText = "SELECT O.ORDER_ID\r\n  FROM ORDERS O\r\n WHERE O.CUSTOMER_ID = :B1";

class SqlAnalysisSheet : public app::testing::SheetTest {
 protected:
  void SetUp() override {
    SheetTest::SetUp();
    ::unsetenv("DISPLAY");
    ::unsetenv("WAYLAND_DISPLAY");
    root_ = orvex::unique_temp_folder("orvex_sql_analysis");
    std::filesystem::remove_all(root_);
    app::set_root_directory(root_);
    app::gb_sql_tuning = false;
    Value dbid;
    app::sqlnow.select_into("SELECT DBID FROM V$DATABASE", {}, {&dbid});
    dbid_ = dbid.as_number();

    insert("DBA_OBJECTS",
           {{"OWNER", "APP"}, {"OBJECT_NAME", "PKG_ORDER"}, {"OBJECT_TYPE", "PACKAGE BODY"}, {"OBJECT_ID", 5001}});
    cursor({{"INST_ID", 2}, {"CHILD_NUMBER", 1}, {"EXECUTIONS", 4}, {"ELAPSED_TIME", 6000000},
            {"CPU_TIME", 2000000}, {"BUFFER_GETS", 400}, {"FIRST_LOAD_TIME", "2026-03-14/08:00:00"},
            {"LAST_ACTIVE_TIME", Value(app::testing::kClock.add_seconds(-600))}, {"ADDRESS", "00000000A1B2C3D4"},
            {"HASH_VALUE", 3735928559.0}, {"PROGRAM_ID", 5001}, {"PROGRAM_LINE#", 125}});
    cursor({{"INST_ID", 1}, {"CHILD_NUMBER", 0}, {"EXECUTIONS", 0}, {"FIRST_LOAD_TIME", "2026-03-14/07:00:00"},
            {"LAST_ACTIVE_TIME", Value(app::testing::kClock.add_seconds(-1800))}, {"ADDRESS", "00000000B2"},
            {"HASH_VALUE", 99}});
    for (int inst : {1, 2}) {
      snapshot(40001, inst, DateTime::from_civil(2026, 3, 15, 9, 0, 0));
      insert("DBA_HIST_SQLSTAT", {{"SNAP_ID", 40001}, {"DBID", dbid_}, {"INSTANCE_NUMBER", inst},
                                  {"SQL_ID", kSqlId}, {"PLAN_HASH_VALUE", inst * 1111}, {"EXECUTIONS_DELTA", 2},
                                  {"ELAPSED_TIME_DELTA", 3000000}, {"BUFFER_GETS_DELTA", 50 * inst},
                                  {"PARSING_SCHEMA_NAME", "APP"}});
    }
  }

  void TearDown() override {
    app::gb_sql_tuning = false;
    SheetTest::TearDown();
    std::filesystem::remove_all(root_);
  }

  // A child cursor of the SQL ID (or of the SQL ID the fields name).
  static void cursor(app::testing::Fields f) {
    f.try_emplace("SQL_ID", kSqlId);
    f.try_emplace("SQL_FULLTEXT", kSqlText);
    f.try_emplace("SQL_TEXT", kSqlText);
    f.try_emplace("PARSING_SCHEMA_NAME", "APP");
    f.try_emplace("PLAN_HASH_VALUE", 1111);
    insert("GV$SQL", f);
  }

  void snapshot(long snap_id, int inst, DateTime begin) const {
    insert("DBA_HIST_SNAPSHOT", {{"SNAP_ID", snap_id}, {"DBID", dbid_}, {"INSTANCE_NUMBER", inst},
                                 {"BEGIN_INTERVAL_TIME", Value(begin)},
                                 {"END_INTERVAL_TIME", Value(begin.add_seconds(3600))}});
  }

  // f_com_sql as a list's drill-down calls it.
  w_sql_analysis& open_with(const Value& sql_id, const Value& data_cls, const Value& fr = "202603150000",
                            const Value& to = "202603152359") {
    rt::runtime().user_action([&] { app::f_com_sql(sql_id, data_cls, fr, to); });
    return sheet();
  }
  static w_sql_analysis& sheet() { return window<w_sql_analysis>("w_sql_analysis"); }
  static std::string base_title() { return app::menu_text_of("w_sql_analysis"); }

  // The worksheet folder and the bytes of a file in it.
  std::filesystem::path worksheet() const { return root_ / "tuning" / app::gs_db_section / "SQL"; }
  static std::string bytes_of(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }

  std::filesystem::path root_;
  double dbid_ = 0;
};

}  // namespace orvex::sennic::testing
