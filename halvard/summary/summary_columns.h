#pragma once
// The result columns that the history and the current object of one summary
// page share: the segment page's and the top SQL page's, with their
// headers, formats and alignments.

#include <vector>

#include "host/datawindow/object_def.h"

namespace orvex::halvard {

// `stat_no` (not shown) to `val_memo`: the performance catalogue's lines.
std::vector<dw::Column> performance_columns();
// Their x and width on the page.
std::vector<dw::Placement> performance_places();

// `no` to `row_lock_waits`: the busiest tables with their reads, shares,
// block changes and row lock waits.
std::vector<dw::Column> segment_columns();
// Their widths on the page (the columns stand in order; no x is given).
std::vector<dw::Placement> segment_places();

// `no` to `sql_text`, then the hidden `term_days`: the SQL statistic
// columns of the top SQL page.
std::vector<dw::Column> top_sql_columns();

// The totals line under the top SQL rows: the share of DB time of all the
// rows and their number.
dw::TotalLine top_sql_totals();

}  // namespace orvex::halvard
