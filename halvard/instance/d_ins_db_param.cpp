// d_ins_db_param: every instance's initialization parameters, by name and
// instance, each classed MEMORY (one of the memory and limit parameters),
// OPTIMIZER (the optimizer's, the hidden ones beginning with an underscore,
// the multiblock read count and the statistics level) or neither. A name
// and its figures show once above its per-instance rows.

#include "halvard/instance/d_ins_db_param.sql.h"
#include "host/datawindow/object_def.h"

namespace orvex::halvard {
namespace {

using dw::Align;
using dw::Type;

const dw::Registrar d_ins_db_param{{
    .name = "d_ins_db_param",
    .sql = d_ins_db_param_sql,
    .columns = {{.name = "name", .header = "Name"},
                {.name = "num", .type = Type::Number, .header = "Num", .format = "### ", .align = Align::Right},
                {.name = "value", .header = "Value"},
                {.name = "display_value", .header = "Display Value"},
                {.name = "inst_id", .type = Type::Number, .header = "Inst Id", .align = Align::Center},
                {.name = "isdefault", .header = "IsDefault", .align = Align::Center},
                {.name = "ismodified", .header = "IsModified", .align = Align::Center},
                {.name = "isses_modifiable", .header = "Sess Modifiable", .align = Align::Center},
                {.name = "issys_modifiable", .header = "Sys Modifiable", .align = Align::Center},
                {.name = "isinstance_modifiable", .header = "Inst Modifiable", .align = Align::Center},
                {.name = "description", .header = "Description"},
                {.name = "parm_type", .header = "Parm Type", .align = Align::Center}},
    .sort = "name A, inst_id A",
    .suppress = {"name", "num", "value", "display_value", "inst_id"},
}};

}  // namespace
}  // namespace orvex::halvard
