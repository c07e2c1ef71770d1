// d_sql_analysis_bind_data: the values the repository captured at one bind
// position of a SQL ID, each with how often it occurred and its share of all
// captures of the position (no value is one group, sorted last), the number
// of values and of captures below, and the panel's Close button.
#include "host/datawindow/object_def.h"
#include "sennic/sql_analysis/d_sql_analysis_bind_data.sql.h"

namespace orvex::sennic {
namespace {

using dw::Align;
using dw::Type;

const dw::Registrar d_sql_analysis_bind_data{{
    .name = "d_sql_analysis_bind_data",
    .sql = d_sql_analysis_bind_data_sql,
    .args = {{"as_sql_id", Type::Text}, {"an_position", Type::Number}},
    .columns = {{.name = "position", .type = Type::Number, .header = "Position"},
                {.name = "name", .shown = false},
                {.name = "value_string", .header = "Value"},
                {.name = "count_all", .type = Type::Number, .header = "Count", .align = Align::Right},
                {.name = "count_ratio", .type = Type::Number, .header = "Ratio", .format = "#,##0.0 % ",
                 .align = Align::Right}},
    .suppress = {"position"},
    .totals = {{{.under = "position", .text = "Close", .button = "b_close"},
                {.under = "value_string", .name = "row_count", .expr = "RowCount()", .format = "[GENERAL]"},
                {.under = "count_all", .name = "count_total", .expr = "sum( count_all )", .format = "#,### ",
                 .align = Align::Right}}},
}};

}  // namespace
}  // namespace orvex::sennic
