#pragma once
// The demo instance: a deterministic picture of a busy three-instance
// cluster, written into a database that already holds the schema.
// Times are relative to `now`; the same `now` gives the same rows.

#include <sqlite3.h>

#include "host/runtime/value.h"

namespace orvex::simdb {

void seed_demo(sqlite3* db, DateTime now);

}  // namespace orvex::simdb
