#pragma once
// The demo instance: a deterministic picture of a busy three-instance
// cluster, written into a database that already holds the schema.
// Times are relative to `now`; the same `now` gives the same rows.
//
// What it holds, for scenarios and tests that look for something:
// - Database PRODDB on instances PRODDB1..PRODDB3 (hosts dbnode1..dbnode3,
//   19.0.0.0.0); instance 1's row and the database row are updated when the
//   base seeding wrote them, inserted otherwise. Rows already in GV$SESSION
//   (the current session's) keep their SIDs; the demo's PIDs follow theirs.
// - About 300 sessions: background processes, job-queue slaves (idle,
//   "jobq slave wait", but while the scheduler's timetable has a job on:
//   the statistics job on instance 1 in its maintenance window, SCHED_SVC's
//   stock sync on instance 2 from 22:10), the connection pools of SALES_APP (JDBC Thin Client
//   from was-app01..04 and PAY-APP01/02), WEB_RO reading SALES_APP, the
//   payroll batch HR_BATCH (instance 2, module HR_PAYROLL_APP), FIN_CORE
//   (FINAPP01/02, module FIN_GL_APP), the scheduler SCHED_SVC, RPT_USER at
//   "sqlplus@apphost2 (TNS V1-V3)", SYSTEM and SYS at SQL*Plus on the nodes,
//   the system's own sessions (OPS_MON, module "Orvex - Tarsel") and one of
//   an older copy of the tool (module "Orvex.exe"), a GoldenGate extract
//   (module "GoldenGate"), killed and sniped sessions, and a connection
//   still logging on (no user name yet).
// - SID 100 on every instance; SID 1187 on instance 2 only.
// - A blocking chain on a row of SALES_APP.INVENTORY: 1/312 (idle) blocks
//   1/644 and 2/875; 2/875 blocks 2/1093.
// - Sessions waiting on a partition of SALES_APP.ORDERS, on a subpartition
//   of FIN_CORE.LEDGER_ENTRIES_IX_ACCT (3/100) and on the id of a dropped
//   segment of HR_BATCH.PAYROLL_STAGE that DBA_OBJECTS no longer holds.
// - Sessions in PL/SQL: entering user packages (PKG_ORDER, PKG_PAYMENT,
//   PKG_PAYROLL, PKG_GL_POST, PKG_SCHED) and executing SYS's DBMS_LOCK.SLEEP,
//   SALES_APP.F_PRICE and PKG_PAYROLL.POST_LINES.
// - GV$SQL and GV$SQL_PLAN for every statement a session shows, on its
//   instance and child; recursive SQL parsed by SYS, the tools' SQL, three
//   literal variants of one count, a statement with a second child and plan
//   (instance 1), and the services' PL/SQL calls (no plan).
// - Transactions (GV$TRANSACTION, its TX enqueue and TX lock) of every
//   session in one, with TADDR its ADDR: the chain's 1/312 (14/27/41873)
//   and 2/875 (38/5/9921), whose waiters request their TX in mode 6;
//   everyone changing a table holds it (and the month's or year's
//   partition) in TM mode 3, the chain's four on INVENTORY; transactions
//   idle for hours; SMON's on instance 1; every user session's AE lock.
// - Counters that move with the clock for every session (time model,
//   statistics, wait events): a working session's grow, an idle one's stand;
//   the cursors the working sessions run grow by their work (GV$SQL), the
//   instances' counters by all of it, the segments by what those cursors
//   touch.
// - Active-session history: a sample a second for the last hour, every
//   tenth in the repository for two days; hourly snapshots for eight days.
// - DBA_HIST_SQLSTAT: in every snapshot of every instance, its five busiest
//   cursors by elapsed time, deltas after each cursor's averages (online
//   work busier by weekday, the batches by night); DBA_HIST_SQL_PLAN for
//   each statement and plan it keeps; DBA_HIST_SYS_TIME_MODEL, DBA_HIST_SYSSTAT and
//   DBA_HIST_SYSTEM_EVENT of every snapshot: the live counters at its end,
//   counting from the instance's start-up (instance 3 restarted this week
//   and counts again from 0).
// - Work areas of the running statements, of the cursors (one-pass and
//   multi-pass runs of the big reports, one cursor aged out), the histogram.
// - Redo: groups 1-3, 4-6, 7-9 of threads 1-3 with two members each, as
//   every instance lists them; switches since three days before the month
//   began, thread 1's nightly one exactly at midnight (so at the month's
//   start). SGA, parameters: log_buffer 128M, a 32G SGA, a 16G PGA target.
// - Every table's statistics (DBA_TABLES; ORDERS and LEDGER_ENTRIES
//   partitioned, PAYROLL_STAGE with statistics set by the payroll, not
//   gathered), its columns (DBA_TAB_COLUMNS, with frequency histograms on
//   the status columns and hybrid ones on CUSTOMERS.CUSTOMER_NAME and
//   ORDERS.CUSTOMER_ID) and every index's columns (DBA_IND_COLUMNS;
//   ORDER_ITEMS_PK and INVENTORY_PK on two).
// - The source of the applications' packages, function and procedure
//   (DBA_SOURCE; SYS's packages have none): each cursor a program issued
//   stands at the line of its body that GV$SQL's PROGRAM_LINE# names.
// - DBA_HIST_SQLTEXT for every SQL ID of the shared pools, under the
//   database's DBID.
// - SALES_APP.PKG_ORDER_ARCHIVE (demo_plsql.cpp): a package whose statements
//   have all left the shared pools, its calling block still cached on
//   instance 1; the repository's hourly figures of PKG_ORDER's inserts, of
//   PKG_PAYMENT's and of the block calling PKG_ORDER.CREATE_ORDER (PKG_ORDER's
//   status update has none).
// - GV$SQL_PLAN_STATISTICS_ALL for every plan line, its statement line
//   carrying the cursor's executions, buffer gets, reads, time and rows.
// - Bind captures: GV$SQL_BIND_CAPTURE for every cached cursor with binds,
//   DBA_HIST_SQLBIND in every snapshot the repository keeps the SQL ID for
//   (now and then a value missing or a position not captured).
// - Privileges: SYSTEM (the session user) holds ADVISOR through DBA, OPS_MON
//   through ORVEX_MONITOR's role OEM_ADVISOR, DBSNMP directly; the
//   application users hold none.
// - The scheduler (demo_scheduler.cpp): Oracle's jobs with a week of runs,
//   DBSNMP.BSLN_MAINTAIN_STATS_JOB's last one failed (ORA-06550), the
//   repository's OPS_MON.JOB_MAWR_CREATE_SNAPSHOT, SCHED_SVC's
//   NIGHTLY_STOCK_SYNC nightly on instance 2, FIN_CORE.GL_MONTH_CLOSE
//   disabled, HR_BATCH.PAYROLL_YEAR_END never run; the maintenance clients
//   with a task each, their window groups over the seven weekday windows and
//   a month of history, one statistics run in each window that opened, a
//   few minutes after it opened (the job's session, its cursors, their
//   repository rows, its operations and its tables' LAST_ANALYZED follow
//   the same runs). SYSTEM holds CREATE JOB through DBA.
// - DBA_DATA_FILES: files 1 to 16, the applications' in 5 to 14, the files
//   the sessions and the history wait on.
// - SYSAUX (demo_awr.cpp): the segments of eight occupants (8,416 MB in its
//   12 GB file) and GV$SYSAUX_OCCUPANTS agreeing with them on every
//   instance, SM/AWR the largest (6,144 MB); the repository's settings
//   (DBA_HIST_WR_CONTROL) an hour and eight days, Top-N SQL DEFAULT.
// - Resources: 32 CPUs and 64 GB per node (GV$OSSTAT); the PGA statistics
//   near the sum of the processes' PGA, each process's memory by category;
//   the system metrics of group 2 (60-second samples, the last hour) and
//   group 3 (15-second, the last three minutes), the services' metrics of
//   groups 6 and 10 (60 and 5 seconds): samples that follow the clock, each
//   instance beginning them at its own second (group 2: :07, :23, :41;
//   group 3: :04, :06, :02; the 5-second samples together). A metric of
//   counters is their rate, a service's its sessions'.
// - The shared pools' statements fall into every band of average elapsed
//   time, from under 0.01 s to over 100 s, business SQL among them.
// - Real-time SQL monitoring (GV$SQL_MONITOR, GV$SQL_PLAN_MONITOR): every
//   session running a statement of five seconds or more an execution for
//   five seconds or more (EXECUTING: the scheduler's jobs while they run,
//   FIN_CORE's unbalanced journals, RPT_USER's top customers twice, WEB_RO's
//   daily sales), and since yesterday evening the executions of those
//   statements and of SYSTEM's parallel GV$SESSION count (with a server on
//   each other instance): DONE, DONE (ALL ROWS), one DONE (FIRST N ROWS) and
//   one DONE (ERROR) (ORA-01013, instance 3); an execution by a session that
//   has logged off since has a SID no session has now (from 2300).
// - The instances' own views (demo_instance.cpp): GV$PARAMETER as
//   GV$SYSTEM_PARAMETER; resource limits whose sessions and processes are
//   the rows GV$SESSION and GV$PROCESS list; the repository's start-ups
//   (DBA_HIST_DATABASE_INSTANCE) since the database's creation, each
//   instance's last the one GV$INSTANCE shows, instance 3 up twice on its
//   patching day; alert logs with every log switch of GV$LOG_HISTORY, that
//   restart, and ORA- errors of the running work (older entries with CR LF,
//   newer with LF); the features the cluster uses, some under the release
//   before its upgrade; the partitions of the partitioned tables; the
//   automatic statistics job's runs of the scheduler's windows, each with
//   the tables it gathered, with STALE_PERCENT set to 5.
// - The snapshot repository (demo_repository.cpp) in SYSTEM's own schema:
//   settings 1, 7, 3, 30; a snapshot an hour for the last eight days from
//   instance 1's workload (the first, after installation, invalid and
//   covering the time since start-up); tables, key indexes, segments and
//   comments in the dictionary; SYSTEM.JOB_MAWR_CREATE_SNAPSHOT hourly and
//   scheduled (OPS_MON's older job stays beside it).

#include <sqlite3.h>

#include <memory>
#include <optional>
#include <vector>

#include "host/runtime/value.h"
#include "simdb/database.h"

namespace orvex::simdb {

namespace demo {
// A group of the demo that open_demo writes when first needed, and the
// tables it writes (a table is whole once the last group naming it is
// written); in the order the groups are written.
struct DeferredTables {
  const char* name;
  std::vector<const char*> tables;
};
const std::vector<DeferredTables>& deferred_tables();
}  // namespace demo

// Writes the whole demo instance. Throws std::runtime_error when a write
// fails; nothing is left written then.
void seed_demo(sqlite3* db, DateTime now);

// A database in memory holding the demo instance laid out around `now` (the
// database's clock when none). Its sessions and what they stand on are
// written at once, each later group (deferred_tables) when a statement first
// reads or writes one of its tables; the rows are the same as seed_demo's,
// whatever is read first. Throws OraError or std::runtime_error.
std::unique_ptr<Database> open_demo(std::optional<DateTime> now);

}  // namespace orvex::simdb
