// d_ins_tbs_use_grp: a tablespace's allocated and used size (megabytes) over
// the last an_days days, one sample a calendar day (its last snapshot), as
// an area graph of two series, "Use Size" and "TBS Size", by day "MM/DD" in
// date order. Only the connected database's samples count.
//
// The statement is d_ins_tbs_use_grp.sql beside this file.

#include "halvard/instance/d_ins_tbs_use_grp.sql.h"
#include "host/datawindow/object_def.h"

namespace orvex::halvard {
namespace {

using dw::Type;

const dw::Registrar d_ins_tbs_use_grp{{
    .name = "d_ins_tbs_use_grp",
    .style = dw::Style::Graph,
    .sql = d_ins_tbs_use_grp_sql,
    .args = {{"an_tbs_id", Type::Number}, {"an_block_size", Type::Number}, {"an_days", Type::Number}},
    .columns = {{.name = "dt"}, {.name = "data_cls"}, {.name = "tbs_size", .type = Type::Number}},
    .graphs = {{.name = "gr_1",
                .type = 1,
                .category = "dt",
                .series = "data_cls",
                .values = "sum(tbs_size for graph)",
                .title = "Tablespace 추이",
                .category_label = "(일자)",
                .series_label = "(None)",
                .values_label = "Size(Mb)",
                .values_format = "#,##0"}},
}};

}  // namespace
}  // namespace orvex::halvard
