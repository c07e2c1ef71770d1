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

// Makes the demo's counters follow the load, each from its rate at its
// base time: the cursors', the sessions', the instances' and the segments'.
// The instances' growing counters (time model, statistics, wait events)
// count from the instance's start-up at that load, so the repository's
// snapshots of them never fall below 0 and a restart starts them from 0;
// counters that stand still keep what they hold. Rows a fixture seeds are
// not the demo's and keep their constant rates. Runs once the counters are
// written and before anything reads them at the clock; `now` is the demo's
// clock (DATE days).
void follow_day_shape(sqlite3* db, double now);

// The same for the metrics that are the counters' rates, whose levels are
// their rates at `now` (the demo's clock, as DATE days): once the metric
// series are written.
void follow_day_shape_in_metrics(sqlite3* db, double now);

// The same for the segment statistics by name, once they are written.
void follow_day_shape_in_segments(sqlite3* db);

}  // namespace orvex::simdb::demo
