/*
 * Gives the sheet's tests a fixture and fixed clock helpers. A test seeds snapshots, instances and
 * roles through the static helpers, then opens the sheet and drives it, and compares the files it
 * leaves under the root folder byte for byte. Rows must be in place before the click that queries
 * them. The root folder and the application globals are set up and put back around each test.
 */
#pragma once
// The AWR sheet's tests: an empty database (ORVX, DBID 1432998761, the
// session user SYSTEM) with the repository rows each test seeds, and an
// application folder of its own.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "halvard/awr/w_ins_awr.h"
#include "host/app/tests/sheet_test.h"
#include "host/runtime/code_page.h"
#include "host/runtime/tests/temp_folder.h"

namespace orvex::halvard::testing {

namespace fs = std::filesystem;

inline constexpr double kDbid = 1432998761;

class AwrSheet : public app::testing::SheetTest {
 protected:
  void SetUp() override {
    SheetTest::SetUp();
    root_ = orvex::unique_temp_folder("orvex_awr");
    // Leaves no folder at all, so a test can see the application make its folders on first use.
    fs::remove_all(root_);
    app::set_root_directory(root_);
    ::unsetenv("DISPLAY");
    ::unsetenv("WAYLAND_DISPLAY");
  }
  void TearDown() override {
    fs::remove_all(root_);
    // The code page and the flag below are process-wide, so a test's change would otherwise leak
    // into the next one.
    rt::set_ansi_code_page("CP949");
    app::gb_show_segment_size = false;
    SheetTest::TearDown();
  }

  // A snapshot of an instance over begin..end; the instance started at
  // `startup`.
  static void snap(double id, double inst, DateTime begin, DateTime end, DateTime startup, double dbid = kDbid) {
    insert("DBA_HIST_SNAPSHOT", {{"SNAP_ID", id},
                                 {"DBID", dbid},
                                 {"INSTANCE_NUMBER", inst},
                                 {"STARTUP_TIME", Value(startup)},
                                 {"BEGIN_INTERVAL_TIME", Value(begin)},
                                 {"END_INTERVAL_TIME", Value(end)}});
  }
  // Hourly snapshots first..last of an instance, snapshot `first` ending at
  // `first_end`.
  static void hourly(double first, double last, double inst, DateTime first_end, DateTime startup,
                     double dbid = kDbid) {
    // Snapshot `first` begins an hour before `first_end`: 100..104 with 08:00 gives 100 as
    // 07:00-08:00 and 104 as 11:00-12:00. Each begin equals the previous end, so there are no
    // gaps.
    for (double id = first; id <= last; ++id)
      snap(id, inst, first_end.add_seconds(3600 * (id - first - 1)), first_end.add_seconds(3600 * (id - first)),
           startup, dbid);
  }
  static void instance(double n) {
    insert("GV$INSTANCE", {{"INST_ID", n}, {"INSTANCE_NUMBER", n}, {"INSTANCE_NAME", "ORVX" + Value(n).to_string()},
                           {"STATUS", "OPEN"}});
  }
  static void grant_role(const char* grantee, const char* role) {
    insert("DBA_ROLE_PRIVS", {{"GRANTEE", grantee}, {"GRANTED_ROLE", role}});
  }
  static void set_user(const char* user) {
    // Both settings change together, so the session's user and schema stay the same name.
    exec("UPDATE SIM$SETTING SET VALUE = :u WHERE NAME IN ('user', 'schema')", {{"u", user}});
  }

  w_ins_awr& open() { return open_sheet<w_ins_awr>("w_ins_awr"); }

  fs::path tuning() const { return root_ / "tuning" / "ORVX"; }
  fs::path report(const std::string& name) const { return root_ / "report" / name; }
  // A missing file reads as the empty string, just like an empty one; check existence separately
  // where that matters.
  static std::string bytes_of(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
  static void put(const fs::path& p, const std::string& bytes) {
    fs::create_directories(p.parent_path());
    // Binary keeps CR LF as given; the temporary stream closes at the end of the statement, so the
    // bytes can be read at once.
    std::ofstream(p, std::ios::binary) << bytes;
  }
  static std::vector<std::string> names(const w_ins_awr& w) {
    return {w.sle_file_name1.text(), w.sle_file_name2.text(), w.sle_file_name3.text()};
  }

  fs::path root_;
};

// The test clock's day: 2026-03-15 10:30:00.
inline DateTime at(int hour, int minute, double second = 0) {
  // Seconds are added afterwards, so 90 carries into the next minute.
  return DateTime::from_civil(2026, 3, 15, hour, minute, 0).add_seconds(second);
}
inline DateTime day_before(int hour, int minute, double second = 0) { return at(hour, minute, second).add_days(-1); }

}  // namespace orvex::halvard::testing
