// d_ins_optstat_oper_list: the statistics operations without a single
// target (the automatic job's runs, purges, preference changes), newest
// first, with their minutes; a running one has no end. The line below: the
// earliest start, the latest end, the longest run and the count.

#include "halvard/instance/d_ins_optstat_oper_list.sql.h"
#include "host/datawindow/object_def.h"

namespace orvex::halvard {
namespace {

using dw::Align;
using dw::Type;

const dw::Registrar d_ins_optstat_oper_list{{
    .name = "d_ins_optstat_oper_list",
    .sql = d_ins_optstat_oper_list_sql,
    .columns = {{.name = "start_time", .type = Type::DateTime, .header = "Start Time",
                 .format = "[shortdate] [time]", .align = Align::Center},
                {.name = "end_time", .type = Type::DateTime, .header = "End Time", .format = "[shortdate] [time]",
                 .align = Align::Center},
                {.name = "elap_min", .type = Type::Number, .header = "소요시간(분)", .format = "#,##0.0 ",
                 .align = Align::Right},
                {.name = "operation", .header = "Operation"}},
    .totals = {{{.under = "start_time", .expr = "min( start_time )", .format = "[SHORTDATE] [TIME]",
                 .align = Align::Center},
                {.under = "end_time", .expr = "Max( end_time )", .format = "[SHORTDATE] [TIME]", .align = Align::Center},
                {.under = "elap_min", .expr = "Max( elap_min )", .format = "#,##0.0 ", .align = Align::Right},
                {.under = "operation", .expr = "RowCount()", .format = "#,### "}}},
}};

}  // namespace
}  // namespace orvex::halvard
