// d_sql_fullscan_list: the cached cursors of every instance whose plans
// scan a table (or an index in full, fast full or skip mode) with a filter
// predicate, for chosen owners and parsing schemas and a window of
// last-active times; databases before version 12: the full plan hash value
// repeats the plan hash value.

#include "sennic/access_pattern/d_sql_fullscan_list.sql.h"
#include "sennic/access_pattern/fullscan_columns.h"

namespace orvex::sennic {
namespace {

const dw::Registrar d_sql_fullscan_list{fullscan_list("d_sql_fullscan_list", d_sql_fullscan_list_sql)};

}  // namespace
}  // namespace orvex::sennic
