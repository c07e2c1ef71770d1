/*
 * Seeds the tables that the summary pages query and gives tests short ways to open the sheet, set
 * its period and read back arguments and rows. A snapshot row and its counter rows are tied
 * together by snapshot id, database id and instance number, so a test passes the same three to
 * each helper. Time model, system statistic and event helpers store running totals, while the SQL
 * and segment helpers store increments. Seeded rows stay until deleted, so a test that loops over
 * several repositories clears the tables between cases.
 */
#pragma once
// Seeding for the summary report's tests: instances, the repository's
// snapshots and their counters, and the sheet opened as the menu opens it.

#include <string>
#include <vector>

#include "halvard/summary/w_ins_db_summary_report.h"
#include "host/app/tests/sheet_test.h"
#include "host/runtime/functions.h"

namespace orvex::halvard::testing {

class SummaryTest : public app::testing::SheetTest {
 protected:
  // The database id used by default; tests pass another one to put two databases into one
  // repository.
  static constexpr double kDbid = 1000;

  // The base set-up has to run first, because the update changes an existing row for instance 1
  // and inserts none.
  void SetUp() override {
    SheetTest::SetUp();
    exec("UPDATE \"GV$INSTANCE\" SET STARTUP_TIME = :t, VERSION = '19.0.0.0.0', HOST_NAME = 'db1' WHERE INST_ID = 1",
         {{"t", Value(DateTime::from_civil(2026, 3, 1))}});
  }

  // A running instance besides instance 1.
  static void instance(int id, DateTime startup = DateTime::from_civil(2026, 3, 1)) {
    // The id serves as both INST_ID and INSTANCE_NUMBER, so live and repository rows refer to the
    // same instance; id 2 is named db2.
    insert("GV$INSTANCE", {{"INST_ID", id}, {"INSTANCE_NUMBER", id}, {"INSTANCE_NAME", "db" + std::to_string(id)},
                           {"HOST_NAME", "db" + std::to_string(id)}, {"VERSION", "19.0.0.0.0"},
                           {"STARTUP_TIME", Value(startup)}, {"STATUS", "OPEN"}});
  }

  static void snapshot(double snap_id, int inst, DateTime begin, DateTime end, double dbid = kDbid) {
    insert("DBA_HIST_SNAPSHOT", {{"SNAP_ID", snap_id}, {"DBID", dbid}, {"INSTANCE_NUMBER", inst},
                                 {"BEGIN_INTERVAL_TIME", Value(begin)}, {"END_INTERVAL_TIME", Value(end)}});
  }

  // `count` snapshots of `minutes` each from `first`, ids from `first_id`.
  static void snapshots(int inst, DateTime first, int count, double first_id = 1, double minutes = 60,
                        double dbid = kDbid) {
    // Each snapshot begins where the previous one ends. With first_id 101, 32 hourly snapshots get
    // the ids 101 to 132, and 102 begins one hour after first.
    for (int i = 0; i < count; ++i) {
      const DateTime b = first.add_seconds(i * minutes * 60);
      snapshot(first_id + i, inst, b, b.add_seconds(minutes * 60), dbid);
    }
  }

  // The value is the running total in microseconds at the snapshot, not the increment. Readings of
  // 100, 200, 50 and 150 seconds, counted from the second snapshot, give 100 + 50 + 100 = 250,
  // since a drop counts as a restart.
  static void time_model(double snap, int inst, const char* name, double value, double dbid = kDbid) {
    insert("DBA_HIST_SYS_TIME_MODEL", {{"SNAP_ID", snap}, {"DBID", dbid}, {"INSTANCE_NUMBER", inst},
                                       {"STAT_NAME", name}, {"VALUE", value}});
  }
  // Also a running total, in the statistic's own unit.
  static void sysstat(double snap, int inst, const char* name, double value, double dbid = kDbid) {
    insert("DBA_HIST_SYSSTAT", {{"SNAP_ID", snap}, {"DBID", dbid}, {"INSTANCE_NUMBER", inst}, {"STAT_NAME", name},
                                {"VALUE", value}});
  }
  // micros is the running total of time waited. The wait class matters: events of class Idle are
  // kept out of the top five.
  static void event(double snap, int inst, const char* name, double micros, const char* wait_class = "User I/O",
                    double dbid = kDbid) {
    insert("DBA_HIST_SYSTEM_EVENT", {{"SNAP_ID", snap}, {"DBID", dbid}, {"INSTANCE_NUMBER", inst},
                                     {"EVENT_NAME", name}, {"WAIT_CLASS", wait_class},
                                     {"TIME_WAITED_MICRO", micros}});
  }
  // These are increments of one snapshot, and elapsed_us is the sum over its executions, not an
  // average. The other figures follow from execs: 2 executions give 6 rows, 20 buffer gets and 2
  // disk reads.
  static void sqlstat(double snap, int inst, const char* sql_id, double execs, double elapsed_us,
                      double cpu_us = 0, double dbid = kDbid) {
    insert("DBA_HIST_SQLSTAT", {{"SNAP_ID", snap}, {"DBID", dbid}, {"INSTANCE_NUMBER", inst}, {"SQL_ID", sql_id},
                                {"EXECUTIONS_DELTA", execs}, {"ELAPSED_TIME_DELTA", elapsed_us},
                                {"CPU_TIME_DELTA", cpu_us}, {"ROWS_PROCESSED_DELTA", execs * 3},
                                {"BUFFER_GETS_DELTA", execs * 10}, {"DISK_READS_DELTA", execs},
                                {"IOWAIT_DELTA", 0}, {"PARSING_SCHEMA_NAME", "APP"}, {"MODULE", "web"}});
  }
  // A segment of the repository's object list and its statistics in one snapshot.
  static void seg_object(double obj, const char* owner, const char* name, const char* type,
                         const char* subobject = nullptr, double dbid = kDbid) {
    // The tablespace number 4 and the equal object and data object numbers match what seg_stat
    // writes, so both rows describe the same segment.
    app::testing::Fields f = {{"DBID", dbid}, {"TS#", 4}, {"OBJ#", obj}, {"DATAOBJ#", obj}, {"OWNER", owner},
                              {"OBJECT_NAME", name}, {"OBJECT_TYPE", type}};
    if (subobject) f["SUBOBJECT_NAME"] = subobject;
    insert("DBA_HIST_SEG_STAT_OBJ", f);
  }
  // Takes increments, so a test passes the reads of this snapshot alone. The object itself is
  // described by seg_object.
  static void seg_stat(double snap, int inst, double obj, double logical, double physical = 0, double changes = 0,
                       double locks = 0, double dbid = kDbid) {
    insert("DBA_HIST_SEG_STAT", {{"SNAP_ID", snap}, {"DBID", dbid}, {"INSTANCE_NUMBER", inst}, {"TS#", 4},
                                 {"OBJ#", obj}, {"DATAOBJ#", obj}, {"LOGICAL_READS_DELTA", logical},
                                 {"PHYSICAL_READS_DELTA", physical}, {"DB_BLOCK_CHANGES_DELTA", changes},
                                 {"ROW_LOCK_WAITS_DELTA", locks}});
  }

  w_ins_db_summary_report& open() { return open_sheet<w_ins_db_summary_report>("w_ins_db_summary_report"); }

  // The period controls as the user sets them: the days and the daily window.
  static void period(w_ins_db_summary_report& w, DateTime fr, DateTime to, const char* fr_tm, const char* to_tm) {
    w.dp_fr_dt.set_value(fr);
    w.dp_to_dt.set_value(to);
    w.em_fr_tm.set_text(fr_tm);
    w.em_to_tm.set_text(to_tm);
  }

  // The arguments a grid was last retrieved with, as text, joined by "|".
  static std::string args_of(const dw::DataWindowControl& g) {
    std::string out;
    // A null argument is written as the word null, so 1, null and 20 give 1|null|20.
    for (const dw::ArgValue& a : g.retrieval_args()) {
      if (!out.empty()) out += "|";
      out += a.value.is_null() ? "null" : a.value.to_string();
    }
    return out;
  }

  static std::vector<std::string> rows(const dw::DataWindow& g, const std::vector<std::string>& cols) {
    return values(g, cols, "|");
  }
};

}  // namespace orvex::halvard::testing
