// d_sql_analysis_bind_sum: per bind position and name of a SQL ID, how many
// captures the repository holds and how many of them carried a value
// (neither null nor the text NULL), with their share as a plain fraction.
#include "host/datawindow/object_def.h"
#include "sennic/sql_analysis/d_sql_analysis_bind_sum.sql.h"

namespace orvex::sennic {
namespace {

using dw::Align;
using dw::Type;

const dw::Registrar d_sql_analysis_bind_sum{{
    .name = "d_sql_analysis_bind_sum",
    .sql = d_sql_analysis_bind_sum_sql,
    .args = {{"as_sql_id", Type::Text}},
    .columns = {{.name = "position", .type = Type::Number, .header = "Position"},
                {.name = "name", .header = "Name"},
                {.name = "count_all", .type = Type::Number, .header = "Count All", .align = Align::Right},
                {.name = "count_not_null", .type = Type::Number, .header = "Count Not Null", .align = Align::Right},
                {.name = "rate_not_null", .type = Type::Number, .header = "Rate Not Null", .align = Align::Right}},
}};

}  // namespace
}  // namespace orvex::sennic
