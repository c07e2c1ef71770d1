#pragma once
// The SQL statistic columns of the SQL lists: the host's one vocabulary
// (host/app/sql_stat_columns.h), under the names the SQL sheets use.

#include "host/app/sql_stat_columns.h"

namespace orvex::sennic {

using app::sql_stat_column;
using app::sql_stat_columns;
using app::sql_stat_figures;
using app::sql_stat_layout;
using app::sql_stat_totals;

}  // namespace orvex::sennic
