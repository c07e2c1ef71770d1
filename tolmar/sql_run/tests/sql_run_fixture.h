#pragma once
// An empty simulated database with the clock fixed at 2026-03-15 10:30:00
// (a Sunday) and a fresh runtime for every test; each test seeds the rows it
// needs through sqlnow and opens its sheet as the menu does.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "host/app/functions.h"
#include "host/app/globals.h"
#include "host/app/tests/seed_rows.h"
#include "host/app/parameter.h"
#include "host/app/uo_datawindow.h"
#include "host/datawindow/datawindow.h"
#include "host/app/w_zr_frame.h"
#include "host/runtime/driver.h"
#include "host/runtime/runtime.h"
#include "host/runtime/tests/value_printer.h"

namespace orvex::tolmar::testing {

inline const DateTime kNow = DateTime::from_civil(2026, 3, 15, 10, 30, 0);

using app::testing::Fields;

class SqlRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    rt::runtime().reset();
    app::f_com_parm_init();
    std::string error;
    ASSERT_TRUE(app::connect_database("sim:empty", kNow, &error)) << error;
    exec("INSERT INTO GV$INSTANCE (INST_ID, INSTANCE_NUMBER, INSTANCE_NAME, STATUS) VALUES (2, 2, 'ORVX2', 'OPEN')");
    exec("INSERT INTO AUDIT_ACTIONS (ACTION, NAME) VALUES (0, 'UNKNOWN'), (3, 'SELECT'), (6, 'UPDATE')");
  }

  void TearDown() override {
    rt::runtime().reset();
    app::f_com_parm_init();
  }

  static void exec(const std::string& sql, std::vector<db::Var> vars = {}) {
    ASSERT_TRUE(app::testing::exec_sql(sql, std::move(vars)));
  }

  // Inserts a row of named values into a table.
  static void insert(const std::string& table, const Fields& f) {
    ASSERT_TRUE(app::testing::insert_row(table, f));
  }

  // A user session; TYPE USER, STATUS ACTIVE and a log-on a day ago unless given.
  static void session(Fields f) {
    f.try_emplace("TYPE", "USER");
    f.try_emplace("STATUS", "ACTIVE");
    f.try_emplace("LOGON_TIME", Value(kNow.add_days(-1)));
    insert("GV$SESSION", f);
  }

  // Moves the database's clock.
  static void set_now(const std::string& now) {
    exec("UPDATE SIM$SETTING SET VALUE = :now WHERE NAME = 'now'", {{"now", now}});
  }

  // Opens a sheet as the menu does and lets its posted events run.
  template <class W>
  W& open_sheet(const std::string& name) {
    app::frame().ue_new(name);
    drv.drain();
    auto* w = dynamic_cast<W*>(rt::runtime().find_window(name));
    if (w == nullptr) throw std::runtime_error(name + " did not open");
    return *w;
  }

  // The frame's query command, as the user gives it.
  void query() {
    rt::runtime().user_action([] { app::frame().select(); });
  }

  // Each row as its shown cells joined by "|", as the user reads them.
  static std::vector<std::string> shown(const dw::DataWindow& dw) {
    std::vector<std::string> out;
    for (const auto& row : dw.rows_as_displayed()) {
      std::string line;
      for (std::size_t i = 0; i < row.size(); ++i) line += (i ? "|" : "") + row[i];
      out.push_back(line);
    }
    return out;
  }

  // The cells of each total line under the named columns, joined by "|".
  static std::vector<std::string> totals(const dw::DataWindow& dw, const std::vector<std::string>& under) {
    const std::vector<std::string> names = dw.shown_names();
    std::vector<std::string> out;
    for (const auto& line : dw.total_lines()) {
      std::string text;
      for (std::size_t i = 0; i < under.size(); ++i) {
        std::size_t at = 0;
        while (at < names.size() && names[at] != under[i]) ++at;
        text += (i ? "|" : "") + (at < line.size() ? line[at] : std::string("?"));
      }
      out.push_back(text);
    }
    return out;
  }

  rt::Driver drv;
};

}  // namespace orvex::tolmar::testing
