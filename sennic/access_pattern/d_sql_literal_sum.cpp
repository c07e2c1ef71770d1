// d_sql_literal_sum: one row summing up the shared pool: the (SQL ID, plan)
// pairs executed at least once, their distinct SQL IDs and plans, the pairs
// executed exactly once, and the two ratios to the SQL IDs (empty when the
// pool holds none).

#include "host/datawindow/object_def.h"
#include "sennic/access_pattern/d_sql_literal_sum.sql.h"

namespace orvex::sennic {
namespace {

using dw::Align;
using dw::Type;

dw::Column count(const char* name, const char* header) {
  return {.name = name, .type = Type::Number, .header = header, .format = "#,### ", .align = Align::Right};
}

dw::Column rate(const char* name, const char* header) {
  return {.name = name, .type = Type::Number, .header = header, .format = "##0.0 %", .align = Align::Center};
}

const dw::Registrar d_sql_literal_sum{{
    .name = "d_sql_literal_sum",
    .sql = d_sql_literal_sum_sql,
    .columns = {{.name = "check_time", .type = Type::DateTime, .header = "Check Time",
                 .format = "[shortdate] [time]", .align = Align::Center},
                count("cnt_all", "Total"), count("cnt_sql", "SQL"), count("cnt_plan", "Plan"),
                count("cnt_exec1", "1회수행"), rate("plan_rate", "Plan/SQL"), rate("exec1_rate", "1회수행/SQL")},
    .layout = {"check_time", "cnt_all", "cnt_sql", "cnt_plan", "plan_rate", "cnt_exec1", "exec1_rate"},
}};

}  // namespace
}  // namespace orvex::sennic
