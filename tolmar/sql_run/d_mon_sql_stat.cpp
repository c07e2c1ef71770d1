// d_mon_sql_stat: 26 statistics of one session (GV$SESSTAT, named by the
// connected instance's V$STATNAME). The measurement sheet holds its before
// and after snapshots and, in a third grid, the deltas.

#include "host/datawindow/object_def.h"

namespace orvex::tolmar {
namespace {

using dw::Align;
using dw::Type;

const dw::Registrar d_mon_sql_stat{{
    .name = "d_mon_sql_stat",
    .sql = R"SQL(SELECT N.NAME AS STAT_NAME,
       S.STATISTIC# AS STAT_ID,
       S.VALUE AS STAT_VALUE
  FROM GV$SESSTAT S
  JOIN V$STATNAME N
    ON N.STATISTIC# = S.STATISTIC#
 WHERE S.INST_ID = :an_inst_id
   AND S.SID = :an_sid
   AND N.NAME IN ('user calls',
                  'recursive calls',
                  'consistent gets',
                  'session logical reads',
                  'physical reads',
                  'physical writes',
                  'physical writes direct',
                  'db block changes',
                  'db block gets',
                  'db block gets direct',
                  'redo size',
                  'execute count',
                  'CPU used by this session',
                  'parse count (hard)',
                  'parse count (total)',
                  'sorts (disk)',
                  'sorts (memory)',
                  'sorts (rows)',
                  'session pga memory',
                  'session uga memory',
                  'workarea executions - multipass',
                  'workarea executions - onepass',
                  'workarea executions - optimal',
                  'bytes sent via SQL*Net to client',
                  'bytes received via SQL*Net from client',
                  'SQL*Net roundtrips to/from client'))SQL",
    .args = {{"an_inst_id", Type::Number}, {"an_sid", Type::Number}},
    .columns = {{.name = "stat_name", .header = "Stat Name", .format = "[general]"},
                {.name = "stat_id", .type = Type::Number, .shown = false},
                {.name = "stat_value", .type = Type::Number, .header = "Value", .format = "#,##0 ",
                 .align = Align::Right}},
    .sort = "stat_id A, stat_value A",
    .filter = " stat_value > 0",
}};

}  // namespace
}  // namespace orvex::tolmar
