// d_mon_rego_log_buffer: the redo log buffer of every instance, the
// log_buffer parameter against the redo buffer area the SGA holds.

#include "host/datawindow/object_def.h"

namespace orvex::tolmar {
namespace {

using dw::Align;
using dw::Type;

const dw::Registrar d_mon_rego_log_buffer{{
    .name = "d_mon_rego_log_buffer",
    .sql = R"SQL(SELECT A.INST_ID,
       TO_NUMBER(A.VALUE) / 1024 / 1024 AS LOG_BUFFER_PARM,
       B.VALUE / 1024 / 1024 AS LOG_BUFFER_REAL,
       B.VALUE / TO_NUMBER(A.VALUE) AS LOG_BUFFER_RT
  FROM GV$SYSTEM_PARAMETER A
  JOIN GV$SGA B
    ON B.INST_ID = A.INST_ID
 WHERE A.NAME = 'log_buffer'
   AND B.NAME = 'Redo Buffers')SQL",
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
