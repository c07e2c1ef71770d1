// d_mon_block_sess: the blocking chains of every instance as a tree. One row
// per session that waits on another or holds another up, under the head of
// its chain (a blocker that waits on nobody), with its level, its tree mark
// and its session details; two count lines below the rows. The statement,
// d_mon_block_sess.sql, walks the chains with CONNECT BY.

#include "host/datawindow/object_def.h"
#include "tolmar/session_lock/d_mon_block_sess.sql.h"

namespace orvex::tolmar {
namespace {

using dw::Type;

// Red on a head's row, blue on every row below it.
const char* const kLevelColor = "if( blocking_level = 0, RGB(255,0,0), RGB(0,0,255))";
const char* const kRed = "RGB(255,0,0)";

const dw::Registrar d_mon_block_sess{{
    .name = "d_mon_block_sess",
    .sql = d_mon_block_sess_sql,
    .columns = {{.name = "root_blocking_inst_id", .type = Type::Number, .header = "Root\rBlocking\rInst Id",
                 .color = kRed},
                {.name = "root_blocking_sid", .type = Type::Number, .header = "Root\rBlocking\rSession Id",
                 .color = kRed},
                {.name = "blocking_level", .type = Type::Number, .shown = false},
                {.name = "blocking_path", .shown = false},
                {.name = "block_tree", .header = "Block\rLevel", .look = dw::standard_detail_look(11)},  // the marks indent evenly
                {.name = "inst_id", .type = Type::Number, .header = "Inst\rId", .color = kLevelColor},
                {.name = "sid", .type = Type::Number, .header = "Session\rid", .color = kLevelColor},
                {.name = "serial", .type = Type::Number, .header = "Serial", .color = kLevelColor},
                {.name = "status", .header = "Status"},
                {.name = "blk_inst_id", .type = Type::Number, .header = "Blocking\rInst Id"},
                {.name = "blk_sid", .type = Type::Number, .header = "Blocking\rSession Id"},
                {.name = "blk_status", .shown = false},
                {.name = "wait_class", .header = "Wait Class"},
                {.name = "event", .header = "Event"},
                {.name = "state", .header = "State"},
                {.name = "pid", .type = Type::Number, .header = "PId"},
                {.name = "spid", .header = "SPId", .color = kLevelColor},
                {.name = "username", .header = "User\rName"},
                {.name = "schemaname", .header = "Schema\rName"},
                {.name = "command", .header = "Command"},
                {.name = "osuser", .header = "OS User"},
                {.name = "machine", .header = "Machine"},
                {.name = "terminal", .header = "Terminal"},
                {.name = "program", .header = "Program"},
                {.name = "module", .header = "Module"},
                {.name = "action", .header = "Action"},
                {.name = "sql_id", .header = "SQL ID"},
                {.name = "child_number", .type = Type::Number, .header = "Child\rNumber"},
                {.name = "row_wait_obj", .header = "Row Wait Obj"},
                {.name = "logon_time", .type = Type::DateTime, .header = "Logon Time", .format = "[shortdate] [time]"},
                {.name = "wait_time", .type = Type::Number, .header = "Wait Time", .format = "#,### "}},
    // The empty cells the two row buttons stand on.
    .computed = {{.name = "compute_3", .expr = "''"}, {.name = "compute_4", .expr = "''"}},
    .buttons = {{.name = "b_sql", .text = "SQL", .header = "SQL"}, {.name = "b_ash", .text = "ASH", .header = "ASH"}},
    .layout = {"root_blocking_inst_id",
               "root_blocking_sid",
               "block_tree",
               "inst_id",
               "sid",
               "serial",
               "pid",
               "spid",
               "status",
               "blk_inst_id",
               "blk_sid",
               "username",
               "schemaname",
               "row_wait_obj",
               "command",
               "event",
               "sql_id",
               "b_sql",
               "b_ash",
               "wait_class",
               "state",
               "osuser",
               "machine",
               "terminal",
               "program",
               "module",
               "action",
               "child_number",
               "logon_time",
               "wait_time"},
    .sort = "root_blocking_inst_id A, root_blocking_sid A, blocking_level A, inst_id A, sid A",
    .suppress = {"root_blocking_inst_id", "root_blocking_sid"},
    // The chain heads, and the sessions below them.
    .totals = {{{.under = "root_blocking_inst_id", .name = "t_1", .text = "Blocking", .color = "255"},
                {.under = "root_blocking_sid", .name = "compute_1", .expr = "sum(if( blocking_level = 0, 1, 0))",
                 .format = "#,### ", .color = "255"}},
               {{.under = "root_blocking_inst_id", .name = "t_2", .text = "Blocked", .color = "8388608"},
                {.under = "root_blocking_sid", .name = "compute_2", .expr = "sum(if( blocking_level = 0, 0, 1))",
                 .format = "#,### ", .color = "8388608"}}},
}};

}  // namespace
}  // namespace orvex::tolmar
