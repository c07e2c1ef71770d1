#pragma once
// Functions of the simulator's own views (never of the statements it runs):
// what the views that follow the clock compute their figures with.

#include <sqlite3.h>

namespace orvex::simdb {

// SIM$WAVE(seed, t): a smooth wave in -1..1 over the real position t, the
// same for the same arguments on every platform: between whole positions it
// eases from one hashed level to the next, with a second, faster layer on
// top. Null when an argument is null.
// SIM$SHAPED(base, t): the seconds of work from `base` to `t` at the demo's
// load over the week, measured at the load of `base` (demo_day_shape.h):
// a counter with rate r at its base time has grown by r x SIM$SHAPED at t.
void register_sim_functions(sqlite3* db);

// The wave itself, for the demo's own checks.
double sim_wave(long long seed, double t);

}  // namespace orvex::simdb
