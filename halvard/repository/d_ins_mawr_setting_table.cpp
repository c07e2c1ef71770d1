// d_ins_mawr_setting_table: the repository owner's (as_mawr_owner) tables
// named "MAWR%", each with the segments of the table and of its indexes
// (partitions included, LOB segments not) summed in kilobytes, the settings,
// snapshot and statistics tables first. A table without a segment is not
// listed. The comment is retrieved and not shown. Footer: the total size.
//
// The statement is d_ins_mawr_setting_table.sql beside this file.

#include "halvard/repository/d_ins_mawr_setting_table.sql.h"
#include "host/datawindow/object_def.h"

namespace orvex::halvard {
namespace {

using dw::Align;
using dw::Type;

const dw::Registrar d_ins_mawr_setting_table{{
    .name = "d_ins_mawr_setting_table",
    .sql = d_ins_mawr_setting_table_sql,
    .args = {{"as_mawr_owner", Type::Text}},
    .columns = {{.name = "table_owner", .header = "Table Owner", .format = "[general]", .align = Align::Center},
                {.name = "table_name", .header = "Table Name", .format = "[general]"},
                {.name = "entity_name", .shown = false},
                {.name = "table_size_kb",
                 .type = Type::Number,
                 .header = "Table Size(Kb)",
                 .format = "#,##0 ",
                 .align = Align::Right}},
    .totals = {{{.under = "table_size_kb",
                 .name = "compute_1",
                 .expr = "sum(table_size_kb for all)",
                 .format = "#,##0 ",
                 .align = Align::Right,
                 .color = "8388608"}}},
    .detail_look = dw::standard_detail_look(10),
}};

}  // namespace
}  // namespace orvex::halvard
