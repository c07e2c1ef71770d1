// d_ins_tbs_use_list: the space of one tablespace's table, index and LOB
// segments summed per table (megabytes with their fractions): in all, of
// the table, of its indexes (with their count) and of its LOBs (a LOB index
// counts there), and the table's share of the tablespace's used size
// (ad_tbs_size; none when that is not above 0). Segments group by owner,
// name and kind, so a table and an index of one name stay apart while the
// partitions of a segment join. Only tables that DBA_TABLES and
// DBA_TAB_COMMENTS list, with their comment; the largest first.
//
// The statement is d_ins_tbs_use_list.sql beside this file.

#include "halvard/instance/d_ins_tbs_use_list.sql.h"
#include "host/datawindow/object_def.h"

namespace orvex::halvard {
namespace {

using dw::Align;
using dw::Type;

dw::Column size(const char* name, const char* header) {
  return {.name = name, .type = Type::Number, .header = header, .format = "#,### ", .align = Align::Right};
}
dw::TotalCell sum(const char* under, const char* expr, const char* format = "#,##0 ") {
  return {.under = under, .expr = expr, .format = format, .align = Align::Right};
}

const dw::Registrar d_ins_tbs_use_list{{
    .name = "d_ins_tbs_use_list",
    .sql = d_ins_tbs_use_list_sql,
    .args = {{"as_tbs_name", Type::Text}, {"ad_tbs_size", Type::Number}},
    .columns = {{.name = "table_owner", .header = "Table Owner", .format = "[general]"},
                {.name = "table_name", .header = "Table Name", .format = "[general]"},
                {.name = "entity_name", .header = "Entity Name", .format = "[general]"},
                size("total_size", "Total Size"),
                size("table_size", "Table Size"),
                size("index_size", "Index Size"),
                size("lob_size", "Lob Size"),
                size("index_count", "Index Count"),
                {.name = "total_rate", .type = Type::Number, .header = "Total Rate", .format = "#,##0.0 %",
                 .align = Align::Right}},
    .computed = {{.name = "compute_1", .expr = "GetRow()", .header = "No", .format = "### ", .align = Align::Right},
                 {.name = "cf_tbs_name", .expr = "as_tbs_name", .header = "Tablespace Name", .format = "[GENERAL]"}},
    .layout = {"compute_1", "cf_tbs_name", "table_owner", "table_name", "entity_name", "total_size", "table_size",
               "lob_size", "index_size", "index_count", "total_rate"},
    .sort = "total_size D, table_owner A, table_name A",
    .suppress = {"cf_tbs_name", "table_owner", "table_name"},
    .totals = {{sum("compute_1", "RowCount()", "### "), sum("total_size", "sum(total_size for all)"),
                sum("table_size", "sum(table_size for all)"), sum("lob_size", "SUM( lob_size )"),
                sum("index_size", "sum(index_size for all)"), sum("total_rate", "SUM( total_rate)", "#,##0.0 %")}},
}};

}  // namespace
}  // namespace orvex::halvard
