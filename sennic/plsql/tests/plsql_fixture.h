/*
 * Seeds the database behind the sheet with the rows the PL/SQL program tests read, and drives the
 * sheet through a program choice. A test inserts programs, cursors or blocks and, for history,
 * snapshots with their statistics; it then opens the sheet and calls choose(), which runs the
 * retrieval. A statistics row belongs to a snapshot when both are given the same snapshot,
 * instance and database numbers.
 */
#pragma once
// The PL/SQL program sheet's seeded rows: programs in DBA_OBJECTS,
// cursors in GV$SQLAREA (one per instance and SQL ID), blocks that call a
// name, and the repository's snapshots and statistics.

#include <string>

#include "host/app/tests/sheet_test.h"
#include "sennic/plsql/w_sql_plsql_program.h"

namespace orvex::sennic::testing {

using app::testing::Fields;

// On this clock the sheet opens on 2024-03-08 00:00 to 2024-03-15 23:59, so a row stamped kDay
// lies inside the default period.
inline const DateTime kDay = DateTime::from_civil(2024, 3, 15, 9, 0, 0);

class PlsqlTest : public app::testing::SheetTest {
 protected:
  static void SetUpTestSuite() { load_sheet_library("sennic"); }

  void SetUp() override {
    SheetTest::SetUp();
    set_clock(kDay);
    // A command type left out here, such as 99, is listed with a blank type name.
    insert("AUDIT_ACTIONS", {{"ACTION", 2}, {"NAME", "INSERT"}});
    insert("AUDIT_ACTIONS", {{"ACTION", 3}, {"NAME", "SELECT"}});
    insert("AUDIT_ACTIONS", {{"ACTION", 6}, {"NAME", "UPDATE"}});
    insert("AUDIT_ACTIONS", {{"ACTION", 47}, {"NAME", "PL/SQL EXECUTE"}});
  }

  static void program(int id, const std::string& name, const std::string& type, const std::string& owner = "APP") {
    insert("DBA_OBJECTS", {{"OWNER", owner},
                           {"OBJECT_NAME", name},
                           {"OBJECT_TYPE", type},
                           {"OBJECT_ID", id},
                           {"CREATED", Value(DateTime::from_civil(2023, 1, 2, 3, 4, 5))},
                           {"LAST_DDL_TIME", Value(DateTime::from_civil(2024, 2, 1, 8, 0, 0))},
                           {"STATUS", "VALID"}});
  }

  // A cursor of a SQL ID on an instance, last active at `active`.
  static void cursor(int inst, const std::string& sql_id, int program_id, int line, DateTime active,
                     Fields more = {}) {
    // try_emplace keeps what the caller put in `more` and fills in the rest. The defaults spread 5
    // seconds over 10 executions: 0.5 seconds, 100 gets, 10 reads and 2 rows each.
    more.try_emplace("SQL_TEXT", "SELECT " + sql_id + " FROM DUAL");
    more.try_emplace("COMMAND_TYPE", 3);
    more.try_emplace("EXECUTIONS", 10);
    more.try_emplace("ELAPSED_TIME", 5e6);
    more.try_emplace("BUFFER_GETS", 1000);
    more.try_emplace("DISK_READS", 100);
    more.try_emplace("ROWS_PROCESSED", 20);
    more.try_emplace("PLAN_HASH_VALUE", 7);
    more.try_emplace("PARSING_SCHEMA_NAME", "APP");
    more.try_emplace("MODULE", "svc");
    more.try_emplace("FIRST_LOAD_TIME", "2024-03-01/08:00:00");
    // These are assigned rather than defaulted, so the parameters win over the same names in
    // `more`.
    more["INST_ID"] = inst;
    more["SQL_ID"] = sql_id;
    more["PROGRAM_ID"] = program_id;
    more["PROGRAM_LINE#"] = line;
    more["LAST_ACTIVE_TIME"] = Value(active);
    insert("GV$SQLAREA", more);
  }

  // An anonymous block on instance 1 with the given text.
  static void block(const std::string& sql_id, const std::string& text, int command_type = 47) {
    // Program ID 0 keeps the block out of the cursor lists of the tests' programs, whose IDs start
    // at 1.
    cursor(1, sql_id, 0, 0, kDay, {{"SQL_TEXT", text}, {"COMMAND_TYPE", command_type}});
  }

  // An hourly snapshot of an instance.
  static void snapshot(int snap_id, DateTime begin, int inst = 1, double dbid = 1) {
    insert("DBA_HIST_SNAPSHOT", {{"SNAP_ID", snap_id},
                                 {"DBID", dbid},
                                 {"INSTANCE_NUMBER", inst},
                                 {"BEGIN_INTERVAL_TIME", Value(begin)},
                                 {"END_INTERVAL_TIME", Value(begin.add_seconds(3600))}});
  }

  static void sqlstat(int snap_id, const std::string& sql_id, double execs, int inst = 1, double dbid = 1) {
    // An execution costs 2 seconds, 50 gets, 5 reads and 3 rows here, unlike the cursor defaults,
    // so a figure shows which source it came from. The plan hash follows the snapshot: 2 and 3
    // give 72 and 73, two distinct plans.
    insert("DBA_HIST_SQLSTAT", {{"SNAP_ID", snap_id},
                                {"DBID", dbid},
                                {"INSTANCE_NUMBER", inst},
                                {"SQL_ID", sql_id},
                                {"PLAN_HASH_VALUE", 70 + snap_id},
                                {"PARSING_SCHEMA_NAME", "HIST"},
                                {"MODULE", "batch"},
                                {"EXECUTIONS_DELTA", execs},
                                {"ELAPSED_TIME_DELTA", execs * 2e6},
                                {"BUFFER_GETS_DELTA", execs * 50},
                                {"DISK_READS_DELTA", execs * 5},
                                {"ROWS_PROCESSED_DELTA", execs * 3}});
  }

  w_sql_plsql_program& open() { return open_sheet<w_sql_plsql_program>("w_sql_plsql_program"); }

  // Chooses the program as the pick list does.
  static void choose(w_sql_plsql_program& w, const std::string& name, int id) {
    // The fields are set directly, so no name lookup runs, the edit stays as it was, and even a
    // program without a DBA_OBJECTS row can be chosen.
    w.is_program_name = name;
    w.id_program_id = Value(id);
    w.ue_select();
  }
};

}  // namespace orvex::sennic::testing
