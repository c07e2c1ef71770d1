// d_com_str_list: a list of text lines, one row a line in its one text
// column `str`. It has no statement: a sheet inserts its rows and the user
// types the lines; a new row's `str` is null.
#include "host/app/host_object.h"

namespace orvex::app {
namespace {

const HostObject d_com_str_list{{
    .name = "d_com_str_list",
    .columns = {{.name = "str", .type = dw::Type::Text, .header = "Text"}},
}};

}  // namespace
}  // namespace orvex::app
