// d_mon_trend_session: the user sessions of instances 1 to 3, one line
// each: all of them, the active ones and the blocked ones, leaving out
// background sessions, SYS's idle job-queue slaves and the querying
// session. An instance not chosen, or without such sessions, shows an empty
// line, as does a count of 0.

#include "host/datawindow/object_def.h"
#include "tolmar/resource/d_mon_trend_session.sql.h"

namespace orvex::tolmar {
namespace {

using dw::Align;
using dw::Type;

const dw::Registrar d_mon_trend_session{{
    .name = "d_mon_trend_session",
    .sql = d_mon_trend_session_sql,
    .args = {{"an_inst_id1", Type::Number}, {"an_inst_id2", Type::Number}, {"an_inst_id3", Type::Number}},
    .columns = {{.name = "no", .type = Type::Number, .shown = false},
                {.name = "inst_id", .type = Type::Number, .shown = false},
                {.name = "session_all", .type = Type::Number, .header = "Session", .format = "#,### ",
                 .align = Align::Right},
                {.name = "session_active", .type = Type::Number, .header = "Active", .format = "#,### ",
                 .align = Align::Right},
                {.name = "session_blocked", .type = Type::Number, .header = "Blocked", .format = "#,### ",
                 .align = Align::Right}},
}};

}  // namespace
}  // namespace orvex::tolmar
