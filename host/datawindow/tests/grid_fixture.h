#pragma once
// A small session list held in memory, for the grid's tests.

#include <string>
#include <vector>

#include "host/datawindow/datawindow.h"

namespace orvex::dw::testing {

inline ObjectDef session_object() {
  return {
      .name = "d_test_session",
      .sql = "SELECT inst_id, sid, username, module, wait_time, logon_time, wait_class, row_wait_obj "
             "FROM gv$session",
      .columns =
          {
              {.name = "inst_id", .type = Type::Number, .header = "Inst"},
              {.name = "sid", .type = Type::Number, .header = "SID", .format = "### "},
              {.name = "username", .header = "User\rName"},
              {.name = "module", .header = "Module"},
              {.name = "wait_time", .type = Type::Number, .header = "Wait Time", .format = "#,##0 "},
              {.name = "logon_time", .type = Type::DateTime, .header = "Logon Time", .format = "[shortdate] [time]"},
              {.name = "wait_class", .header = "Wait Class"},
              {.name = "row_wait_obj", .header = "Row Wait Object"},
          },
  };
}

struct SessionRow {
  double inst_id;
  double sid;
  Value username, module, wait_time;
  DateTime logon;
  const char* wait_class;
  Value row_wait_obj;
};

// Six sessions over two instances, some with nulls.
inline std::vector<SessionRow> session_rows() {
  const DateTime day = DateTime::from_civil(2026, 3, 2, 9, 0, 0);
  return {
      {1, 100, "SCOTT", "APP_MAIN", 12, day.add_seconds(60), "Application", "SCOTT.EMP"},
      {2, 50, "SYS", Value(), Value(), day, "Idle", Value()},
      {1, 7, "HR", "APP_BATCH", 3, day.add_seconds(30), "Cluster", Value()},
      {2, 200, "SCOTT", "sqlplus", 40, day.add_seconds(-30), "Application", "SCOTT.DEPT"},
      {1, 30, "alice", "APP_MAIN", 6, day.add_seconds(90), "Concurrency", Value()},
      {1, 8, "HR", "GoldenGate", 0, day.add_seconds(120), "Application", Value()},
  };
}

inline void load(DataWindow& dw, const std::vector<SessionRow>& rows) {
  for (const SessionRow& r : rows)
    dw.append_row({r.inst_id, r.sid, r.username, r.module, r.wait_time, Value::datetime(r.logon), r.wait_class,
                   r.row_wait_obj});
}

// The values of one column in the primary buffer's order, as numbers.
inline std::vector<double> numbers(const DataWindow& dw, const char* column) {
  std::vector<double> out;
  for (long r = 1; r <= dw.rowcount(); ++r) out.push_back(dw.getitem(r, column).as_number());
  return out;
}

}  // namespace orvex::dw::testing
