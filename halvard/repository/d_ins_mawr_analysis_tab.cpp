// d_ins_mawr_analysis_tab: the period's tables ranked by logical reads
// (ties by owner, then name), the first an_topn of them, with the table's
// comment and its shares of the period's logical and physical reads. Only
// snapshots holding both read statistics count.
//
// The statement is d_ins_mawr_analysis_tab.sql beside this file.

#include "halvard/repository/d_ins_mawr_analysis_tab.sql.h"
#include "host/datawindow/object_def.h"

namespace orvex::halvard {
namespace {

using dw::Align;
using dw::Type;

dw::Column number(const char* name, const char* header, const char* format) {
  return {.name = name, .type = Type::Number, .header = header, .format = format, .align = Align::Right};
}

const dw::Registrar d_ins_mawr_analysis_tab{{
    .name = "d_ins_mawr_analysis_tab",
    .sql = d_ins_mawr_analysis_tab_sql,
    .args = {{"as_fr_dt"}, {"as_to_dt"}, {"as_fr_hr"}, {"as_to_hr"}, {"an_topn", Type::Number}},
    .columns = {number("no", "No", "#,##0 "),
                {.name = "table_owner", .header = "Table Owner", .format = "[general]"},
                {.name = "table_name", .header = "Table Name", .format = "[general]"},
                {.name = "entity_name", .header = "Entity Name", .format = "[general]"},
                number("logical_reads", "Logical Reads", "#,### "),
                number("logical_reads_rt", "Logical Reads(%)", "#,##0.0 %"),
                number("physical_reads", "Physical Reads", "#,### "),
                number("physical_reads_rt", "Physical Reads(%)", "#,##0.0 %"),
                number("db_block_changes", "DB Block Changes", "#,### "),
                number("row_lock_waits", "Row Lock Waits", "#,### ")},
    .detail_look = dw::standard_detail_look(10),
}};

}  // namespace
}  // namespace orvex::halvard
