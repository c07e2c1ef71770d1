// d_sql_analysis_plan: the plan text of one cursor, a line a row: the
// shared pool's plan of a child ("NOW") or the repository's plan of a plan
// hash value ("HIST"). Placed on the plan page and never retrieved there:
// the page shows the plan through the host's plan function.
#include "host/datawindow/object_def.h"
#include "sennic/sql_analysis/d_sql_analysis_plan.sql.h"

namespace orvex::sennic {
namespace {

using dw::Type;

const dw::Registrar d_sql_analysis_plan{{
    .name = "d_sql_analysis_plan",
    .sql = d_sql_analysis_plan_sql,
    .args = {{"as_data_cls", Type::Text},
             {"as_sql_id", Type::Text},
             {"an_child_number", Type::Number},
             {"ad_plan_hash_value", Type::Number},
             {"as_disp_type", Type::Text},
             {"ad_dbid", Type::Number}},
    .columns = {{.name = "plan_str", .header = "Plan Str"}},
}};

}  // namespace
}  // namespace orvex::sennic
