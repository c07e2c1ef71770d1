// d_com_search_tablename: the pick list of one owner's tables whose name
// contains a text (compared in upper case; all of them for an empty text).
#include "host/app/d_com_search_tablename.sql.h"
#include "host/app/host_object.h"

namespace orvex::app {
namespace {

using dw::Align;
using dw::Type;

const HostObject d_com_search_tablename{{
    .name = "d_com_search_tablename",
    .sql = d_com_search_tablename_sql,
    .args = {{"as_text", Type::Text}, {"as_owner", Type::Text}},
    .columns = {{.name = "table_name", .header = "Table Name"},
                {.name = "owner", .header = "Owner"},
                {.name = "num_rows", .type = Type::Number, .header = "Num Rows", .format = "#,##0",
                 .align = Align::Right},
                {.name = "last_analyzed", .type = Type::DateTime, .header = "Last Analyzed",
                 .format = "yyyy-mm-dd hh:mm:ss"}},
}};

}  // namespace
}  // namespace orvex::app
