#pragma once
// Seeding of the dictionary, the shared pool and the workload repository
// that the access-pattern, full-scan and literal SQL tests share.

#include <string>

#include "host/app/tests/sheet_test.h"

namespace orvex::sennic::testing {

using app::testing::Fields;
using app::testing::kClock;

class AccessTest : public app::testing::SheetTest {
 protected:
  static void SetUpTestSuite() { load_sheet_library("sennic"); }

  static void table(const std::string& owner, const std::string& name, double rows = 1000, double blocks = 100) {
    insert("DBA_TABLES", {{"OWNER", owner}, {"TABLE_NAME", name}, {"NUM_ROWS", rows}, {"BLOCKS", blocks}});
  }
  static void index(const std::string& owner, const std::string& name, const std::string& table_owner,
                    const std::string& table_name, const std::string& uniqueness = "NONUNIQUE",
                    Fields more = {}) {
    more.try_emplace("INDEX_TYPE", "NORMAL");
    more.try_emplace("PARTITIONED", "NO");
    more["OWNER"] = owner;
    more["INDEX_NAME"] = name;
    more["TABLE_OWNER"] = table_owner;
    more["TABLE_NAME"] = table_name;
    more["UNIQUENESS"] = uniqueness;
    insert("DBA_INDEXES", more);
  }
  // A cached plan line of a cursor (instance 1, child 0 unless given).
  static void plan(const std::string& sql_id, double phv, const std::string& operation, const std::string& options,
                   const std::string& owner, const std::string& object, Fields more = {}) {
    more.try_emplace("INST_ID", 1);
    more.try_emplace("CHILD_NUMBER", 0);
    more.try_emplace("ID", 1);
    more["SQL_ID"] = sql_id;
    more["PLAN_HASH_VALUE"] = phv;
    more["OPERATION"] = operation;
    more["OPTIONS"] = options;
    more["OBJECT_OWNER"] = owner;
    more["OBJECT_NAME"] = object;
    insert("GV$SQL_PLAN", more);
  }
  static void hist_plan(const std::string& sql_id, double phv, const std::string& operation,
                        const std::string& options, const std::string& owner, const std::string& object) {
    insert("DBA_HIST_SQL_PLAN", {{"DBID", 1},
                                 {"SQL_ID", sql_id},
                                 {"PLAN_HASH_VALUE", phv},
                                 {"ID", 1},
                                 {"OPERATION", operation},
                                 {"OPTIONS", options},
                                 {"OBJECT_OWNER", owner},
                                 {"OBJECT_NAME", object}});
  }
  // A child cursor, last active an hour before the clock.
  static void cursor(const std::string& sql_id, double phv, const std::string& text, Fields more = {}) {
    more.try_emplace("INST_ID", 1);
    more.try_emplace("CHILD_NUMBER", 0);
    more.try_emplace("EXECUTIONS", 10);
    more.try_emplace("ELAPSED_TIME", 2000000);
    more.try_emplace("BUFFER_GETS", 500);
    more.try_emplace("DISK_READS", 50);
    more.try_emplace("ROWS_PROCESSED", 100);
    more.try_emplace("PARSING_SCHEMA_NAME", "APP");
    more.try_emplace("MODULE", "app.exe");
    more.try_emplace("FIRST_LOAD_TIME", "2026-03-14/08:00:00");
    more.try_emplace("LAST_ACTIVE_TIME", Value(kClock.add_days(-1.0 / 24)));
    more["SQL_ID"] = sql_id;
    more["PLAN_HASH_VALUE"] = phv;
    more["SQL_TEXT"] = text;
    insert("GV$SQL", more);
  }
  // A repository snapshot of an hour on instance 1 beginning at `begin`.
  static void snapshot(double snap_id, DateTime begin) {
    insert("DBA_HIST_SNAPSHOT", {{"SNAP_ID", snap_id},
                                 {"DBID", 1},
                                 {"INSTANCE_NUMBER", 1},
                                 {"BEGIN_INTERVAL_TIME", Value(begin)},
                                 {"END_INTERVAL_TIME", Value(begin.add_days(1.0 / 24))}});
  }
  static void hist_stat(double snap_id, const std::string& sql_id, double phv, double executions) {
    insert("DBA_HIST_SQLSTAT", {{"SNAP_ID", snap_id},
                                {"DBID", 1},
                                {"INSTANCE_NUMBER", 1},
                                {"SQL_ID", sql_id},
                                {"PLAN_HASH_VALUE", phv},
                                {"EXECUTIONS_DELTA", executions},
                                {"ELAPSED_TIME_DELTA", executions * 1000000},
                                {"BUFFER_GETS_DELTA", executions * 10},
                                {"DISK_READS_DELTA", executions},
                                {"ROWS_PROCESSED_DELTA", executions * 2},
                                {"PARSING_SCHEMA_NAME", "APP"}});
  }
  static void hist_text(const std::string& sql_id, const std::string& text) {
    insert("DBA_HIST_SQLTEXT", {{"DBID", 1}, {"SQL_ID", sql_id}, {"SQL_TEXT", text}, {"COMMAND_TYPE", 3}});
  }
};

}  // namespace orvex::sennic::testing
