// d_ins_awr_sysaux_occupant: the SYSAUX tablespace's occupants, the largest
// first, each with the megabytes it uses and its share of what SYSAUX may
// grow to (an autoextensible file counted at its maximum). Totals: the
// number of occupants and the megabytes they use.
//
// The statement is d_ins_awr_sysaux_occupant.sql beside this file.

#include "halvard/awr/d_ins_awr_sysaux_occupant.sql.h"
#include "host/datawindow/object_def.h"

namespace orvex::halvard {
namespace {

using dw::Align;
using dw::Type;

const dw::Registrar d_ins_awr_sysaux_occupant{{
    .name = "d_ins_awr_sysaux_occupant",
    .sql = d_ins_awr_sysaux_occupant_sql,
    .columns = {{.name = "occupant_name", .header = "Occupant Name"},
                {.name = "occupant_desc", .header = "Occupant Desc"},
                {.name = "used_size", .type = Type::Number, .header = "Used Size", .format = "#,##0 ",
                 .align = Align::Right},
                {.name = "schema_name", .header = "Schema Name"},
                {.name = "move_procedure", .header = "Move Procedure"},
                {.name = "move_procedure_desc", .header = "Move Procedure Desc"},
                {.name = "used_rate", .type = Type::Number, .header = "Used Rate", .format = "#,##0.0 % ",
                 .align = Align::Right}},
    .layout = {"occupant_name", "occupant_desc", "used_size", "used_rate", "schema_name", "move_procedure",
               "move_procedure_desc"},
    .totals = {{{.under = "occupant_name", .name = "compute_1", .expr = "rowcount()"},
                {.under = "used_size", .name = "compute_2", .expr = "sum(used_size)", .format = "#,##0 ",
                 .align = Align::Right}}},
}};

}  // namespace
}  // namespace orvex::halvard
