#pragma once
// The SQL search lists' columns: the text, the interval's two times under
// the given names and headers, the instance, the SQL ID, the SQL statistic
// figures, the plan hash value, module and schema.

#include <string>
#include <vector>

#include "host/datawindow/object_def.h"

namespace orvex::sennic {

std::vector<dw::Column> search_columns(const char* fr_name, const char* fr_header, const char* to_name,
                                       const char* to_header);

// The arguments both lists declare, in order.
std::vector<dw::Arg> search_args();

}  // namespace orvex::sennic
