#pragma once
// Monitored executions for the SQL monitor sheet's tests, in an empty
// simulated database: entries of GV$SQL_MONITOR, their plan lines, and the
// texts the sheet reads.

#include <string>

#include "host/app/tests/sheet_test.h"
#include "sennic/sql_monitor/w_sql_monitor.h"

namespace orvex::sennic::testing {

using app::testing::Fields;
using app::testing::kClock;

class SqlMonitor : public app::testing::SheetTest {
 protected:
  static void SetUpTestSuite() { load_sheet_library("sennic"); }

  // A monitored execution: SCOTT's query on instance 1, done, started an
  // hour ago, unless the fields say otherwise. Times in seconds become the
  // view's microseconds. `key` is the entry's KEY.
  static void entry(double key, Fields f = {}) {
    f.try_emplace("INST_ID", 1);
    f.try_emplace("STATUS", "DONE (ALL ROWS)");
    f.try_emplace("USERNAME", "SCOTT");
    f.try_emplace("MODULE", "SQL*Plus");
    f.try_emplace("SERVICE_NAME", "PRODDB_APP");
    f.try_emplace("PROCESS_NAME", "ora");
    f.try_emplace("SID", 100);
    f.try_emplace("SESSION_SERIAL#", 7);
    f.try_emplace("SQL_ID", "a1");
    f.try_emplace("SQL_TEXT", "SELECT 1 FROM DUAL");
    f.try_emplace("SQL_EXEC_START", Value(kClock.add_seconds(-3600)));
    f.try_emplace("SQL_EXEC_ID", 16777216 + key);
    f.try_emplace("SQL_PLAN_HASH_VALUE", 42);
    f.try_emplace("ELAPSED_TIME", 12.5);
    f.try_emplace("CPU_TIME", 2.25);
    f.try_emplace("BUFFER_GETS", 1234567);
    f.try_emplace("LAST_REFRESH_TIME", Value(f["SQL_EXEC_START"].as_datetime().add_seconds(13)));
    f.try_emplace("FIRST_REFRESH_TIME", f["SQL_EXEC_START"]);
    for (const char* t : {"ELAPSED_TIME", "CPU_TIME", "USER_IO_WAIT_TIME", "APPLICATION_WAIT_TIME",
                          "CONCURRENCY_WAIT_TIME", "CLUSTER_WAIT_TIME"}) {
      auto it = f.find(t);
      if (it != f.end() && it->second.is_number()) it->second = Value(it->second.as_number() * 1e6);
    }
    f.emplace("KEY", key);
    insert("GV$SQL_MONITOR", f);
  }

  // A plan line of an entry.
  static void plan_line(double key, int id, const std::string& operation, const Value& options, Fields f = {}) {
    f.try_emplace("INST_ID", 1);
    f.try_emplace("SQL_ID", "a1");
    f.try_emplace("PLAN_DEPTH", id);
    f.emplace("KEY", key);
    f.emplace("PLAN_LINE_ID", id);
    f.emplace("PLAN_OPERATION", operation);
    f.emplace("PLAN_OPTIONS", options);
    insert("GV$SQL_PLAN_MONITOR", f);
  }

  // The workload repository's text of a SQL ID, under the database's DBID.
  static void repository_text(const std::string& sql_id, const std::string& text) {
    exec("INSERT INTO DBA_HIST_SQLTEXT (DBID, SQL_ID, SQL_TEXT) SELECT DBID, :sql_id, :text FROM V$DATABASE",
         {{"sql_id", Value(sql_id)}, {"text", Value(text)}});
  }

  w_sql_monitor& open() { return open_sheet<w_sql_monitor>("w_sql_monitor"); }

  // The list's executions as "KEY" texts, in the order shown.
  static std::vector<std::string> keys(const w_sql_monitor& w) { return values(w.dw_base, {"monitor_key"}); }

  static std::uint64_t statements() { return app::sqlnow.statements(); }
};

}  // namespace orvex::sennic::testing
