// d_com_search_programname: the pick list of PL/SQL programs, the units
// that issue SQL (procedures, functions, package and type bodies,
// triggers), whose "OWNER.NAME" begins with a text, in upper case (all of
// them for an empty text), each named "OWNER.NAME". With `as_names` "NAME"
// each is named by its bare name, and a text that begins its name finds it
// too. A pick gives the name, the object id, the type and the owner.
#include "host/app/d_com_search_programname.sql.h"
#include "host/app/host_object.h"

namespace orvex::app {
namespace {

using dw::Type;

const HostObject d_com_search_programname{{
    .name = "d_com_search_programname",
    .sql = d_com_search_programname_sql,
    .args = {{"as_text", Type::Text}, {"as_names", Type::Text}},
    .columns = {{.name = "program_name", .header = "Program Name"},
                {.name = "object_id", .type = Type::Number, .header = "Object ID"},
                {.name = "object_type", .header = "Type"},
                {.name = "owner", .header = "Owner"}},
}};

}  // namespace
}  // namespace orvex::app
