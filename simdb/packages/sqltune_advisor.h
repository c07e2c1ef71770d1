#pragma once
// DBMS_SQLTUNE's SQL Tuning Advisor: CREATE_TUNING_TASK, EXECUTE_TUNING_TASK,
// REPORT_TUNING_TASK and DROP_TUNING_TASK, with the package's scope
// constants. The tasks live in DBA_ADVISOR_TASKS (and SIM$SQLTUNE_TASK), an
// execution's results in DBA_ADVISOR_SQLSTATS and DBA_SQLTUNE_PLANS.

#include <utility>
#include <vector>

#include "simdb/packages/packages.h"

namespace orvex::simdb {

std::vector<Routine> sqltune_advisor_routines();
std::vector<std::pair<std::string, Value>> sqltune_constants();

}  // namespace orvex::simdb
