// d_sql_topsql_list_dtl: the top-SQL sheet's panel of the current SQL, one
// row the sheet fills field by field (no query): the list row's schema,
// module, action and text, and four fields of the SQL's tuning worksheet
// record. The labels are fields of their own, so the sheet can hide the
// name and status with their labels.

#include "host/datawindow/object_def.h"

namespace orvex::sennic {
namespace {

// The labelled fields stand in a column on the left, a line of 88 units
// each (the memo fields three lines high); sql_text fills the panel to the
// right of them, as large as the sheet's resize keeps it.
constexpr int kLine = 88;

dw::Geometry at_line(int x, int width, int line, int lines = 1) {
  return {.x = x, .y = 4 + line * kLine, .width = width, .height = lines * kLine - 12};
}

dw::Column field(const char* name, int line, int lines = 1) {
  return {.name = name, .geometry = at_line(398, 878, line, lines)};
}

dw::Computed label(const char* name, const char* text, int line) {
  return {.name = name, .expr = std::string("'") + text + "'", .geometry = at_line(9, 380, line)};
}

const dw::Registrar d_sql_topsql_list_dtl{{
    .name = "d_sql_topsql_list_dtl",
    .style = dw::Style::FreeForm,
    .columns = {field("schema_name", 0),
                field("module", 1),
                field("action", 2),
                {.name = "sql_text",
                 .geometry = {.x = 1294, .y = 4, .width = 4030, .height = 1050},
                 .look = dw::Look{.font = rt::fixedsys_font()}},
                field("sql_name", 3),
                field("sql_status", 4),
                field("anal_memo", 5, 3),
                field("tun_memo", 8, 3)},
    .computed = {label("schema_name_t", "Schema : ", 0),
                 label("module_t", "Module : ", 1),
                 label("action_t", "Action : ", 2),
                 label("sql_name_t", "SQL name : ", 3),
                 label("sql_status_t", "SQL status : ", 4)},
    .form = {{{.name = "schema_name_t"}, {.name = "schema_name"}},
             {{.name = "module_t"}, {.name = "module"}},
             {{.name = "action_t"}, {.name = "action"}},
             {{.name = "sql_name_t"}, {.name = "sql_name"}},
             {{.name = "sql_status_t"}, {.name = "sql_status"}},
             {{.text = "Analysis   \rMemo : "}, {.name = "anal_memo"}},
             {{.text = "Tuning   \rMemo : "}, {.name = "tun_memo"}},
             {{.name = "sql_text"}}},
}};

}  // namespace
}  // namespace orvex::sennic
