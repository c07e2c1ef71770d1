// d_com_table_indexes: the indexes of one table with their columns in order
// and their statistics (DBA_INDEXES, DBA_IND_COLUMNS), for the table
// information view.
#include "host/app/d_com_table_indexes.sql.h"
#include "host/app/host_object.h"

namespace orvex::app {
namespace {

using dw::Align;
using dw::Type;

const HostObject d_com_table_indexes{{
    .name = "d_com_table_indexes",
    .sql = d_com_table_indexes_sql,
    .args = {{"as_owner", Type::Text}, {"as_table_name", Type::Text}},
    .columns = {{.name = "owner", .type = Type::Text, .header = "Owner"},
                {.name = "index_name", .type = Type::Text, .header = "Index Name"},
                {.name = "index_type", .type = Type::Text, .header = "Type"},
                {.name = "uniqueness", .type = Type::Text, .header = "Uniqueness"},
                {.name = "index_columns", .type = Type::Text, .header = "Columns"},
                {.name = "status", .type = Type::Text, .header = "Status"},
                {.name = "blevel", .type = Type::Number, .header = "BLevel", .format = "#0", .align = Align::Right},
                {.name = "leaf_blocks", .type = Type::Number, .header = "Leaf Blocks", .format = "#,##0",
                 .align = Align::Right},
                {.name = "distinct_keys", .type = Type::Number, .header = "Distinct Keys", .format = "#,##0",
                 .align = Align::Right},
                {.name = "clustering_factor", .type = Type::Number, .header = "Clustering\rFactor", .format = "#,##0",
                 .align = Align::Right},
                {.name = "num_rows", .type = Type::Number, .header = "Rows", .format = "#,##0", .align = Align::Right},
                {.name = "last_analyzed", .type = Type::DateTime, .header = "Last Analyzed",
                 .format = "yyyy-mm-dd hh:mm:ss"},
                {.name = "partitioned", .type = Type::Text, .header = "Partitioned"},
                {.name = "visibility", .type = Type::Text, .header = "Visibility"}},
}};

}  // namespace
}  // namespace orvex::app
