// d_sql_fullscan_list_12c: the cached cursors of every instance whose plans
// scan a table (or an index in full, fast full or skip mode) with a filter
// predicate, for chosen owners and parsing schemas and a window of
// last-active times; version 12 on: the cursor is matched by its full plan
// hash value too.

#include "sennic/access_pattern/d_sql_fullscan_list_12c.sql.h"
#include "sennic/access_pattern/fullscan_columns.h"

namespace orvex::sennic {
namespace {

const dw::Registrar d_sql_fullscan_list_12c{fullscan_list("d_sql_fullscan_list_12c", d_sql_fullscan_list_12c_sql)};

}  // namespace
}  // namespace orvex::sennic
