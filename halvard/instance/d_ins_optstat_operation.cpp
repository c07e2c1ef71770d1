// d_ins_optstat_operation: the statistics operations started in a period
// (both ends included), holding a text and not holding another, whatever
// their case, newest first, each numbered, with its seconds; a running one
// has no end. The count stands below.

#include "halvard/instance/d_ins_optstat_operation.sql.h"
#include "host/datawindow/object_def.h"

namespace orvex::halvard {
namespace {

using dw::Align;
using dw::Type;

const dw::Registrar d_ins_optstat_operation{{
    .name = "d_ins_optstat_operation",
    .sql = d_ins_optstat_operation_sql,
    .args = {{"adt_fr_tm", Type::DateTime},
             {"adt_to_tm", Type::DateTime},
             {"as_inc_oper", Type::Text},
             {"as_exc_oper", Type::Text}},
    .columns = {{.name = "operation", .header = "Operation"},
                {.name = "target", .header = "Target"},
                {.name = "start_time", .type = Type::DateTime, .header = "Start Time",
                 .format = "[shortdate] [time]", .align = Align::Center},
                {.name = "end_time", .type = Type::DateTime, .header = "End Time", .format = "[shortdate] [time]",
                 .align = Align::Center},
                {.name = "elap_sec", .type = Type::Number, .header = "소요시간(Sec)", .format = "#,##0 ",
                 .align = Align::Right}},
    .computed = {{.name = "compute_1", .expr = "GetRow()", .header = "No", .align = Align::Center}},
    .layout = {"compute_1", "operation", "target", "start_time", "end_time", "elap_sec"},
    .totals = {{{.under = "compute_1", .name = "compute_2", .expr = "RowCount()", .align = Align::Center,
                 .color = "8388608"}}},
}};

}  // namespace
}  // namespace orvex::halvard
