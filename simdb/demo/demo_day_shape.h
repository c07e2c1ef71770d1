#pragma once
// The demo's load over the week (day_shape.tsv): how busy the cluster is at
// a moment, and how much work a counter does between two moments at that
// load. Times are DATE values (days since 1970-01-01, local time).

#include <sqlite3.h>

namespace orvex::simdb::demo {

// The load at a time, relative to a weekday's busiest hour.
double load_at(double days);

// The seconds of work from `from` to `to` measured at the load of `from`:
// the integral of load_at over the span, in seconds, divided by
// load_at(from). A counter growing at rate r at `from` has grown by
// r x shaped_seconds(from, to) at `to`; negative when `to` is earlier.
double shaped_seconds(double from, double to);

// Makes the demo's counters follow the load: every live counter (the
// cursors', the sessions', the instances', the segments') and the metrics
// that are their rates, each from its rate at its base time. Rows a fixture
// seeds are not the demo's and keep their constant rates.
void follow_day_shape(sqlite3* db);

}  // namespace orvex::simdb::demo
