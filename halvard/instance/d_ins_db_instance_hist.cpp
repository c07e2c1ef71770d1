// d_ins_db_instance_hist: the start-ups of one instance of one database that
// the workload repository recorded, newest first, each with the days since
// the start-up before it and, when both fell on one day, the time between
// them. The database, instance, host, version and date show only where
// they change; the line below gives the count and the earliest start-up.

#include "halvard/instance/d_ins_db_instance_hist.sql.h"
#include "host/datawindow/object_def.h"

namespace orvex::halvard {
namespace {

using dw::Align;
using dw::Type;

const dw::Registrar d_ins_db_instance_hist{{
    .name = "d_ins_db_instance_hist",
    .sql = d_ins_db_instance_hist_sql,
    .args = {{"ad_dbid", Type::Number}, {"an_inst_id", Type::Number}},
    .columns = {{.name = "dbid", .type = Type::Number, .header = "DB Id", .align = Align::Center},
                {.name = "db_name", .header = "DB Name"},
                {.name = "inst_id", .type = Type::Number, .header = "Inst Id", .align = Align::Center},
                {.name = "inst_name", .header = "Inst Name"},
                {.name = "host_name", .header = "Host Name"},
                {.name = "version", .header = "Version", .align = Align::Center},
                {.name = "start_date", .type = Type::DateTime, .header = "Start Date", .format = "[shortdate]",
                 .align = Align::Center},
                {.name = "start_time", .type = Type::DateTime, .header = "Start Time", .format = "[time]",
                 .align = Align::Center},
                {.name = "diff_days", .type = Type::Number, .header = "경과일수", .format = "#,### ",
                 .align = Align::Right, .color = "8388608"},
                {.name = "diff_time", .header = "경과시간", .align = Align::Center, .color = "8388608"}},
    .computed = {{.name = "compute_1", .expr = "GetRow()", .header = "No", .format = "[GENERAL]",
                  .align = Align::Center}},
    .layout = {"compute_1", "dbid", "db_name", "inst_id", "inst_name", "host_name", "version", "start_date",
               "start_time", "diff_days", "diff_time"},
    .suppress = {"dbid", "db_name", "inst_id", "inst_name", "host_name", "version", "start_date"},
    .totals = {{{.under = "compute_1", .name = "compute_2", .expr = "RowCount()", .format = "[GENERAL]",
                 .align = Align::Center},
                {.under = "start_date", .name = "compute_3", .expr = "Min( start_date )", .format = "[SHORTDATE]",
                 .align = Align::Center},
                {.under = "start_time", .name = "compute_4", .expr = "Min( start_time )", .format = "[TIME]",
                 .align = Align::Center}}},
}};

}  // namespace
}  // namespace orvex::halvard
