// d_ins_db_feature_usage: the database's feature usage statistics, a row
// per feature and database version, by name; the totals count, among the
// rows the filter lets through, those in use now and those ever detected,
// each as "n / N".

#include "halvard/instance/d_ins_db_feature_usage.sql.h"
#include "host/datawindow/object_def.h"

namespace orvex::halvard {
namespace {

using dw::Align;
using dw::Type;

// Describes one list declaratively: the query text comes from the included header, the columns
// give each result field its type and format, and the layout sets a different display order, with
// the description second and the version near the end. Layout, sort and totals refer to columns by
// name, so a renamed column must change in all of them. Sorting uses the name alone, so nothing
// here fixes the order of one feature's versions. Both totals count rows, not distinct features: a
// feature listed under two versions adds two to N. With detected_usages of 5, 0 and 2, compute_2
// sums 1 + 0 + 1 and shows "2 / 3".
const dw::Registrar d_ins_db_feature_usage{{
    .name = "d_ins_db_feature_usage",
    .sql = d_ins_db_feature_usage_sql,
    .columns = {{.name = "name", .header = "Feature Name"},
                {.name = "version", .header = "Version", .align = Align::Center},
                {.name = "currently_used", .header = "Currently Used", .align = Align::Center},
                {.name = "detected_usages", .type = Type::Number, .header = "Detected Usages", .format = "#,##0 ",
                 .align = Align::Right},
                {.name = "total_samples", .type = Type::Number, .header = "Total Samples", .format = "#,##0 ",
                 .align = Align::Right},
                {.name = "first_usage_date", .type = Type::DateTime, .header = "First Usage Date",
                 .format = "[shortdate] [time]", .align = Align::Center},
                {.name = "last_usage_date", .type = Type::DateTime, .header = "Last Usage Date",
                 .format = "[shortdate] [time]", .align = Align::Center},
                {.name = "last_sample_date", .type = Type::DateTime, .header = "Last Sample Date",
                 .format = "[shortdate] [time]", .align = Align::Center},
                {.name = "aux_count", .type = Type::Number, .header = "Aux Count", .format = "#,##0 ",
                 .align = Align::Right},
                {.name = "feature_info", .header = "Feature Info"},
                {.name = "description", .header = "Description"}},
    .layout = {"name", "description", "currently_used", "detected_usages", "total_samples", "first_usage_date",
               "last_usage_date", "last_sample_date", "version", "aux_count", "feature_info"},
    .sort = "name A",
    .totals = {{{.under = "currently_used",
                 .name = "compute_1",
                 .expr = "String(sum(if( currently_used = 'TRUE', 1, 0))) + ' / ' + String(RowCount())",
                 .format = "[GENERAL]",
                 .align = Align::Center},
                {.under = "detected_usages",
                 .name = "compute_2",
                 .expr = "String(sum(if(  detected_usages > 0, 1, 0))) + ' / ' + String(RowCount())",
                 .format = "[General]",
                 .align = Align::Center}}},
}};

}  // namespace
}  // namespace orvex::halvard
