// d_mon_res_pga: five measures of one instance's PGA side by side, in
// megabytes: the PGA statistics, the processes' sums, the process memory by
// category, and the sessions' PGA and UGA statistics (in use only). Always
// five rows; a measure nothing matches has empty sizes.

#include "host/datawindow/object_def.h"
#include "tolmar/resource/d_mon_res_pga.sql.h"

namespace orvex::tolmar {
namespace {

using dw::Align;
using dw::Type;

const dw::Registrar d_mon_res_pga{{
    .name = "d_mon_res_pga",
    .sql = d_mon_res_pga_sql,
    .args = {{"an_inst_id", Type::Number}},
    .columns = {{.name = "cls", .header = "Dictionary"},
                {.name = "alc_size", .type = Type::Number, .header = "Alloc Size", .format = "#,##0 ",
                 .align = Align::Right},
                {.name = "use_size", .type = Type::Number, .header = "Use Size", .format = "#,##0 ",
                 .align = Align::Right}},
}};

}  // namespace
}  // namespace orvex::tolmar
