#include "tolmar/session_lock/object_table.h"

#include "host/app/functions.h"
#include "host/app/globals.h"
#include "host/runtime/functions.h"

namespace orvex::tolmar {

void open_table_of_object(const Value& owner, const Value& name, const Value& type) {
  const Value ls_type = rt::Left(type, 5);
  Value ls_table_owner, ls_table_name;
  if (ls_type == Value("TABLE")) {
    ls_table_owner = owner;
    ls_table_name = name;
  } else if (ls_type == Value("INDEX")) {
    // The outcome is not examined: without a row the names stay empty.
    app::sqlnow.select_into(
        "SELECT TABLE_OWNER, TABLE_NAME FROM DBA_INDEXES WHERE OWNER = :as_owner AND INDEX_NAME = :as_index_name",
        {{.name = "as_owner", .type = db::ArgType::Text, .value = owner, .list = {}},
         {.name = "as_index_name", .type = db::ArgType::Text, .value = name, .list = {}}},
        {&ls_table_owner, &ls_table_name});
  }
  if (app::f_com_isnull(ls_table_name)) return;
  app::f_com_table(ls_table_owner, ls_table_name);
}

}  // namespace orvex::tolmar
