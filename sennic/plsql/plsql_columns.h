#pragma once
// The statistic columns the PL/SQL program sheet's SQL lists share: their
// types, titles, display formats and alignment, and the footer of row count
// and sums under them.

#include <string>
#include <vector>

#include "host/datawindow/object_def.h"

namespace orvex::sennic::plsql {

// The column of that name as the lists define it (any of sql_id, sql_text,
// command_type, plan_count, fr_time, to_time, schema_name, module, atime,
// agets, aread, arows, sexec, stime, sgets, sread, srows, program_line).
dw::Column column(const std::string& name);
std::vector<dw::Column> columns(const std::vector<std::string>& names);

// The footer: the row count under "SQL ID", the sums of atime, agets,
// aread, stime, sgets and sread under their columns.
dw::TotalLine footer();

}  // namespace orvex::sennic::plsql
