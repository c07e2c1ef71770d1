// d_sql_analysis_ash: the active-session-history samples of one cursor: of
// its child on its instance from the shared pool's history ("NOW"), or of
// the SQL ID in one snapshot of one instance from the repository ("HIST",
// whatever plan each sample ran), with the object and the data file each
// sample waited on, and buttons to the session's and the blocker's history.
#include "sennic/sql_analysis/d_sql_analysis_ash.sql.h"
#include "sennic/sql_analysis/sql_analysis_ash.h"

namespace orvex::sennic {
namespace {

const dw::Registrar d_sql_analysis_ash{sql_analysis_ash("d_sql_analysis_ash", d_sql_analysis_ash_sql)};

}  // namespace
}  // namespace orvex::sennic
