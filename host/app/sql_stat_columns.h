#pragma once
// The SQL statistic columns, one vocabulary for every grid of SQL statistics
// in every library: the sums, the per-execution averages, plan hash value,
// module, action and parsing schema, with their headers and display formats,
// and the line of totals under the sums.

#include <string>
#include <vector>

#include "host/datawindow/object_def.h"

namespace orvex::app {

// Columns 1 to 31: the row's start and end texts under the given headers,
// then the instance, the SQL ID and the statistics.
std::vector<dw::Column> sql_stat_columns(const std::string& fr_header, const std::string& to_header);

// The sums and averages, `sexec` to `sfetch`, in result order: the four
// sums of time, the ten averages, the other nine sums.
std::vector<dw::Column> sql_stat_figures();

// One of the columns that follow the figures: `phv`, `module`, `action`,
// `schema_name` (header "Schema Name").
dw::Column sql_stat_column(const std::string& name);

// The sums and averages in display order, `sexec` to `sfetch`.
std::vector<std::string> sql_stat_layout();

// The cells of the totals line: each of the thirteen sums over every row.
dw::TotalLine sql_stat_totals();

}  // namespace orvex::app
