// d_com_table_columns: the columns of one table with their types and
// statistics (DBA_TAB_COLUMNS), in column order, for the table information
// view.
#include "host/app/d_com_table_columns.sql.h"
#include "host/app/host_object.h"

namespace orvex::app {
namespace {

using dw::Align;
using dw::Type;

const HostObject d_com_table_columns{{
    .name = "d_com_table_columns",
    .sql = d_com_table_columns_sql,
    .args = {{"as_owner", Type::Text}, {"as_table_name", Type::Text}},
    .columns = {{.name = "column_id", .type = Type::Number, .header = "No", .format = "#0", .align = Align::Right},
                {.name = "column_name", .type = Type::Text, .header = "Column Name"},
                {.name = "data_type", .type = Type::Text, .header = "Data Type"},
                {.name = "nullable", .type = Type::Text, .header = "Null"},
                {.name = "num_distinct", .type = Type::Number, .header = "Distinct", .format = "#,##0",
                 .align = Align::Right},
                {.name = "num_nulls", .type = Type::Number, .header = "Nulls", .format = "#,##0", .align = Align::Right},
                {.name = "density", .type = Type::Number, .header = "Density", .align = Align::Right},
                {.name = "histogram", .type = Type::Text, .header = "Histogram"},
                {.name = "last_analyzed", .type = Type::DateTime, .header = "Last Analyzed",
                 .format = "yyyy-mm-dd hh:mm:ss"}},
}};

}  // namespace
}  // namespace orvex::app
