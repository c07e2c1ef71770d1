#pragma once
// The one name both exports of w_ins_manual_awr give their files.

#include <string>
#include <string_view>

#include "host/runtime/value.h"

namespace orvex::halvard {

// "Manual_AWR_" + server + "_" + begin "YYYYMMDD_HHMMSS" + "-" + end
// "YYYYMMDD_HHMMSS", the server made a file-name part first ("sim:empty"
// gives "sim_empty"; an empty one stays empty).
std::string export_file_stem(std::string_view server, const DateTime& begin, const DateTime& end);

}  // namespace orvex::halvard
