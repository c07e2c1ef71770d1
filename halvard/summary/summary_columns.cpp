/*
 * Builds the column lists, placements and totals line of three summary pages, each registered by a
 * history object and a current-data object. The registrars call these functions while
 * namespace-scope constants are being constructed, so the results are put together from literals
 * and host columns inside each call, without a variable kept here. Placements, sort keys and
 * totals refer to columns by name, so renaming a column means changing those too.
 */
#include "halvard/summary/summary_columns.h"

#include <string>

#include "host/app/sql_stat_columns.h"

namespace orvex::halvard {

using dw::Align;
using dw::Type;

namespace {

dw::Column number(const char* name, const char* header, const char* format, Align align = Align::Right) {
  return {.name = name, .type = Type::Number, .header = header, .format = format, .align = align};
}

}  // namespace

// Both performance objects name stat_type in their suppress list. stat_no is hidden but can still
// be read from a row, as the history tests do.
std::vector<dw::Column> performance_columns() {
  return {{.name = "stat_no", .type = Type::Number, .shown = false},
          {.name = "stat_type", .header = "항목구분", .format = "[general]"},
          {.name = "stat_disp_name", .header = "항목명", .format = "[general]"},
          {.name = "stat_unit", .header = "단위", .format = "[general]", .align = Align::Center},
          number("val_tot", "Total Value", "#,##0.0 "),
          number("val_prcnt", "DB time %", "#,##0.0 "),
          number("val_ps", "Value Per Sec", "#,##0.00 "),
          {.name = "val_memo", .header = "비고", .format = "[general]"}};
}

// Each x is the previous x plus its width and a gap of 13 or 14 units: 14 + 626 + 14 = 654 for
// stat_disp_name. Widening a column therefore moves each x after it. The hidden stat_no has no
// place.
std::vector<dw::Placement> performance_places() {
  return {{"stat_type", 14, 626},  {"stat_disp_name", 654, 1591}, {"stat_unit", 2258, 315},
          {"val_tot", 2587, 581},  {"val_prcnt", 3182, 329},       {"val_ps", 3525, 379},
          {"val_memo", 3918, 1742}};
}

// Both segment objects sort by logical_reads descending, so that name is tied to their
// definitions.
std::vector<dw::Column> segment_columns() {
  return {number("no", "No", "[general]", Align::Center),
          {.name = "owner", .header = "Owner", .format = "[general]"},
          {.name = "table_name", .header = "Table Name", .format = "[general]"},
          {.name = "entity_name", .header = "Entity Name", .format = "[general]"},
          number("logical_reads", "Logical Reads", "#,##0 "),
          number("logical_reads_rate", "Logical Reads(%)", "#,##0.0 "),
          number("physical_reads", "Physical Reads", "#,##0 "),
          number("physical_reads_rate", "Physical Reads(%)", "#,##0.0 "),
          number("db_block_changes", "DB Block Changes", "#,##0 "),
          number("row_lock_waits", "Row Lock Waits", "#,##0 ")};
}

std::vector<dw::Placement> segment_places() {
  return {{"no", 0, 133},
          {"owner", 0, 370},
          {"table_name", 0, 800},
          {"entity_name", 0, 603},
          {"logical_reads", 0, 507},
          {"logical_reads_rate", 0, 466},
          {"physical_reads", 0, 402},
          {"physical_reads_rate", 0, 480},
          {"db_block_changes", 0, 489},
          {"row_lock_waits", 0, 425}};
}

std::vector<dw::Column> top_sql_columns() {
  // The host's SQL statistic columns by name, in this page's order.
  const std::vector<dw::Column> figures = app::sql_stat_figures();
  // Returns a copy of the host's column, so its header, format and alignment follow the host's
  // definition.
  const auto figure = [&](const std::string& name) {
    for (const dw::Column& c : figures)
      if (c.name == name) return c;
    // A name the host does not list still gives a column, carrying only that name, so the columns
    // after it keep their positions.
    return dw::Column{.name = name};
  };
  // time_rt is a fraction: 200 of 400 seconds gives 0.5, which the percent format shows as 50.0%.
  std::vector<dw::Column> columns = {
      number("no", "No", "[general]", Align::Left),
      {.name = "sql_id", .header = "SQL ID", .format = "[general]"},
      app::sql_stat_column("schema_name"),
      app::sql_stat_column("module"),
      number("time_rt", "DB Time%", "##0.0% "),
  };
  for (const char* c : {"sexec", "stime", "scpu", "swait"}) columns.push_back(figure(c));
  columns.push_back({.name = "fr_dtm", .type = Type::DateTime, .header = "First Exec Date", .format = "YYYY-MM-DD HH:MM"});
  columns.push_back({.name = "to_dtm", .type = Type::DateTime, .header = "Last Exec Date", .format = "YYYY-MM-DD HH:MM"});
  columns.push_back(number("aexec_per_day", "Exec Per Day", "#,##0.0 "));
  for (const char* c : {"atime", "acpu", "await", "arows", "agets", "aread", "aiowait", "srows", "sgets", "sread",
                        "siowait"})
    columns.push_back(figure(c));
  columns.push_back({.name = "sql_text", .header = "SQL Text", .format = "[general]"});
  columns.push_back({.name = "term_days", .type = Type::Number, .shown = false});
  return columns;
}

// The sum covers just the retrieved rows, so under the top-N limit it can stay below 100%.
dw::TotalLine top_sql_totals() {
  return {{.under = "sql_id", .name = "compute_2", .expr = "rowcount()", .format = "[GENERAL]"},
          {.under = "time_rt", .name = "compute_1", .expr = "sum(time_rt for all)", .format = "###.0%",
           .align = Align::Right}};
}

}  // namespace orvex::halvard
