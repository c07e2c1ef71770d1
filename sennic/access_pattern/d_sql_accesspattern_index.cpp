// d_sql_accesspattern_index: the object list of one table: the table row
// first, then its indexes by slot ("X00" on, unique indexes first), with
// the segments' logical and physical reads over the last month of the
// workload repository and, for the indexes, their structure and statistics.
// An object without recorded reads is listed with empty counts.

#include "host/datawindow/object_def.h"
#include "sennic/access_pattern/d_sql_accesspattern_index.sql.h"

namespace orvex::sennic {
namespace {

using dw::Align;
using dw::Type;

dw::Column number(const char* name, const char* header, const char* format) {
  return {.name = name, .type = Type::Number, .header = header, .format = format, .align = Align::Right};
}

const dw::Registrar d_sql_accesspattern_index{{
    .name = "d_sql_accesspattern_index",
    .sql = d_sql_accesspattern_index_sql,
    .args = {{"as_owner", Type::Text}, {"as_table_name", Type::Text}},
    .columns = {{.name = "object_type", .header = "Type", .align = Align::Center},
                {.name = "owner", .shown = false},
                {.name = "object_name", .header = "Object Name"},
                number("logical_reads", "Logical Reads", "#,### "),
                number("physical_reads", "Physical Reads", "#,### "),
                {.name = "index_owner", .shown = false},
                {.name = "index_name", .shown = false},
                {.name = "index_type", .header = "Index Type"},
                {.name = "uniqueness", .header = "Unique", .align = Align::Center,
                 .checkbox = dw::CheckBox{"UNIQUE", "NONUNIQUE"},
                 .color = "if(uniqueness = 'UNIQUE', rgb(0, 0, 255), rgb(0, 0, 0))"},
                {.name = "part_yn", .header = "Part", .align = Align::Center, .checkbox = dw::CheckBox{"YES", "NO"}},
                {.name = "part_type", .header = "Part Type"},
                {.name = "column_list", .header = "Column List", .color = "rgb(0, 0, 128)"},
                number("index_size", "Size(Mb)", "#,##0 "),
                number("leaf_blocks", "Leaf Blocks", "#,### "),
                number("num_rows", "Num Rows", "#,### "),
                number("distinct_keys", "Distinct Keys", "#,### "),
                number("select_rows", "Select Rows", "#,##0 "),
                {.name = "dba_indexes_clustering_factor", .type = Type::Number, .shown = false},
                number("cf_blocks", "C/F", "#,##0.000 %"),
                {.name = "dba_tables_table_rows", .type = Type::Number, .shown = false},
                {.name = "dba_tables_talbe_blocks", .type = Type::Number, .shown = false},
                {.name = "created_date", .type = Type::DateTime, .header = " Create Date",
                 .format = "YYYY-MM-DD HH:MM:SS", .align = Align::Center},
                {.name = "logging", .header = "Logging", .align = Align::Center},
                {.name = "blevel", .type = Type::Number, .header = "Blevel", .align = Align::Center},
                {.name = "degree", .header = "Degree", .align = Align::Center},
                {.name = "status", .header = "Status", .align = Align::Center},
                {.name = "stat_dt", .type = Type::DateTime, .header = "Last Analyzed", .format = "[shortdate] [time]",
                 .align = Align::Center},
                {.name = "name_order", .type = Type::Number, .shown = false},
                {.name = "tablespace_name", .header = "Tablespace Name"},
                {.name = "pk_yn", .type = Type::Number, .header = "PK", .align = Align::Center,
                 .checkbox = dw::CheckBox{"1", "0"}},
                {.name = "index_id", .header = "Index Id", .align = Align::Center}},
    .computed = {{.name = "row_no", .expr = "getrow() - 1", .header = "No", .align = Align::Center},
                 {.name = "logical_ratio", .expr = "if(sum(logical_reads for all) > 0, logical_reads / sum(logical_reads for all), 0)",
                  .header = "Ratio", .header_name = "logical_ratio_t", .format = "## %", .align = Align::Right},
                 {.name = "physical_ratio", .expr = "if(sum(physical_reads for all) > 0, physical_reads / sum(physical_reads for all), 0)",
                  .header = "Ratio", .header_name = "physical_ratio_t", .format = "## %", .align = Align::Right}},
    .layout = {"row_no", "object_type", "object_name", "logical_reads", "logical_ratio", "physical_reads",
               "physical_ratio", "index_id", "pk_yn", "uniqueness", "column_list", "part_yn", "part_type",
               "index_size", "num_rows", "distinct_keys", "select_rows", "blevel", "status", "leaf_blocks",
               "cf_blocks", "index_type", "created_date", "logging", "degree", "stat_dt", "tablespace_name"},
    .suppress = {"object_type"},
}};

}  // namespace
}  // namespace orvex::sennic
