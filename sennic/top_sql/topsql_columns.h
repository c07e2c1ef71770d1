#pragma once
// The ranked columns that both top-SQL lists share: the rank, the SQL ID,
// the SQL statistic figures (with the repository's share of DB time after
// the elapsed time), the plan hash value, module, action and schema.

#include <vector>

#include "host/datawindow/object_def.h"

namespace orvex::sennic {

// `no`, `sql_id`, `sexec` to `sfetch` (with `time_rt` after `stime` when
// `with_db_time`), `phv`, `module`, `action`, `schema_name`.
std::vector<dw::Column> topsql_columns(bool with_db_time);

}  // namespace orvex::sennic
