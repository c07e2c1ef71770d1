// d_ins_mawr_analysis_list: the repository's stored snapshots of a period
// (days between as_fr_dt and as_to_dt, hours of each day between as_fr_hr
// and as_to_hr), every measure as stored. Day, weekday and hour are shown
// once per run; the footer holds the totals over all rows and, below the
// interval lengths, their average.
//
// The statement is d_ins_mawr_analysis_list.sql beside this file.

#include "halvard/repository/d_ins_mawr_analysis_list.sql.h"
#include "host/datawindow/object_def.h"

namespace orvex::halvard {
namespace {

using dw::Align;
using dw::Type;

// Builds a right-aligned number column for the counters, percentages and per-second rates below;
// members not named here keep their defaults. The caller picks the format by the precision it
// wants: with "#,##0.0 " a value of 7.25 keeps one decimal, while "#,### " has no forced digit, so
// a zero leaves the cell blank instead of printing 0.
dw::Column measure(const char* name, const char* header, const char* format) {
  return {.name = name, .type = Type::Number, .header = header, .format = format, .align = Align::Right};
}

// Gives both ends of a snapshot interval the same type and format, so that From Time and To Time
// read alike.
dw::Column stamp(const char* name, const char* header) {
  return {.name = name, .type = Type::DateTime, .header = header, .format = "[shortdate] [time]",
          .align = Align::Center};
}

// Makes one footer cell. `under` must be the name of a column in the layout, since it sets where
// the cell stands, and `expr` is evaluated over the rows. The "#,##0 " format has a forced digit,
// so a total of zero prints 0, unlike a zero in the detail rows.
dw::TotalCell total(const char* under, const char* name, const char* expr) {
  return {.under = under, .name = name, .expr = expr, .format = "#,##0 ", .align = Align::Right};
}

// The order on screen comes from `layout`, not from `columns`: the two time stamps are declared
// second and third but shown after the hour. A new column therefore needs an entry in both.
// `totals` holds one inner list per footer line: seven sums, then the lone average. For intervals
// of 3600 and 1800 the Elap Time cells give 5,400 and below it 2,700. The percentages and
// per-second rates get no total, because adding up rates of separate intervals yields no
// meaningful figure.
const dw::Registrar d_ins_mawr_analysis_list{{
    .name = "d_ins_mawr_analysis_list",
    .sql = d_ins_mawr_analysis_list_sql,
    .args = {{"as_fr_dt"}, {"as_to_dt"}, {"as_fr_hr"}, {"as_to_hr"}},
    .columns = {{.name = "snap_id", .type = Type::Number, .header = "Snap Id", .format = "#,### ",
                 .align = Align::Right},
                stamp("fr_time", "From Time"),
                stamp("to_time", "To Time"),
                {.name = "snap_date", .header = "Date", .format = "[general]", .align = Align::Center},
                {.name = "snap_hour", .header = "Hour", .format = "[general]", .align = Align::Center},
                {.name = "snap_day", .header = "Day", .format = "[general]", .align = Align::Center},
                measure("elap_time", "Elap Time\rTotal", "#,### "),
                measure("db_time", "DB Time\rTotal", "#,### "),
                measure("cpu_time", "CPU Time\rTotal", "#,### "),
                measure("wait_time", "Wait Time\rTotal", "#,### "),
                measure("execute_count", "Execute Count\rTotal", "#,### "),
                measure("logical_reads", "Logical Reads\rTotal", "#,### "),
                measure("transactions", "Transactions\rTotal", "#,### "),
                measure("cpu_usage", "CPU\rUsage(%)", "#,##0.0 "),
                measure("memory_usage", "Memory\rUsage(%)", "#,##0.0 "),
                measure("db_time_ps", "DB Time\rper Sec", "#,##0.00 "),
                measure("cpu_time_ps", "CPU Time\rper Sec", "#,##0.00 "),
                measure("execute_count_ps", "Execute Count\rper Sec", "#,##0 "),
                measure("logical_reads_ps", "Logical Reads\rper Sec", "#,##0 "),
                measure("transactions_ps", "Transactions\rper Sec", "#,##0.00 ")},
    .layout = {"snap_id", "snap_date", "snap_day", "snap_hour", "fr_time", "to_time", "elap_time", "db_time",
               "cpu_time", "wait_time", "execute_count", "logical_reads", "transactions", "cpu_usage",
               "memory_usage", "db_time_ps", "cpu_time_ps", "execute_count_ps", "logical_reads_ps",
               "transactions_ps"},
    .suppress = {"snap_date", "snap_day", "snap_hour"},
    .totals = {{total("elap_time", "compute_1", "sum( elap_time )"),
                total("db_time", "compute_2", "sum(  db_time  )"),
                total("cpu_time", "compute_3", "sum(  cpu_time  )"),
                total("wait_time", "compute_4", "sum(  wait_time  )"),
                total("execute_count", "compute_5", "sum( execute_count  )"),
                total("logical_reads", "compute_6", "sum( logical_reads  )"),
                total("transactions", "compute_7", "sum(  transactions )")},
               {total("elap_time", "compute_8", "avg(  elap_time )")}},
}};

}  // namespace
}  // namespace orvex::halvard
