#pragma once
// The one layout of the full-scan finder's two variants (before and from
// version 12), which differ only in their statement.

#include <string>

#include "host/datawindow/object_def.h"

namespace orvex::sennic {

dw::ObjectDef fullscan_list(std::string name, std::string sql);

}  // namespace orvex::sennic
