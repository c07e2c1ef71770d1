// d_sql_analysis_bind: the bind values captured for one cursor: its child's
// last capture on its instance ("NOW"), or the captures of the SQL ID's plan
// in one snapshot of one instance ("HIST", a position without a value with
// the type its metadata gives), newest first; with "Y" one row per bind
// variable, else up to 100. The three counts are filled by the sheet from
// the bind summary.
#include "host/datawindow/object_def.h"
#include "sennic/sql_analysis/d_sql_analysis_bind.sql.h"

namespace orvex::sennic {
namespace {

using dw::Align;
using dw::Type;

const dw::Registrar d_sql_analysis_bind{{
    .name = "d_sql_analysis_bind",
    .sql = d_sql_analysis_bind_sql,
    .args = {{"as_data_cls", Type::Text},
             {"as_sql_id", Type::Text},
             {"an_chlid_number", Type::Number},
             {"an_snap_id", Type::Number},
             {"ad_dbid", Type::Number},
             {"an_instance_number", Type::Number},
             {"as_dup_except", Type::Text}},
    .columns = {{.name = "sql_id", .header = "SQL_ID"},
                {.name = "child_number", .type = Type::Number, .header = "Plan Hash Value"},
                {.name = "capt_time", .type = Type::DateTime, .header = "Capture Time", .format = "[shortdate] [time]"},
                {.name = "position", .type = Type::Number, .header = "Position"},
                {.name = "var_name", .header = "Var Name"},
                {.name = "datatype", .header = "Data type"},
                {.name = "bind_value", .header = "Bind Value"},
                {.name = "rn", .type = Type::Number, .shown = false},
                {.name = "var_name2", .shown = false},
                {.name = "cnt_all", .type = Type::Number, .header = "Count All", .format = "#,### ",
                 .align = Align::Right},
                {.name = "cnt_not_null", .type = Type::Number, .header = "Count Not Null", .format = "#,### ",
                 .align = Align::Right},
                {.name = "rate_not_null", .type = Type::Number, .header = "Rate Not Null", .format = "#,##0.0 % ",
                 .align = Align::Right}},
    .buttons = {{.name = "b_data", .text = "data", .header = "데이터분포"}},
    .layout = {"sql_id", "child_number", "capt_time", "position", "var_name", "b_data", "datatype", "bind_value",
               "cnt_all", "cnt_not_null", "rate_not_null"},
    .suppress = {"sql_id", "child_number", "capt_time"},
    .totals = {{{.under = "sql_id", .name = "row_count", .expr = "RowCount()", .format = "[GENERAL]"}}},
}};

}  // namespace
}  // namespace orvex::sennic
