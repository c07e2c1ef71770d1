#pragma once
// The one presentation of the ASH samples of a cursor that
// d_sql_analysis_ash and its 10g variant share: retrieval arguments,
// columns, row buttons, display order and row count.

#include <string>

#include "host/datawindow/object_def.h"

namespace orvex::sennic {

// The object of that name over the statement.
dw::ObjectDef sql_analysis_ash(std::string name, std::string sql);

}  // namespace orvex::sennic
