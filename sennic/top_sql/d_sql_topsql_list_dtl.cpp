// d_sql_topsql_list_dtl: the top-SQL sheet's panel of the current SQL, one
// row the sheet fills field by field (no query): the list row's schema,
// module, action and text, and four fields of the SQL's tuning worksheet
// record. The labels are fields of their own, so the sheet can hide the
// name and status with their labels.

#include "host/datawindow/object_def.h"

namespace orvex::sennic {
namespace {

dw::Computed label(const char* name, const char* text) {
  return {.name = name, .expr = std::string("'") + text + "'"};
}

const dw::Registrar d_sql_topsql_list_dtl{{
    .name = "d_sql_topsql_list_dtl",
    .style = dw::Style::FreeForm,
    .columns = {{.name = "schema_name"},
                {.name = "module"},
                {.name = "action"},
                {.name = "sql_text", .look = dw::Look{.font = rt::fixedsys_font()}},
                {.name = "sql_name"},
                {.name = "sql_status"},
                {.name = "anal_memo"},
                {.name = "tun_memo"}},
    .computed = {label("schema_name_t", "Schema : "),
                 label("module_t", "Module : "),
                 label("action_t", "Action : "),
                 label("sql_name_t", "SQL name : "),
                 label("sql_status_t", "SQL status : ")},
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
