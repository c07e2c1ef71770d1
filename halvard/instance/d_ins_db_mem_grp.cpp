// d_ins_db_mem_grp: the pie of an instance's physical memory split into the
// operating system's part, the SGA and the PGA target, in megabytes. It has
// no query: the sheet puts the three rows in; until then the object's own
// sample rows show under the title "Memory Allocation".

#include "host/datawindow/object_def.h"

namespace orvex::halvard {
namespace {

using dw::Type;

const dw::Registrar d_ins_db_mem_grp{{
    .name = "d_ins_db_mem_grp",
    .style = dw::Style::Graph,
    .columns = {{.name = "data_type", .header = "Data Type"},
                {.name = "memory_size", .type = Type::Number, .header = "Memory Size", .format = "#,##0.00"}},
    .graphs = {{.name = "gr_1",
                .type = 13,
                .category = "data_type",
                .values = "sum(memory_size for graph)",
                .title = "Memory Allocation",
                .slice_value_format = "#,##0",
                .slice_value_unit = "Mb"}},
    .data = {{"PGA", "1600.00"}, {"SGA", "6400.00"}, {"O/S", "2000.00"}},
}};

}  // namespace
}  // namespace orvex::halvard
