// d_mon_redo_log_switch: how often the redo logs of every instance switched
// in the current month: by hour for yesterday and today, by day before
// that, with the average minutes between two switches of the bucket.

#include "host/datawindow/object_def.h"
#include "tolmar/sql_run/d_mon_redo_log_switch.sql.h"

namespace orvex::tolmar {
namespace {

using dw::Align;
using dw::Type;

const dw::Registrar d_mon_redo_log_switch{{
    .name = "d_mon_redo_log_switch",
    // A switch at midnight of the month's first day is the month's own.
    .sql = d_mon_redo_log_switch_sql,
    .columns = {{.name = "inst_id", .type = Type::Number, .header = "Inst Id", .format = "[general]",
                 .align = Align::Center},
                {.name = "occur_dtm", .type = Type::DateTime, .header = "발생일시", .format = "[shortdate] [time]",
                 .align = Align::Center},
                {.name = "thread", .type = Type::Number, .header = "Thread", .format = "[general]",
                 .align = Align::Center},
                {.name = "occur_cnt", .type = Type::Number, .header = "발생횟수", .format = "#,##0 ",
                 .align = Align::Right},
                {.name = "term_min", .type = Type::Number, .header = "발생주기(분)", .format = "#,##0 ",
                 .align = Align::Right}},
}};

}  // namespace
}  // namespace orvex::tolmar
