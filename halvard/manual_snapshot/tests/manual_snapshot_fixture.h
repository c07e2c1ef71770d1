#pragma once
// The manual snapshot sheet on an empty simulated database, with helpers
// that seed the views its snapshots read and press "Create Snapshot".

#include <string>
#include <vector>

#include "halvard/manual_snapshot/w_ins_manual_awr.h"
#include "host/app/tests/sheet_test.h"

namespace orvex::halvard::testing {

using app::testing::kClock;

class ManualSnapshot : public app::testing::SheetTest {
 protected:
  w_ins_manual_awr& open() { return open_sheet<w_ins_manual_awr>("w_ins_manual_awr"); }
  void press() { drv.click("cb_snap"); }
  void later(double seconds) {
    now_ = now_.add_seconds(seconds);
    set_clock(now_);
  }
  void time_model(int inst, const char* name, double micros) {
    insert("GV$SYS_TIME_MODEL", {{"INST_ID", inst}, {"STAT_ID", 1}, {"STAT_NAME", name}, {"VALUE", micros}});
  }
  void statname(int inst, int number, const char* name) {
    insert("GV$STATNAME", {{"INST_ID", inst}, {"STATISTIC#", number}, {"NAME", name}, {"CLASS", 1}});
  }
  void sysstat(int inst, int number, double value) {
    insert("GV$SYSSTAT", {{"INST_ID", inst}, {"STATISTIC#", number}, {"VALUE", value}});
  }
  void event(int inst, int id, const char* name, const char* wait_class) {
    insert("GV$EVENT_NAME", {{"INST_ID", inst}, {"EVENT#", id}, {"EVENT_ID", id}, {"NAME", name},
                             {"WAIT_CLASS", wait_class}});
  }
  void waited(int inst, int id, const char* name, double micros) {
    insert("GV$SYSTEM_EVENT", {{"INST_ID", inst}, {"EVENT", name}, {"EVENT_ID", id}, {"TOTAL_WAITS", 1},
                               {"TIME_WAITED_MICRO", micros}});
  }
  void object(int id, const char* owner, const char* name, const char* type) {
    insert("DBA_OBJECTS", {{"OBJECT_ID", id}, {"OWNER", owner}, {"OBJECT_NAME", name}, {"OBJECT_TYPE", type}});
  }
  void segstat(int inst, int obj, const char* stat, double value) {
    insert("GV$SEGSTAT", {{"INST_ID", inst}, {"OBJ#", obj}, {"STATISTIC_NAME", stat}, {"VALUE", value}});
  }
  void cursor(int inst, const char* sql_id, double execs, double elapsed_us, double program_id = 0) {
    insert("GV$SQLAREA", {{"INST_ID", inst}, {"SQL_ID", sql_id}, {"SQL_TEXT", std::string("select ") + sql_id},
                          {"EXECUTIONS", execs}, {"BUFFER_GETS", execs * 10}, {"ELAPSED_TIME", elapsed_us},
                          {"FIRST_LOAD_TIME", "2026-03-15/09:00:00"}, {"PROGRAM_ID", program_id}});
  }
  static std::vector<std::string> rows(const dw::DataWindow& g, const std::vector<std::string>& cols) {
    return values(g, cols, "|");
  }
  DateTime now_ = kClock;
};

}  // namespace orvex::halvard::testing
