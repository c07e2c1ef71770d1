#pragma once
// DBMS_SQLTUNE.REPORT_SQL_MONITOR: the report of one monitored execution,
// built from GV$SQL_MONITOR (the coordinator's entry and those of its
// parallel execution servers) and GV$SQL_PLAN_MONITOR (the plan lines of
// every entry of the execution).
//
// The execution is the latest by start whose entries match every argument
// given of SQL_ID, SESSION_ID, SESSION_SERIAL, SQL_EXEC_START, SQL_EXEC_ID
// and INST_ID (an argument left null matches every entry). None: the
// report is null.
//
// TYPE 'TEXT' lays the report out as Oracle prints it: the title "SQL
// Monitoring Report", the SQL text, Global Information (status, instance,
// session, SQL ID, execution id, its start, refresh times, duration,
// module and action, service, program), an error block for an execution
// that failed, Global Stats (each figure the execution has, summed over
// its processes), the plan lines with their estimates and what each did,
// and for a parallel execution its processes. REPORT_LEVEL 'BASIC' leaves
// the plan and the processes out. TYPE 'HTML' gives the same facts as an
// HTML document, every text escaped. Lines end in LF. 'XML' and 'ACTIVE'
// are not modelled (ORA-03001), any other TYPE is refused (ORA-20000), and
// so is a filter argument the model does not apply (ORA-03001).

#include "simdb/packages/packages.h"

namespace orvex::simdb {

// The routine, for DBMS_SQLTUNE's registration.
Routine report_sql_monitor_routine();

}  // namespace orvex::simdb
