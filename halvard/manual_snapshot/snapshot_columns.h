#pragma once
// What the snapshot statistics and readings objects share: the interval's
// times, the class, the instance and the name, and where the four shown
// ones stand.

#include <vector>

#include "host/datawindow/object_def.h"

namespace orvex::halvard {

// `begin_time`, `end_time`, `cls` (not shown), `inst_id`, `name`.
std::vector<dw::Column> snapshot_key_columns();

// The places of the shown key columns.
std::vector<dw::Placement> snapshot_key_places();

// A snapshot's value column, right-aligned in `format`.
dw::Column snapshot_value(const char* name, const char* header, const char* format);

}  // namespace orvex::halvard
