// d_ins_optstat_pref: the statistics-gathering preferences, Oracle's default texts
// in the first row and the database's values (DBMS_STATS.GET_PREFS) in the
// second; under each preference "Modified" when the two differ.

#include "halvard/instance/d_ins_optstat_pref.sql.h"
#include "host/datawindow/object_def.h"

namespace orvex::halvard {
namespace {

// Compares the two rows column by column without addressing either of them: the smallest and
// largest text over all rows are equal only when the values agree, so the row order does not
// affect the flag. For example, "10" and "25" under stale_percent give a minimum of "10" and a
// maximum of "25", hence 'Modified'; "10" twice gives an empty text. The values are compared as
// text, so a different spelling of the same setting also counts as a change. The test relies on
// the query returning just these two rows, since a further row would join the comparison. A new
// preference needs both a column and its own totals entry.
const dw::Registrar d_ins_optstat_pref{{
    .name = "d_ins_optstat_pref",
    .sql = d_ins_optstat_pref_sql,
    .columns = {{.name = "data_cls", .header = "구분", .color = "8388608"},
                {.name = "method_opt", .header = "Method Opt"},
                {.name = "granularity", .header = "Granularity"},
                {.name = "degree", .header = "Degree"},
                {.name = "estimate_percent", .header = "Estimate Percent"},
                {.name = "cascade", .header = "Cascade"},
                {.name = "no_invalidate", .header = "No Invalidate"},
                {.name = "autostats_target", .header = "Autostats Target"},
                {.name = "incremental", .header = "Incremental"},
                {.name = "stale_percent", .header = "Stale Percent"},
                {.name = "publish", .header = "Publish"}},
    .totals = {{
                {.under = "method_opt", .expr = "if(min(method_opt for all) <> max(method_opt for all), 'Modified', '')"},
                {.under = "granularity", .expr = "if(min(granularity for all) <> max(granularity for all), 'Modified', '')"},
                {.under = "degree", .expr = "if(min(degree for all) <> max(degree for all), 'Modified', '')"},
                {.under = "estimate_percent", .expr = "if(min(estimate_percent for all) <> max(estimate_percent for all), 'Modified', '')"},
                {.under = "cascade", .expr = "if(min(cascade for all) <> max(cascade for all), 'Modified', '')"},
                {.under = "no_invalidate", .expr = "if(min(no_invalidate for all) <> max(no_invalidate for all), 'Modified', '')"},
                {.under = "autostats_target", .expr = "if(min(autostats_target for all) <> max(autostats_target for all), 'Modified', '')"},
                {.under = "incremental", .expr = "if(min(incremental for all) <> max(incremental for all), 'Modified', '')"},
                {.under = "stale_percent", .expr = "if(min(stale_percent for all) <> max(stale_percent for all), 'Modified', '')"},
                {.under = "publish", .expr = "if(min(publish for all) <> max(publish for all), 'Modified', '')"}}},
}};

}  // namespace
}  // namespace orvex::halvard
