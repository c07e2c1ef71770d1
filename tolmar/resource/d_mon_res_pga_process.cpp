// d_mon_res_pga_process: the memory of each process of one instance that
// holds PGA, in megabytes (three decimals kept, whole ones shown), with its
// session where it has one and that session's PGA and UGA statistics. Below
// the rows: the sums of the sizes, the number of processes, of background
// processes, of processes with a session and of active sessions, over the
// rows the background filter lets through.

#include "host/datawindow/object_def.h"
#include "tolmar/resource/d_mon_res_pga_process.sql.h"

namespace orvex::tolmar {
namespace {

using dw::Align;
using dw::Type;

constexpr Align R = Align::Right;

const dw::Registrar d_mon_res_pga_process{{
    .name = "d_mon_res_pga_process",
    .sql = d_mon_res_pga_process_sql,
    .args = {{"an_inst_id", Type::Number}},
    .columns = {{.name = "alloc_mem", .type = Type::Number, .header = "Alloc Mem", .format = "#,##0 ", .align = R},
                {.name = "used_mem", .type = Type::Number, .header = "Used Mem", .format = "#,##0 ", .align = R},
                {.name = "freeable_mem", .type = Type::Number, .header = "Freeable Mem", .format = "#,##0 ",
                 .align = R},
                {.name = "max_mem", .type = Type::Number, .header = "Max Mem", .format = "#,##0 ", .align = R},
                {.name = "pid", .type = Type::Number, .header = "PID", .align = R},
                {.name = "spid", .header = "SPID"},
                {.name = "program", .header = "Program"},
                {.name = "username", .header = "User Name"},
                {.name = "background", .header = "B/G", .checkbox = dw::CheckBox{"1", "0"}},
                {.name = "sid", .type = Type::Number, .header = "SID", .align = R},
                {.name = "serial", .type = Type::Number, .header = "Serial", .align = R},
                {.name = "status", .header = "Status"},
                {.name = "schemaname", .header = "Schema Name"},
                {.name = "type", .header = "Type"},
                {.name = "sql_id", .header = "SQL ID"},
                {.name = "sql_cn", .type = Type::Number, .header = "SQL C/N", .align = R},
                {.name = "module", .header = "Module"},
                {.name = "action", .header = "Action"},
                {.name = "logon_time", .type = Type::DateTime, .header = "Logon Time", .format = "[shortdate] [time]"},
                {.name = "event", .header = "Event"},
                {.name = "state", .header = "State"},
                {.name = "sess_pga_mem", .type = Type::Number, .header = "Sess PGA", .format = "#,##0 ", .align = R},
                {.name = "sess_uga_mem", .type = Type::Number, .header = "Sess UGA", .format = "#,##0 ", .align = R}},
    .layout = {"alloc_mem", "used_mem", "freeable_mem", "max_mem", "pid", "spid", "program", "username",
               "background", "sess_pga_mem", "sess_uga_mem", "sid", "serial", "status", "schemaname", "type",
               "sql_id", "sql_cn", "module", "action", "logon_time", "event", "state"},
    .totals = {{{.under = "alloc_mem", .expr = "sum( alloc_mem )", .format = "#,### ", .align = R},
                {.under = "used_mem", .expr = "sum(  used_mem  )", .format = "#,### ", .align = R},
                {.under = "freeable_mem", .expr = "sum( freeable_mem  )", .format = "#,### ", .align = R},
                {.under = "max_mem", .expr = "sum(  max_mem  )", .format = "#,### ", .align = R},
                {.under = "pid", .expr = "RowCount()", .format = "#,###", .align = R},
                {.under = "background", .expr = "sum( if( background = '1', 1, 0) )", .format = "#,###", .align = R},
                {.under = "sess_pga_mem", .expr = "sum( sess_pga_mem  )", .format = "#,### ", .align = R},
                {.under = "sess_uga_mem", .expr = "sum( sess_uga_mem  )", .format = "#,### ", .align = R},
                {.under = "sid", .expr = "sum(if(IsNull( sid), 0, 1))", .format = "#,###", .align = R},
                {.under = "status", .expr = "sum( if(  status  = 'ACTIVE', 1, 0) )", .format = "#,###",
                 .align = R}}},
}};

}  // namespace
}  // namespace orvex::tolmar
