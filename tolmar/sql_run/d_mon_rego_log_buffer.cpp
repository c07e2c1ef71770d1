// d_mon_rego_log_buffer: the redo log buffer of every instance, the
// log_buffer parameter against the redo buffer area the SGA holds.

#include "host/datawindow/object_def.h"
#include "tolmar/sql_run/d_mon_rego_log_buffer.sql.h"

namespace orvex::tolmar {
namespace {

using dw::Align;
using dw::Type;

const dw::Registrar d_mon_rego_log_buffer{{
    .name = "d_mon_rego_log_buffer",
    .sql = d_mon_rego_log_buffer_sql,
    .columns = {{.name = "inst_id", .type = Type::Number, .header = "Inst Id", .format = "[general]",
                 .align = Align::Center},
                {.name = "log_buffer_parm", .type = Type::Number, .header = "Log Buffer\n(Parmeter)",
                 .format = "#,##0 ", .align = Align::Right},
                {.name = "log_buffer_real", .type = Type::Number, .header = "Log Buffer\n(SGA)", .format = "#,##0 ",
                 .align = Align::Right},
                {.name = "log_buffer_rt", .type = Type::Number, .header = "SGA/\nParameter", .format = "#,##0 %",
                 .align = Align::Right}},
}};

}  // namespace
}  // namespace orvex::tolmar
