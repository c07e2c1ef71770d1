#pragma once
// The one test base of the sheets and the host's windows. Every test gets a
// fresh runtime and an empty simulated database (sim:empty) whose clock
// stands at kClock; it seeds the rows it needs by table and column, opens
// its sheet as the frame opens it, acts as the user does (through `drv` or
// the grids' user_* actions) and reads what the sheet shows.
//
//   class SessionMonitor : public app::testing::SheetTest {
//     void SetUp() override { SheetTest::SetUp(); session({{"INST_ID", 1}, {"SID", 12}}); }
//   };
//   TEST_F(SessionMonitor, ListsTheSession) {
//     auto& w = open_sheet<w_mon_session>("w_mon_session");
//     EXPECT_EQ(row_of(w.dw_base, {{"inst_id", 1}, {"sid", 12}}), 1);
//   }
//
// A sheet's test data that several of its test files share lives in a
// header of its own beside them, on this base.

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "host/app/functions.h"
#include "host/app/globals.h"
#include "host/app/library.h"
#include "host/app/parameter.h"
#include "host/app/w_zr_frame.h"
#include "host/datawindow/datawindow.h"
#include "host/datawindow/expression.h"
#include "host/runtime/driver.h"
#include "host/runtime/functions.h"
#include "host/runtime/runtime.h"
#include "host/runtime/tests/value_printer.h"

namespace orvex::app::testing {

// The database's clock in every test: a Sunday morning.
inline const DateTime kClock = DateTime::from_civil(2026, 3, 15, 10, 30, 0);

// A row's values by column name.
using Fields = std::map<std::string, Value>;

class SheetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    rt::runtime().reset();
    f_com_parm_init();
    std::string error;
    ASSERT_TRUE(connect_database("sim:empty", kClock, &error)) << error;
  }

  void TearDown() override {
    rt::runtime().reset();
    f_com_parm_init();
    sqlnow.disconnect();
  }

  // A sheet library that a hand-over reaches (libsennic holds the SQL
  // analysis sheet); call it from the suite's SetUpTestSuite.
  static void load_sheet_library(const char* name) {
    std::string error;
    ASSERT_TRUE(load_library(name, &error)) << error;
  }

  // --- seeding ------------------------------------------------------------
  // Runs a statement on the test's database, its values bound.
  static void exec(const std::string& sql, std::vector<db::Var> vars = {}) {
    ASSERT_TRUE(sqlnow.execute(sql, vars)) << sql << "\n" << sqlnow.last_error().text;
  }

  // INSERT INTO table (names) VALUES (:names), every value bound; a name's
  // trailing "#" (SERIAL#) is left out of its bind name.
  static void insert(const std::string& table, const Fields& fields) {
    std::string cols, vals;
    std::vector<db::Var> vars;
    for (const auto& [name, value] : fields) {
      std::string bind = name;
      if (!bind.empty() && bind.back() == '#') bind.pop_back();
      cols += (cols.empty() ? "" : ", ") + name;
      vals += (vals.empty() ? ":" : ", :") + bind;
      vars.push_back({bind, value});
    }
    exec("INSERT INTO " + table + " (" + cols + ") VALUES (" + vals + ")", std::move(vars));
  }

  // A row of GV$SESSION: a USER session, ACTIVE, logged on a day ago,
  // unless the fields say otherwise.
  static void session(Fields fields) {
    fields.try_emplace("TYPE", "USER");
    fields.try_emplace("STATUS", "ACTIVE");
    fields.try_emplace("LOGON_TIME", Value(kClock.add_days(-1)));
    insert("GV$SESSION", fields);
  }

  // Moves the database's clock.
  static void set_clock(DateTime t) {
    exec("UPDATE SIM$SETTING SET VALUE = :now WHERE NAME = 'now'",
         {{"now", rt::String(Value(t), "yyyy-mm-dd hh:mm:ss")}});
  }

  // --- opening ------------------------------------------------------------
  // Opens a window as the menu does (the frame's ue_new) and lets its
  // posted events run: the sheet has retrieved when this returns.
  template <class W>
  W& open_sheet(std::string_view class_name) {
    frame().ue_new(class_name);
    drv.drain();
    return window<W>(class_name);
  }

  // An open window by its class; the test fails when none is open.
  template <class W>
  static W& window(std::string_view class_name) {
    auto* w = dynamic_cast<W*>(rt::runtime().find_window(class_name));
    if (w == nullptr) throw std::runtime_error(std::string(class_name) + " is not open");
    return *w;
  }

  // The frame's query command, as the user gives it.
  static void query() {
    rt::runtime().user_action([] { frame().select(); });
  }

  // --- reading ------------------------------------------------------------
  // Each row as the user reads it: its shown cells, formatted, joined by "|".
  static std::vector<std::string> shown(const dw::DataWindow& dw) {
    std::vector<std::string> out;
    for (const auto& row : dw.rows_as_displayed()) out.push_back(joined(row, "|"));
    return out;
  }

  // The named columns of each row as the grid holds them (plain text),
  // joined by `separator`.
  static std::vector<std::string> values(const dw::DataWindow& dw, const std::vector<std::string>& columns,
                                         const std::string& separator = "|") {
    std::vector<std::string> out;
    for (long r = 1; r <= dw.rowcount(); ++r) {
      std::vector<std::string> cells;
      for (const std::string& c : columns) cells.push_back(dw.getitem(r, c).to_string());
      out.push_back(joined(cells, separator));
    }
    return out;
  }

  // The cells of each total line under the named columns, joined by "|"
  // ("?" under a column the grid does not show).
  static std::vector<std::string> totals(const dw::DataWindow& dw, const std::vector<std::string>& under) {
    const std::vector<std::string> names = dw.shown_names();
    std::vector<std::string> out;
    for (const auto& line : dw.total_lines()) {
      std::vector<std::string> cells;
      for (const std::string& u : under) {
        std::size_t at = 0;
        while (at < names.size() && names[at] != u) ++at;
        cells.push_back(at < line.size() ? line[at] : std::string("?"));
      }
      out.push_back(joined(cells, "|"));
    }
    return out;
  }

  // The first row whose columns hold the key's values, 0 when the grid
  // shows none.
  static long row_of(const dw::DataWindow& dw, const Fields& key) {
    std::string expression;
    for (const auto& [column, value] : key) {
      if (!expression.empty()) expression += " and ";
      expression += value.is_number() ? column + " = " + value.to_string()
                                      : column + " = " + dw::quote_text(value.to_string());
    }
    const long r = dw.find(expression, 1, dw.rowcount());
    return r > 0 ? r : 0;
  }

  // The row of a session by its instance and SID (columns inst_id, sid).
  static long row_of(const dw::DataWindow& dw, long inst_id, long sid) {
    return row_of(dw, {{"inst_id", inst_id}, {"sid", sid}});
  }

  // Each row's session as "instance:SID" (columns inst_id, sid).
  static std::vector<std::string> sessions(const dw::DataWindow& dw) { return values(dw, {"inst_id", "sid"}, ":"); }

  static std::vector<long> selected_rows(const dw::DataWindow& dw) {
    std::vector<long> out;
    for (long r = 1; r <= dw.rowcount(); ++r)
      if (dw.isselected(r)) out.push_back(r);
    return out;
  }

  // The classes of the windows opened since the test began, but for `sheet`.
  static std::vector<std::string> opened_besides(const std::string& sheet) {
    std::vector<std::string> out;
    for (const rt::OpenedWindow& o : rt::runtime().windows_opened())
      if (o.class_name != sheet) out.push_back(o.class_name);
    return out;
  }

  // A look property of a form, as the window's control (by its path) or,
  // for an empty path, the window itself holds it; the window is opened as
  // the menu opens it when it is not open. "?" for a property it lacks.
  struct FormLook {
    const char* window;
    const char* path;
    const char* property;
    const char* value;
  };
  std::string look_of(const FormLook& c) {
    rt::Window* w = rt::runtime().find_window(c.window);
    if (w == nullptr) {
      frame().ue_new(c.window);
      drv.drain();
      w = rt::runtime().find_window(c.window);
    }
    if (w == nullptr) return "? (" + std::string(c.window) + " did not open)";
    if (*c.path == '\0') {
      for (const auto& [name, value] : w->properties())
        if (name == c.property) return value.to_string();
      return "?";
    }
    const rt::Control* control = w->find_path(c.path);
    if (control == nullptr) return "? (no control " + std::string(c.path) + ")";
    const std::optional<Value> v = control->property(c.property);
    return v ? v->to_string() : "?";
  }
  // Holds every case of the table against the form's value.
  void expect_looks(const std::vector<FormLook>& cases) {
    for (const FormLook& c : cases)
      EXPECT_EQ(look_of(c), c.value) << c.window << " " << c.path << " " << c.property;
  }

  // A property of a DataWindow object as describe reads it ("b_text.text",
  // "sql_id.x", "sql_id_t.width"), held against the object's definition.
  struct ObjectLook {
    const char* object;
    const char* property;
    const char* value;
  };
  static void expect_object_looks(const std::vector<ObjectLook>& cases) {
    for (const ObjectLook& c : cases) {
      dw::DataWindow grid;
      ASSERT_EQ(grid.set_dataobject(c.object), 1) << c.object;
      EXPECT_EQ(grid.describe(c.property), c.value) << c.object << " " << c.property;
    }
  }

  // The message boxes shown since the test began, "title: text".
  static std::vector<std::string> message_texts() {
    std::vector<std::string> out;
    for (const rt::MessageBoxRecord& m : rt::runtime().messages()) out.push_back(m.title + ": " + m.text);
    return out;
  }

  rt::Driver drv;

 private:
  static std::string joined(const std::vector<std::string>& cells, const std::string& separator) {
    std::string line;
    for (std::size_t i = 0; i < cells.size(); ++i) line += (i ? separator : "") + cells[i];
    return line;
  }
};

}  // namespace orvex::app::testing
