// d_mon_res_mem: the memory of one instance: each SGA component and the PGA
// allocated, in megabytes and as a share of the host's physical memory,
// with their sums below: the database's memory and its share.

#include "host/datawindow/object_def.h"
#include "tolmar/resource/d_mon_res_mem.sql.h"

namespace orvex::tolmar {
namespace {

using dw::Align;
using dw::Type;

const dw::Registrar d_mon_res_mem{{
    .name = "d_mon_res_mem",
    .sql = d_mon_res_mem_sql,
    .args = {{"an_inst_id", Type::Number}},
    .columns = {{.name = "os_mem", .type = Type::Number, .header = "Total(Mb)", .format = "#,##0 ",
                 .align = Align::Right},
                {.name = "mem_type", .header = "유형"},
                {.name = "name", .header = "Name"},
                {.name = "db_mem", .type = Type::Number, .header = "Size(Mb)", .format = "#,##0 ",
                 .align = Align::Right},
                {.name = "mem_rate", .type = Type::Number, .header = "비중(%)", .format = "#,##0.0 % ",
                 .align = Align::Right}},
    .totals = {{{.under = "db_mem", .expr = "sum(db_mem for all)", .format = "#,##0 ", .align = Align::Right},
                {.under = "mem_rate", .expr = "sum(mem_rate for all)", .format = "#,##0.0 % ",
                 .align = Align::Right}}},
}};

}  // namespace
}  // namespace orvex::tolmar
