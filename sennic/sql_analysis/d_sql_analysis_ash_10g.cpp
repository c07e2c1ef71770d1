// d_sql_analysis_ash_10g: d_sql_analysis_ash for 10g, whose history has no
// blocker's instance: the sample's own instance stands for it.
#include "sennic/sql_analysis/d_sql_analysis_ash_10g.sql.h"
#include "sennic/sql_analysis/sql_analysis_ash.h"

namespace orvex::sennic {
namespace {

const dw::Registrar d_sql_analysis_ash_10g{sql_analysis_ash("d_sql_analysis_ash_10g", d_sql_analysis_ash_10g_sql)};

}  // namespace
}  // namespace orvex::sennic
