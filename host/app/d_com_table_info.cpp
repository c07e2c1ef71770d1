// d_com_table_info: the statistics of one table (DBA_TABLES), one row, for
// the table information view.
#include "host/app/d_com_table_info.sql.h"
#include "host/app/host_object.h"

namespace orvex::app {
namespace {

using dw::Align;
using dw::Type;

const HostObject d_com_table_info{{
    .name = "d_com_table_info",
    .sql = d_com_table_info_sql,
    .args = {{"as_owner", Type::Text}, {"as_table_name", Type::Text}},
    .columns = {{.name = "owner", .type = Type::Text, .header = "Owner"},
                {.name = "table_name", .type = Type::Text, .header = "Table Name"},
                {.name = "tablespace_name", .type = Type::Text, .header = "Tablespace"},
                {.name = "partitioned", .type = Type::Text, .header = "Partitioned"},
                {.name = "num_rows", .type = Type::Number, .header = "Rows", .format = "#,##0", .align = Align::Right},
                {.name = "blocks", .type = Type::Number, .header = "Blocks", .format = "#,##0", .align = Align::Right},
                {.name = "avg_row_len", .type = Type::Number, .header = "Avg Row\rLength", .format = "#,##0",
                 .align = Align::Right},
                {.name = "sample_size", .type = Type::Number, .header = "Sample Size", .format = "#,##0",
                 .align = Align::Right},
                {.name = "last_analyzed", .type = Type::DateTime, .header = "Last Analyzed",
                 .format = "yyyy-mm-dd hh:mm:ss"},
                {.name = "degree", .type = Type::Text, .header = "Degree"},
                {.name = "logging", .type = Type::Text, .header = "Logging"},
                {.name = "temporary", .type = Type::Text, .header = "Temporary"}},
}};

}  // namespace
}  // namespace orvex::app
