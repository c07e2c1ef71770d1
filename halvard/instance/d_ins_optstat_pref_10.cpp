// d_ins_optstat_pref_10: the preferences a database of version 10 or earlier knows,
// read with DBMS_STATS.GET_PARAM, beside their default texts; "Modified"
// under each that differs.

#include "halvard/instance/d_ins_optstat_pref_10.sql.h"
#include "host/datawindow/object_def.h"

namespace orvex::halvard {
namespace {

// Sets the preferences out as a grid whose bottom line gives a verdict per preference instead of a
// sum. Each verdict compares the smallest with the largest value of its column over all rows, so
// the order of the rows does not matter: degrees 4 and 4 leave the cell empty, 4 and 8 give
// "Modified". Any further row of the statement would join that comparison. The columns and the
// totals are tied by plain text, so a preference added here needs the same name in its column, in
// "under" and in both halves of its expression.
const dw::Registrar d_ins_optstat_pref_10{{
    .name = "d_ins_optstat_pref_10",
    .sql = d_ins_optstat_pref_10_sql,
    .columns = {{.name = "data_cls", .header = "구분", .color = "8388608"},
                {.name = "method_opt", .header = "Method Opt"},
                {.name = "granularity", .header = "Granularity"},
                {.name = "degree", .header = "Degree"},
                {.name = "estimate_percent", .header = "Estimate Percent"},
                {.name = "cascade", .header = "Cascade"},
                {.name = "no_invalidate", .header = "No Invalidate"},
                {.name = "autostats_target", .header = "Autostats Target"}},
    .totals = {{
                {.under = "method_opt", .expr = "if(min(method_opt for all) <> max(method_opt for all), 'Modified', '')"},
                {.under = "granularity", .expr = "if(min(granularity for all) <> max(granularity for all), 'Modified', '')"},
                {.under = "degree", .expr = "if(min(degree for all) <> max(degree for all), 'Modified', '')"},
                {.under = "estimate_percent", .expr = "if(min(estimate_percent for all) <> max(estimate_percent for all), 'Modified', '')"},
                {.under = "cascade", .expr = "if(min(cascade for all) <> max(cascade for all), 'Modified', '')"},
                {.under = "no_invalidate", .expr = "if(min(no_invalidate for all) <> max(no_invalidate for all), 'Modified', '')"},
                {.under = "autostats_target", .expr = "if(min(autostats_target for all) <> max(autostats_target for all), 'Modified', '')"}}},
}};

}  // namespace
}  // namespace orvex::halvard
