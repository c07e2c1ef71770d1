#pragma once
// Seeding the resource sheets' views in an empty simulated database: metric
// samples by instance, group, name and begin time, service samples, and an
// instance's memory.

#include <string>
#include <vector>

#include "host/app/tests/sheet_test.h"

namespace orvex::tolmar::testing {

using app::testing::Fields;
using app::testing::kClock;

class ResourceTest : public app::testing::SheetTest {
 protected:
  // kClock's day at hh:mm:ss.
  static DateTime at(int hh, int mm, int ss) { return DateTime::from_civil(2026, 3, 15, hh, mm, ss); }

  static int interval_of(int group) { return group == 3 ? 15 : group == 10 ? 5 : 60; }

  // A sample of the metric history.
  static void sample(int inst, int group, const std::string& metric, DateTime begin, Value value,
                     const std::string& unit = "") {
    insert("GV$SYSMETRIC_HISTORY", {{"INST_ID", inst},
                                    {"GROUP_ID", group},
                                    {"METRIC_NAME", metric},
                                    {"METRIC_UNIT", unit},
                                    {"BEGIN_TIME", Value(begin)},
                                    {"END_TIME", Value(begin.add_seconds(interval_of(group)))},
                                    {"INTSIZE_CSEC", interval_of(group) * 100},
                                    {"VALUE", value}});
  }

  // A row of the current metrics.
  static void current(int inst, int group, const std::string& metric, DateTime begin, Value value) {
    insert("GV$SYSMETRIC", {{"INST_ID", inst},
                            {"GROUP_ID", group},
                            {"METRIC_NAME", metric},
                            {"BEGIN_TIME", Value(begin)},
                            {"END_TIME", Value(begin.add_seconds(interval_of(group)))},
                            {"VALUE", value}});
  }

  // A sample of a service: calls per second and DB time per call in
  // microseconds (its DB time per second follows from them).
  static void service(int inst, int group, const std::string& name, DateTime begin, Value calls,
                      Value per_call_us) {
    const Value per_sec =
        calls.is_null() || per_call_us.is_null() ? Value() : Value(calls.as_number() * per_call_us.as_number() / 10000);
    insert("GV$SERVICEMETRIC_HISTORY", {{"INST_ID", inst},
                                        {"GROUP_ID", group},
                                        {"SERVICE_NAME", name},
                                        {"BEGIN_TIME", Value(begin)},
                                        {"END_TIME", Value(begin.add_seconds(interval_of(group)))},
                                        {"CALLSPERSEC", calls},
                                        {"DBTIMEPERCALL", per_call_us},
                                        {"DBTIMEPERSEC", per_sec}});
  }

  // An instance's memory in megabytes: two SGA parts, the PGA allocated
  // and the host's physical memory.
  static void memory(int inst, double buffers_mb, double shared_mb, double pga_mb, double physical_mb) {
    constexpr double mb = 1048576;
    insert("GV$SGA", {{"INST_ID", inst}, {"NAME", "Database Buffers"}, {"VALUE", buffers_mb * mb}});
    insert("GV$SGA", {{"INST_ID", inst}, {"NAME", "Variable Size"}, {"VALUE", shared_mb * mb}});
    insert("GV$PGASTAT", {{"INST_ID", inst}, {"NAME", "total PGA allocated"}, {"VALUE", pga_mb * mb}});
    insert("GV$OSSTAT", {{"INST_ID", inst}, {"STAT_NAME", "PHYSICAL_MEMORY_BYTES"}, {"VALUE", physical_mb * mb}});
  }

  // A graph's categories (line breaks as blanks) with the first series'
  // values: "10 41 00=35.5".
  static std::vector<std::string> points(const dw::DataWindow& dw) {
    const dw::GraphData g = dw.graph_data();
    std::vector<std::string> out;
    for (std::size_t c = 0; c < g.categories.size(); ++c) {
      std::string cat;
      for (std::size_t i = 0; i < g.categories[c].size(); ++i) {
        const char ch = g.categories[c][i];
        if (ch == '\r' && i + 1 < g.categories[c].size() && g.categories[c][i + 1] == '\n') continue;
        cat += ch == '\r' || ch == '\n' ? ' ' : ch;
      }
      out.push_back(cat + "=" + g.values[0][c].to_string());
    }
    return out;
  }

  // A second instance for the node boxes (sim:empty holds instance 1).
  static void instance(int inst) {
    insert("GV$INSTANCE", {{"INST_ID", inst},
                           {"INSTANCE_NUMBER", inst},
                           {"INSTANCE_NAME", "TEST" + std::to_string(inst)},
                           {"STATUS", "OPEN"}});
  }
};

}  // namespace orvex::tolmar::testing
