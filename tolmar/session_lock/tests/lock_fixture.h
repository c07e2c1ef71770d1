#pragma once
// What the tests of the blocking-chain, lock, transaction and
// active-session-history sheets share: an empty simulated database with the
// clock fixed at 2026-03-15 10:30:00, rows seeded by table and column, and
// a sheet opened as the menu opens it.
//
// The querying session (1:1187) is SYSTEM / SYSTEM on terminal DBA-PC01,
// machine CORP\DBA-PC01, module "Orvex - Tarsel", OS user dba: the
// simulator's settings.

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/app/functions.h"
#include "host/app/globals.h"
#include "host/app/tests/seed_rows.h"
#include "host/app/library.h"
#include "host/app/parameter.h"
#include "host/app/w_zr_frame.h"
#include "host/runtime/driver.h"
#include "host/runtime/functions.h"
#include "host/runtime/runtime.h"

namespace orvex::tolmar::testing {

inline const DateTime kClock = DateTime::from_civil(2026, 3, 15, 10, 30, 0);

using app::testing::Fields;

// The querying session's six values, as a session row that the lock and
// transaction lists leave out.
inline Fields own_session_values() {
  return {{"USERNAME", "SYSTEM"},         {"SCHEMANAME", "SYSTEM"},      {"TERMINAL", "DBA-PC01"},
          {"MACHINE", "CORP\\DBA-PC01"}, {"MODULE", "Orvex - Tarsel"}, {"OSUSER", "dba"}};
}

class SheetTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The SQL analysis sheet lives in libsennic.
    std::string error;
    ASSERT_TRUE(app::load_library("sennic", &error)) << error;
  }

  void SetUp() override {
    rt::runtime().reset();
    app::f_com_parm_init();
    std::string error;
    ASSERT_TRUE(app::connect_database("sim:empty", kClock, &error)) << error;
  }

  void TearDown() override {
    rt::runtime().reset();
    app::f_com_parm_init();
  }

  static void exec(const std::string& sql) { ASSERT_TRUE(app::testing::exec_sql(sql)); }

  // Inserts one row, each value bound.
  static void insert(const std::string& table, const Fields& f) {
    ASSERT_TRUE(app::testing::insert_row(table, f));
  }

  // A user session, ACTIVE unless given.
  static void session(Fields f) {
    f.try_emplace("TYPE", "USER");
    f.try_emplace("STATUS", "ACTIVE");
    f.try_emplace("LOGON_TIME", Value(kClock.add_days(-1)));
    insert("GV$SESSION", f);
  }

  // Moves the database's clock.
  static void set_clock(DateTime t) {
    std::vector<db::Var> vars{{"now", rt::String(Value(t), "yyyy-mm-dd hh:mm:ss")}};
    ASSERT_TRUE(app::sqlnow.execute("UPDATE SIM$SETTING SET VALUE = :now WHERE NAME = 'now'", vars))
        << app::sqlnow.last_error().text;
  }

  // Opens a sheet as the menu does and lets it retrieve.
  template <class W>
  W& open_sheet(const char* class_name) {
    app::frame().ue_new(class_name);
    drv.drain();
    auto* w = dynamic_cast<W*>(rt::runtime().find_window(class_name));
    if (w == nullptr) throw std::runtime_error(std::string(class_name) + " did not open");
    return *w;
  }

  // The frame's query command, as the user gives it.
  static void query() {
    rt::runtime().user_action([] { app::frame().select(); });
  }

  // The classes opened since the reset, but for the sheet under test.
  static std::vector<std::string> opened_besides(const std::string& sheet) {
    std::vector<std::string> out;
    for (const rt::OpenedWindow& o : rt::runtime().windows_opened())
      if (o.class_name != sheet) out.push_back(o.class_name);
    return out;
  }

  rt::Driver drv;
};

}  // namespace orvex::tolmar::testing
