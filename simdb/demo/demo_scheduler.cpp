// The scheduler: Oracle's own jobs of a 19c database with a week of runs
// (DBSNMP's baseline job failed its last run), the snapshot repository's
// job, the applications' batches (SCHED_SVC's stock sync each night; FIN_CORE's
// month close disabled; the payroll's year end never run), each shown
// running only while its timetable has a run on; and the automatic
// maintenance: three clients with a task each, their window groups over the
// seven weekday windows (weekdays 4 hours from 22:00, the weekend 20 hours
// from 06:00), and a month of the clients' history, one job per client and
// window, whose statistics jobs of the last week are in the run log. The
// statistics job's runs are the timetable's (stats_job_runs), which its
// session, its cursors and the optimizer's operations follow too.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "simdb/demo/demo_build.h"

namespace orvex::simdb::demo {
namespace {

// Intervals go into the tables as a count of microseconds, so seconds are multiplied by this.
constexpr double kMicros = 1e6;
constexpr double kDay = 86400;

// Rounds to a whole number of microseconds, so a binary fraction such as 2.4 s is stored as
// 2400000 without a stray tail.
Value interval(double seconds) { return Value(std::round(seconds * kMicros)); }

// An empty text of the table is a null of the view.
Value text_or_null(const char* s) {
  // The first character is read at once, so s must point at a string, if only an empty one. A
  // Value left as constructed stands for the null.
  Value v;
  if (*s) v = Value(s);
  return v;
}

// One row of the timetable. The runs are worked out from period and phase alone, while repeat is
// just the text shown to the user, so the two have to be kept in step by hand:
// "FREQ=HOURLY;BYMINUTE=5" goes with a period of 3600 and a phase of 300.
struct Job {
  const char* owner;
  const char* name;
  const char* creator;
  const char* type;
  const char* action;
  const char* schedule_type;
  const char* repeat;
  const char* enabled;
  const char* auto_drop;
  const char* state;
  // With 0 the job gets no planned runs, and its last start, last duration and next run stay null
  // unless write_jobs sets them by name.
  double period;    // seconds between runs; 0: none in the week
  double phase;     // seconds after midnight of its first run of a day
  double duration;  // usual run, in seconds
  double cpu_share;
  // Added to the runs of the week to give RUN_COUNT. It also picks the START_DATE: above 0 the job
  // starts one day after the database was created, at 0 it starts 900 days after.
  double older_runs;  // runs before the week shown
  const char* comments;
};

// The order of the rows matters, because plan_jobs draws its random numbers while walking them: a
// job with a period put in the middle changes the times and durations of those after it. Three
// jobs are also looked up by name in the code below, so renaming one of them drops its special
// handling.
const Job kJobs[] = {
    {"SYS", "PURGE_LOG", "SYS", "STORED_PROCEDURE", "", "NAMED", "", "TRUE", "FALSE", "SCHEDULED", kDay, 3 * 3600,
     2.4, 0.6, 1092, "purge log job"},
    {"SYS", "CLEANUP_ONLINE_IND_BUILD", "SYS", "PLSQL_BLOCK", "declare\n  myinterval number;\nbegin\n  "
     "myinterval := dbms_pdb.cleanup_task (1);\nend;", "CALENDAR", "FREQ = HOURLY; INTERVAL = 1", "TRUE", "FALSE",
     "SCHEDULED", 3600, 1501, 0.05, 0.8, 26208, "Cleanup Online Index Build"},
    {"SYS", "CLEANUP_TAB_IOT_PMO", "SYS", "PLSQL_BLOCK", "declare\n  myinterval number;\nbegin\n  "
     "myinterval := dbms_pdb.cleanup_task (2);\nend;", "CALENDAR", "FREQ = HOURLY; INTERVAL = 1", "TRUE", "FALSE",
     "SCHEDULED", 3600, 1563, 0.04, 0.8, 26208, "Cleanup Tables after IOT PMO"},
    {"SYS", "CLEANUP_TRANSIENT_TYPE", "SYS", "PLSQL_BLOCK", "declare\n  myinterval number;\nbegin\n  "
     "myinterval := dbms_pdb.cleanup_task (3);\nend;", "CALENDAR", "FREQ = HOURLY; INTERVAL = 2", "TRUE", "FALSE",
     "SCHEDULED", 7200, 1740, 0.08, 0.7, 13104, "Cleanup Transient Types"},
    {"SYS", "PMO_DEFERRED_GIDX_MAINT_JOB", "SYS", "PLSQL_BLOCK",
     "dbms_part.cleanup_gidx_internal(       noop_okay_in => TRUE);", "CALENDAR", "FREQ=DAILY; BYHOUR=02; BYMINUTE=0; BYSECOND=0",
     "TRUE", "FALSE", "SCHEDULED", kDay, 2 * 3600, 0.6, 0.5, 1092, "Oracle defined automatic index maintenance"},
    {"SYS", "RSE$CLEAN_RECOVERABLE_SCRIPT", "SYS", "PLSQL_BLOCK", "sys.dbms_streams_auto_int.clean_recoverable_script;",
     "CALENDAR", "freq=daily;byhour=0;byminute=0;bysecond=0", "TRUE", "FALSE", "SCHEDULED", kDay, 0, 0.2, 0.7, 1092,
     "auto clean job for recoverable script"},
    {"SYS", "SM$CLEAN_AUTO_SPLIT_MERGE", "SYS", "PLSQL_BLOCK", "sys.dbms_auto_split_merge_int.clean_auto_split_merge;",
     "CALENDAR", "freq=daily;byhour=0;byminute=0;bysecond=0", "TRUE", "FALSE", "SCHEDULED", kDay, 0, 0.1, 0.7, 1092,
     "auto clean job for auto split merge"},
    {"SYS", "DRA_REEVALUATE_OPEN_FAILURES", "SYS", "STORED_PROCEDURE", "", "NAMED", "", "TRUE", "FALSE", "SCHEDULED",
     0, 0, 0, 0, 11, "Reevaluate open failures for DRA"},
    {"SYS", "LOAD_OPATCH_INVENTORY", "SYS", "PLSQL_BLOCK", "begin dbms_qopatch.opatch_inv_refresh_job(); end;",
     "ONCE", "", "TRUE", "TRUE", "SCHEDULED", 0, 0, 0, 0, 0, "Load opatch inventory on all RAC nodes"},
    {"SYS", "FILE_WATCHER", "SYS", "", "", "NAMED", "", "FALSE", "FALSE", "DISABLED", 0, 0, 0, 0, 0,
     "File watcher job"},
    {"SYS", "HM_CREATE_OFFLINE_DICTIONARY", "SYS", "", "", "NAMED", "", "FALSE", "FALSE", "DISABLED", 0, 0, 0, 0, 0,
     "Create offline dictionary in ADR for DRA name translation"},
    {"SYS", "XMLDB_NFS_CLEANUP_JOB", "SYS", "STORED_PROCEDURE", "dbms_xdbutil_int.cleanup_expired_nfsclients",
     "CALENDAR", "Freq=minutely;interval=5", "FALSE", "FALSE", "DISABLED", 0, 0, 0, 0, 0, ""},
    {"ORACLE_OCM", "MGMT_CONFIG_JOB", "ORACLE_OCM", "STORED_PROCEDURE", "ORACLE_OCM.MGMT_CONFIG.collect_config",
     "WINDOW_GROUP", "", "TRUE", "FALSE", "SCHEDULED", 0, 0, 0, 0, 156, "Configuration collection job."},
    {"ORACLE_OCM", "MGMT_STATS_CONFIG_JOB", "ORACLE_OCM", "STORED_PROCEDURE", "ORACLE_OCM.MGMT_CONFIG.collect_stats",
     "CALENDAR", "freq=monthly;interval=1;bymonthday=1;byhour=01;byminute=01;bysecond=01", "TRUE", "FALSE",
     "SCHEDULED", 0, 0, 0, 0, 36, "OCM Statistics collection job."},
    {"DBSNMP", "BSLN_MAINTAIN_STATS_JOB", "SYS", "", "", "NAMED", "", "TRUE", "FALSE", "SCHEDULED", 7 * kDay, 0, 1.2,
     0.5, 155, "Oracle defined automatic moving window baseline statistics computation job"},
    {"OPS_MON", "JOB_MAWR_CREATE_SNAPSHOT", "OPS_MON", "PLSQL_BLOCK", "BEGIN PKG_MAWR.CREATE_SNAPSHOT; END;",
     "CALENDAR", "FREQ=MINUTELY;INTERVAL=10", "TRUE", "FALSE", "SCHEDULED", 600, 0, 3.2, 0.7, 52416,
     "Manual AWR snapshot"},
    {"SALES_APP", "ORDER_ARCHIVE_DAILY", "SALES_APP", "STORED_PROCEDURE", "SALES_APP.PKG_ORDER.ARCHIVE_CLOSED",
     "CALENDAR", "FREQ=DAILY;BYHOUR=1;BYMINUTE=30", "TRUE", "FALSE", "SCHEDULED", kDay, 5400, 742, 0.35, 410,
     "Moves closed orders to the archive"},
    {"FIN_CORE", "GL_POST_HOURLY", "FIN_CORE", "STORED_PROCEDURE", "FIN_CORE.PKG_GL_POST.POST_PENDING", "CALENDAR",
     "FREQ=HOURLY;BYMINUTE=5", "TRUE", "FALSE", "SCHEDULED", 3600, 300, 48.5, 0.55, 9840,
     "Posts pending journal lines to the ledger"},
    {"FIN_CORE", "GL_MONTH_CLOSE", "FIN_CORE", "STORED_PROCEDURE", "FIN_CORE.PKG_GL_POST.CLOSE_MONTH", "CALENDAR",
     "FREQ=MONTHLY;BYMONTHDAY=-1;BYHOUR=23", "FALSE", "FALSE", "DISABLED", 0, 0, 0, 0, 14,
     "Month-end close; run by hand since the ledger migration"},
    {"HR_BATCH", "PAYROLL_NIGHTLY", "HR_BATCH", "STORED_PROCEDURE", "HR_BATCH.PKG_PAYROLL.RUN_NIGHTLY", "CALENDAR",
     "FREQ=DAILY;BYHOUR=0;BYMINUTE=15", "TRUE", "FALSE", "SCHEDULED", kDay, 900, 1385, 0.6, 380,
     "Nightly payroll calculation"},
    {"HR_BATCH", "PAYROLL_YEAR_END", "HR_BATCH", "STORED_PROCEDURE", "HR_BATCH.PKG_PAYROLL.CLOSE_YEAR", "CALENDAR",
     "FREQ=YEARLY;BYMONTH=1;BYMONTHDAY=2;BYHOUR=1", "TRUE", "FALSE", "SCHEDULED", 0, 0, 0, 0, 0,
     "Year-end payroll close"},
    {"SCHED_SVC", "NIGHTLY_STOCK_SYNC", "SCHED_SVC", "STORED_PROCEDURE", "SCHED_SVC.PKG_SCHED.RUN_JOB",
     "CALENDAR", "FREQ=DAILY;BYHOUR=22;BYMINUTE=10", "TRUE", "FALSE", "SCHEDULED", kDay, 22 * 3600 + 10 * 60, 1610, 0.4,
     402, "Synchronises stock levels with the warehouses"},
};

// A run as the log shows it. requested is the moment the timetable asks for, started the slightly
// later moment it began; duration and cpu are in seconds, and error is 0 for a run that succeeded.
struct Run {
  const char* owner;
  std::string name;
  DateTime requested, started;
  double duration, cpu;
  int instance;
  std::string status;
  double error;
  std::string info;
};

// Midnight of now's day, minus whole days.
DateTime midnight(DateTime now, int days_back) { return now.date_part().add_days(-days_back); }

// Gives the text "sid,serial#" and takes two numbers from the caller's generator, so an extra call
// shifts what the caller draws next.
std::string job_session(Rng& rng) {
  return std::to_string(rng.between(20, 1900)) + "," + std::to_string(rng.between(1000, 60000));
}

// A window group's next start as the view writes it (a timestamp with
// time zone, as text).
std::string tz_stamp(DateTime t) {
  static const char* kMonths[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                  "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
  // On a 12-hour clock both midnight and noon are written as 12. Hour 0 gives 12 AM, hour 12 gives
  // 12 PM and hour 22 gives 10 PM.
  const int h = t.hour() % 12 == 0 ? 12 : t.hour() % 12;
  char buf[64];
  std::snprintf(buf, sizeof buf, "%02d-%s-%02d %02d.%02d.%02d.000000 %s +00:00", t.day(), kMonths[t.month() - 1],
                t.year() % 100, h, t.minute(), t.second(), t.hour() < 12 ? "AM" : "PM");
  return buf;
}

// A job's runs of the last week, oldest first; the last may still be going
// on at the clock.
struct PlannedJob {
  // Points into the constant table kJobs, so it stays valid after plan_jobs has returned its
  // vector.
  const Job* job;
  std::vector<Run> runs;
  // Looks at the last run alone, as the runs are in time order. At the exact moment of its end a
  // run counts as finished. The answer changes once that last run has been removed, so ask before
  // taking it off.
  bool running(DateTime now) const {
    return !runs.empty() && now < runs.back().started.add_seconds(runs.back().duration);
  }
};

// Works out the runs from the timetable on every call instead of keeping them. With the same
// cluster the result is the same, which is why write_jobs, job_running_since and job_runs_ended
// agree on when a job started and how long it took.
std::vector<PlannedJob> plan_jobs(const Cluster& cluster) {
  // A fixed seed, so that repeated calls draw the same numbers.
  Rng rng(0x5C4ED);
  const DateTime now = cluster.now;
  const DateTime week_ago = now.add_days(-7);
  std::vector<PlannedJob> planned;
  for (const Job& j : kJobs) {
    PlannedJob p{&j, {}};
    if (j.period > 0) {
      // Starts at a midnight that lies before the week, so that adding whole periods keeps the
      // phase, and the check below drops what is too old. With the clock at 14:00, a daily job of
      // 03:00 loses its first two dates and keeps seven runs. A period of seven days starting at
      // midnight keeps exactly one, at yesterday's midnight.
      for (DateTime t = midnight(now, 8).add_seconds(j.phase); t < now; t = t.add_seconds(j.period)) {
        if (t < week_ago) continue;
        // The values in braces are evaluated from left to right, so the start delay is drawn
        // before the instance, and the duration after both. Changing that order changes the whole
        // plan from here on.
        Run r{j.owner, j.name, t, t.add_seconds(rng.real(0.005, 0.9)), 0, 0, rng.between(1, 3), "SUCCEEDED", 0, ""};
        // The usual duration varies from 0.8 to 1.25 times and is rounded to milliseconds: a job
        // of 1385 s takes between 1108 s and 1731.25 s. CPU time is a fixed share of the result,
        // so it stays below the elapsed time as long as cpu_share is below 1.
        r.duration = std::round(j.duration * rng.real(0.8, 1.25) * 1000) / 1000;
        r.cpu = std::round(r.duration * j.cpu_share * 1000) / 1000;
        p.runs.push_back(r);
      }
    }
    // The stock sync runs where its session does.
    if (std::string(j.name) == "NIGHTLY_STOCK_SYNC")
      for (Run& r : p.runs) r.instance = 2;
    // The last run is overwritten in place, after its random numbers have been drawn, so the
    // failure leaves the draws of the following jobs alone. The check for runs protects back()
    // should the job lose its period.
    if (std::string(j.name) == "BSLN_MAINTAIN_STATS_JOB" && !p.runs.empty()) {
      Run& failed = p.runs.back();
      failed.status = "FAILED";
      failed.error = 6550;
      failed.duration = 0.412;
      failed.cpu = 0.031;
      failed.info =
          "ORA-06550: line 1, column 807:\nPLS-00201: identifier 'DBSNMP.BSLN_INTERNAL' must be declared\n"
          "ORA-06550: line 1, column 807:\nPL/SQL: Statement ignored";
    }
    planned.push_back(std::move(p));
  }
  return planned;
}

// Writes one DBA_SCHEDULER_JOBS row per job of the table and appends the finished runs to runs,
// from which write_scheduler makes the log. Both come from one plan, so a job's row and its log
// entries cannot contradict each other.
void write_jobs(Writer& out, const Cluster& cluster, std::vector<Run>& runs) {
  const DateTime now = cluster.now;
  for (PlannedJob& p : plan_jobs(cluster)) {
    const Job& j = *p.job;
    // A reference, not a copy: removing a run from own also removes it from p, so p.running has to
    // be asked before the pop_back below.
    std::vector<Run>& own = p.runs;
    // The run going on now has no log entry yet.
    const bool running = p.running(now);
    Value last_start, last_duration, next_run;
    if (!own.empty()) {
      // The last start is that of the newest run, even one still going on. The next run counts
      // from the requested time and not from the actual start, so the small start delays do not
      // add up.
      last_start = Value(own.back().started);
      next_run = Value(own.back().requested.add_seconds(j.period));
      if (running) own.pop_back();
      // Read after the run in progress has been taken off, so this is the duration of the last
      // finished run. If there is none, it stays null.
      if (!own.empty()) last_duration = interval(own.back().duration);
    }
    // Its period is 0, so the block above gives it no next run; the date is set here to match its
    // yearly repeat text, 2 January at 01:00.
    if (std::string(j.name) == "PAYROLL_YEAR_END") next_run = Value(DateTime::from_civil(now.year() + 1, 1, 2, 1, 0, 0));
    const bool failed_last = std::string(j.name) == "BSLN_MAINTAIN_STATS_JOB";
    // own no longer holds a run in progress, so RUN_COUNT adds it back as one. For the hourly
    // ledger job with 167 finished runs and one going on, that is 9840 + 167 + 1 = 10008, and the
    // number stays the same when that run ends.
    out.insert("DBA_SCHEDULER_JOBS",
               {{"OWNER", j.owner},
                {"JOB_NAME", j.name},
                {"JOB_STYLE", "REGULAR"},
                {"JOB_CREATOR", j.creator},
                {"JOB_TYPE", text_or_null(j.type)},
                {"JOB_ACTION", text_or_null(j.action)},
                {"SCHEDULE_TYPE", j.schedule_type},
                {"START_DATE", Value(cluster.created.add_days(j.older_runs > 0 ? 1 : 900))},
                {"REPEAT_INTERVAL", text_or_null(j.repeat)},
                {"ENABLED", j.enabled},
                {"AUTO_DROP", j.auto_drop},
                {"STATE", running ? "RUNNING" : j.state},
                {"RUN_COUNT", Value(j.older_runs + static_cast<double>(own.size()) + (running ? 1 : 0))},
                {"FAILURE_COUNT", Value(failed_last ? 1 : 0)},
                {"LAST_START_DATE", last_start},
                {"LAST_RUN_DURATION", last_duration},
                {"NEXT_RUN_DATE", next_run},
                {"COMMENTS", text_or_null(j.comments)}});
    runs.insert(runs.end(), own.begin(), own.end());
  }
}

// One automatic maintenance task with the names it has in the different views. Characters 7 and 8
// of job_prefix are also cut out as the CLIENT_TAG, so "ORA$AT_OS_OPT_SY_" gives "OS" and a new
// prefix has to keep that layout.
struct Client {
  const char* name;
  const char* group;
  const char* task;
  const char* job_prefix;  // its jobs' names, before the job's number
  double job_minutes;      // a usual run
  int last_job;            // the number of its latest job
};

// The statistics client has to stay first: write_maintenance, stats_job_runs and job_runs_ended
// all take it as kClients[0].
const Client kClients[] = {
    {"auto optimizer stats collection", "ORA$AT_WGRP_OS", "gather_stats_prog", "ORA$AT_OS_OPT_SY_", 38, 3182},
    {"auto space advisor", "ORA$AT_WGRP_SA", "auto_space_advisor_prog", "ORA$AT_SA_SPC_SY_", 4, 3150},
    {"sql tuning advisor", "ORA$AT_WGRP_SQ", "AUTO_SQL_TUNING_PROG", "ORA$AT_SQ_SQL_SW_", 11, 3166},
};

// Indexed by day_of_week() - 1, where 1 is Sunday. The first three letters also serve as the byday
// code in the windows' repeat text.
const char* kWindowDays[] = {"SUNDAY", "MONDAY", "TUESDAY", "WEDNESDAY", "THURSDAY", "FRIDAY", "SATURDAY"};
const char* kWindowTitles[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

// A weekday's window: 22:00 for 4 hours, the weekend's 06:00 for 20.
double window_start_seconds(int day_of_week) { return day_of_week == 1 || day_of_week == 7 ? 6 * 3600 : 22 * 3600; }
// Together with the start times this closes every window at 02:00 on the next day, at least four
// hours before another opens, so no two windows are open at once.
double window_hours(int day_of_week) { return day_of_week == 1 || day_of_week == 7 ? 20 : 4; }

// The day's opening of the window of that weekday.
DateTime opening(DateTime day) { return day.date_part().add_seconds(window_start_seconds(day.day_of_week())); }

// Takes the opening time and not the clock, since a window still open at 01:00 belongs to the day
// before.
std::string window_name(DateTime opens) { return std::string(kWindowDays[opens.day_of_week() - 1]) + "_WINDOW"; }

// Writes the windows, their groups and, for each client, its client, history and task rows, all
// derived from one list of windows that runs from newest to oldest. Finished statistics jobs of
// the last week are added to runs for the log; the other clients' jobs are not.
void write_maintenance(Writer& out, const Cluster& cluster, std::vector<Run>& runs) {
  Rng rng(0xA070);
  const DateTime now = cluster.now;
  const std::vector<MaintenanceWindow> windows = maintenance_windows(cluster);
  const std::vector<StatsJobRun> stats_runs = stats_job_runs(cluster);

  for (int d = 1; d <= 7; ++d) {
    const std::string name = std::string(kWindowDays[d - 1]) + "_WINDOW";
    DateTime last;
    bool active = false;
    for (const MaintenanceWindow& w : windows)
      if (w.opens.day_of_week() == d) {
        // The list is newest first, so the first match is the latest opening of that weekday, and
        // the search can stop. It holds openings that have already passed, so comparing with the
        // closing time is enough to tell whether the window is open.
        last = w.opens;
        active = now < w.closes;
        break;
      }
    // Steps a day at a time until the opening is later than the clock and on the right weekday.
    // opening() is applied again after each step because the hour depends on the day: Friday 22:00
    // plus a day would be Saturday 22:00, but the Saturday window opens at 06:00. A window opening
    // exactly now gets next week's date.
    DateTime next = opening(now);
    while (next <= now || next.day_of_week() != d) next = opening(next.add_days(1));
    const char* day_name = kWindowDays[d - 1];
    const std::string byday = std::string(day_name).substr(0, 3);
    out.insert("DBA_SCHEDULER_WINDOWS",
               {{"OWNER", "SYS"},
                {"WINDOW_NAME", name},
                {"RESOURCE_PLAN", "DEFAULT_MAINTENANCE_PLAN"},
                {"SCHEDULE_TYPE", "CALENDAR"},
                {"START_DATE", Value(cluster.created)},
                {"REPEAT_INTERVAL", "freq=daily;byday=" + byday + ";byhour=" +
                                        (window_start_seconds(d) == 6 * 3600 ? std::string("6") : std::string("22")) +
                                        ";byminute=0; bysecond=0"},
                {"DURATION", interval(window_hours(d) * 3600)},
                {"WINDOW_PRIORITY", "LOW"},
                {"NEXT_START_DATE", Value(next)},
                {"LAST_START_DATE", Value(last)},
                {"ENABLED", "TRUE"},
                {"ACTIVE", active ? "TRUE" : "FALSE"},
                {"COMMENTS", std::string(kWindowTitles[d - 1]) + " window for maintenance tasks"}});
  }
  // The old weekend and weeknight windows, in no group, never opened here.
  out.insert("DBA_SCHEDULER_WINDOWS", {{"OWNER", "SYS"},
                                       {"WINDOW_NAME", "WEEKNIGHT_WINDOW"},
                                       {"SCHEDULE_TYPE", "CALENDAR"},
                                       {"REPEAT_INTERVAL", "freq=daily;byday=MON,TUE,WED,THU,FRI;byhour=22;byminute=0; bysecond=0"},
                                       {"DURATION", interval(8 * 3600)},
                                       {"WINDOW_PRIORITY", "LOW"},
                                       {"ENABLED", "FALSE"},
                                       {"ACTIVE", "FALSE"},
                                       {"COMMENTS", "Weeknight window - for compatibility only"}});

  // All four groups contain all seven windows, so they share one next start, the first opening
  // after the clock. On a Friday at 23:00 that is Saturday 06:00.
  DateTime next_any = opening(now);
  while (next_any <= now) next_any = opening(next_any.add_days(1));
  struct Group {
    const char* name;
    const char* comments;
  };
  const Group groups[] = {{"MAINTENANCE_WINDOW_GROUP", "Window group for Automated Maintenance"},
                          {"ORA$AT_WGRP_OS", "auto optimizer stats collection"},
                          {"ORA$AT_WGRP_SA", "auto space advisor"},
                          {"ORA$AT_WGRP_SQ", "sql tuning advisor"}};
  for (const Group& g : groups) {
    out.insert("DBA_SCHEDULER_WINDOW_GROUPS", {{"WINDOW_GROUP_NAME", g.name},
                                               {"ENABLED", "TRUE"},
                                               {"NUMBER_OF_WINDOWS", Value(7)},
                                               {"NEXT_START_DATE", tz_stamp(next_any)},
                                               {"COMMENTS", g.comments}});
    // The remainder brings the index round at the end of the week: d = 2 gives index 1, Monday,
    // and d = 8 gives index 0, Sunday.
    for (int d = 2; d <= 8; ++d)  // Monday first, as Oracle lists them
      out.insert("DBA_SCHEDULER_WINGROUP_MEMBERS",
                 {{"WINDOW_GROUP_NAME", g.name}, {"WINDOW_NAME", std::string(kWindowDays[(d - 1) % 7]) + "_WINDOW"}});
  }

  for (const Client& c : kClients) {
    // Compares the pointers, not the letters. This works because c refers to the table entry
    // itself; for a copied name it would need a comparison of strings.
    const bool is_stats = c.name == kClients[0].name;
    // Each window's job of the client, newest first: when it started and
    // how long it ran (a statistics job still running has not ended).
    struct Attempt {
      // Points into windows, which is constant and outlives the attempts.
      const MaintenanceWindow* window;
      DateTime start;
      double seconds;
      bool ended;
    };
    std::vector<Attempt> attempts;
    for (std::size_t i = 0; i < windows.size(); ++i) {
      // Both numbers are drawn for every window before the client is looked at. The statistics
      // client does not use them, but drawing them only for the others would change the times of
      // the clients that follow it.
      const DateTime job_start = windows[i].opens.add_seconds(rng.real(20, 90));
      const double job_seconds = std::round(c.job_minutes * 60 * rng.real(0.7, 1.4));
      if (!is_stats) {
        // A window that has opened but whose job is not due yet adds no attempt.
        if (!(now < job_start)) attempts.push_back({&windows[i], job_start, job_seconds, true});
        continue;
      }
      // The statistics client takes its times from stats_runs, so that this history agrees with
      // the job's session. The opening time ties a run to its window; a window whose job has not
      // started finds no match.
      for (const StatsJobRun& r : stats_runs)
        if (r.window.opens == windows[i].opens)
          attempts.push_back({&windows[i], r.start, (r.end.micros() - r.start.micros()) / 1e6, !(now < r.end)});
    }
    // Only finished jobs count towards the mean, as the length of a running one is not known to
    // the user yet. Without any, the client's usual duration is used, which also avoids dividing
    // by zero.
    double mean = 0, ended = 0;
    for (const Attempt& a : attempts)
      if (a.ended) {
        mean += a.seconds;
        ++ended;
      }
    mean = ended > 0 ? std::round(mean / ended) : c.job_minutes * 60;
    out.insert("DBA_AUTOTASK_CLIENT", {{"CLIENT_NAME", c.name},
                                       {"STATUS", "ENABLED"},
                                       {"CONSUMER_GROUP", "ORA$AUTOTASK"},
                                       {"CLIENT_TAG", std::string(c.job_prefix).substr(7, 2)},
                                       {"PRIORITY_OVERRIDE", "INVALID"},
                                       {"ATTRIBUTES", "ON BY DEFAULT, VOLATILE, SAFE TO KILL"},
                                       {"WINDOW_GROUP", c.group},
                                       {"MEAN_JOB_DURATION", interval(mean)},
                                       {"MEAN_JOB_ATTEMPTS", Value(1)}});
    // A window's history is written when it closes.
    for (const MaintenanceWindow& w : windows) {
      // The counts of one created, started and completed job hold for statistics because its
      // longest run ends well before closing: 330 s of delay plus 50 minutes on a weekday, or 110
      // minutes at the weekend.
      if (now < w.closes) continue;
      const double hours = window_hours(w.opens.day_of_week());
      out.insert("DBA_AUTOTASK_CLIENT_HISTORY",
                 {{"CLIENT_NAME", c.name},
                  {"WINDOW_NAME", w.name},
                  {"WINDOW_START_TIME", Value(w.opens.add_seconds(0.004))},
                  {"WINDOW_DURATION", interval(hours * 3600)},
                  {"JOBS_CREATED", Value(1)},
                  {"JOBS_STARTED", Value(1)},
                  {"JOBS_COMPLETED", Value(1)},
                  {"WINDOW_END_TIME", Value(w.closes.add_seconds(0.011))}});
    }
    // Counts down along the attempts from newest to oldest, and also for those that are not
    // logged, so leaving one out of the log does not renumber the older ones. The newest
    // statistics attempt is 3182, the one before it 3181.
    int number = c.last_job;
    for (const Attempt& a : attempts) {
      // The run log covers a week while the attempts go back about a month, so the window's
      // opening decides. The run still going on is held back until it ends, as in write_jobs.
      if (is_stats && a.ended && !(a.window->opens < now.add_days(-7)))
        runs.push_back(Run{"SYS", c.job_prefix + std::to_string(number), a.window->opens, a.start, a.seconds,
                           std::round(a.seconds * 0.72 * 1000) / 1000, 1, "SUCCEEDED", 0, ""});
      --number;
    }
    // The last try is the newest job that has ended.
    DateTime last_try;
    double last_try_seconds = 0;
    for (const Attempt& a : attempts)
      if (a.ended) {
        // Attempts are newest first, so the first one that has ended is the latest.
        last_try = a.start;
        last_try_seconds = a.seconds;
        break;
      }
    // Every maintenance job here succeeds, so the last good run is the last try and the failure
    // count is 0.
    out.insert("DBA_AUTOTASK_TASK", {{"CLIENT_NAME", c.name},
                                     {"TASK_NAME", c.task},
                                     {"TASK_TARGET_TYPE", "SYSTEM"},
                                     {"TASK_TARGET_NAME", "SYSTEM"},
                                     {"OPERATION_NAME", c.task},
                                     {"TASK_PRIORITY", "MEDIUM"},
                                     {"PRIORITY_OVERRIDE", "INVALID"},
                                     {"STATUS", "ENABLED"},
                                     {"LAST_TRY_DATE", Value(last_try)},
                                     {"LAST_TRY_RESULT", "SUCCEEDED"},
                                     {"LAST_TRY_DURATION", interval(last_try_seconds)},
                                     {"LAST_GOOD_DATE", Value(last_try)},
                                     {"LAST_GOOD_DURATION", interval(last_try_seconds)},
                                     {"FAILURE_COUNT", Value(0)},
                                     {"TIMEOUT_COUNT", Value(0)}});
  }
  // The statistics job of the run going on now, as its session shows it.
  if (const std::optional<StatsJobRun> on = stats_job_running(cluster)) {
    // A statistics job has a row here only while it runs, in keeping with AUTO_DROP; afterwards it
    // is found in the run log alone. It is a one-off, so the next run date is left out, and so is
    // the duration of a last run.
    out.insert("DBA_SCHEDULER_JOBS", {{"OWNER", "SYS"},
                                      {"JOB_NAME", on->job_name},
                                      {"JOB_STYLE", "REGULAR"},
                                      {"JOB_CREATOR", "SYS"},
                                      {"JOB_TYPE", "PLSQL_BLOCK"},
                                      {"JOB_ACTION", "dbms_stats.gather_database_stats_job_proc"},
                                      {"SCHEDULE_TYPE", "IMMEDIATE"},
                                      {"START_DATE", Value(on->start)},
                                      {"ENABLED", "TRUE"},
                                      {"AUTO_DROP", "TRUE"},
                                      {"STATE", "RUNNING"},
                                      {"RUN_COUNT", Value(0)},
                                      {"FAILURE_COUNT", Value(0)},
                                      {"LAST_START_DATE", Value(on->start)},
                                      {"COMMENTS", "auto optimizer stats collection"}});
  }
}

}  // namespace

// The two writers fill runs first, and the log is written from it afterwards, because log numbers
// can be given out only when the runs of all jobs are together and sorted.
void write_scheduler(Writer& out, const Cluster& cluster) {
  std::vector<Run> runs;
  write_jobs(out, cluster, runs);
  write_maintenance(out, cluster, runs);
  // Runs arrive grouped by job. Sorting by start makes LOG_ID rise with the start time, and the
  // stable sort keeps runs with an equal start in the order they were added.
  std::stable_sort(runs.begin(), runs.end(), [](const Run& a, const Run& b) { return a.started < b.started; });
  Rng rng(0x106);
  double log_id = 40210;
  for (const Run& r : runs) {
    // The entry is dated 20 ms after the run's end. A run that succeeded has no additional info,
    // and its empty text becomes a null.
    out.insert("DBA_SCHEDULER_JOB_RUN_DETAILS",
               {{"LOG_ID", Value(log_id++)},
                {"LOG_DATE", Value(r.started.add_seconds(r.duration + 0.02))},
                {"OWNER", r.owner},
                {"JOB_NAME", r.name},
                {"STATUS", r.status},
                {"ERROR#", Value(r.error)},
                {"REQ_START_DATE", Value(r.requested)},
                {"ACTUAL_START_DATE", Value(r.started)},
                {"RUN_DURATION", interval(r.duration)},
                {"INSTANCE_ID", Value(r.instance)},
                {"SESSION_ID", job_session(rng)},
                {"SLAVE_PID", std::to_string(rng.between(2000, 98000))},
                {"CPU_USED", interval(r.cpu)},
                {"ADDITIONAL_INFO", text_or_null(r.info.c_str())}});
  }
}

// Lists the windows that have opened in the last month, newest first, including one still open.
// Callers depend on that order: write_maintenance stops at its first match, job numbers count down
// from the newest, and stats_job_running looks at the front alone.
std::vector<MaintenanceWindow> maintenance_windows(const Cluster& cluster) {
  std::vector<MaintenanceWindow> windows;
  for (int back = 0; back <= 31; ++back) {
    const DateTime o = opening(midnight(cluster.now, back));
    // Today's window is left out until it opens, which leaves 31 or 32 windows, enough to find
    // every weekday. On a Tuesday at 01:00 today's is dropped, and Monday's, open until 02:00,
    // comes first.
    if (o <= cluster.now) windows.push_back({window_name(o), o, o.add_seconds(window_hours(o.day_of_week()) * 3600)});
  }
  return windows;
}

// Gives the statistics job's run in each window, newest first, leaving out one that has not
// started. The run in progress is included with the end it is going to have, so callers must
// compare end with the clock before showing it.
std::vector<StatsJobRun> stats_job_runs(const Cluster& cluster) {
  std::vector<StatsJobRun> runs;
  int number = kClients[0].last_job;
  for (const MaintenanceWindow& w : maintenance_windows(cluster)) {
    // Each window's run is its own: the same whatever the clock.
    Rng rng(hash64("statistics job/" + stamp_text(w.opens, ' ')));
    // Tells the long windows from the four-hour ones, so that weekend runs take 45 to 110 minutes
    // instead of 15 to 50.
    const bool weekend = window_hours(w.opens.day_of_week()) > 4;
    StatsJobRun r;
    r.window = w;
    // The number is used up even when the window is skipped below, so the older runs keep theirs
    // at the moment the newest job starts.
    r.job_name = kClients[0].job_prefix + std::to_string(number--);
    r.start = DateTime::from_micros(w.opens.micros() + static_cast<std::int64_t>(rng.real(70, 330) * 1e6));
    const double minutes = weekend ? rng.real(45, 110) : rng.real(15, 50);
    // Rounds to whole milliseconds and then converts to microseconds: 20 minutes are 1200000 ms,
    // or 1200000000 microseconds.
    r.end = DateTime::from_micros(r.start.micros() + static_cast<std::int64_t>(std::round(minutes * 60e3)) * 1000);
    // A window opened a moment ago has not started its job yet.
    if (cluster.now < r.start) continue;
    runs.push_back(r);
  }
  return runs;
}

std::optional<StatsJobRun> stats_job_running(const Cluster& cluster) {
  // Checking the newest run is enough, since the one before it ended long before the latest window
  // opened.
  const std::vector<StatsJobRun> runs = stats_job_runs(cluster);
  if (!runs.empty() && runs.front().running(cluster.now)) return runs.front();
  return std::nullopt;
}

// Repeats the plan, so the start it returns is the LAST_START_DATE that write_jobs shows. It knows
// the jobs of kJobs alone: for an unknown name, an idle job or the statistics job it returns
// nothing.
std::optional<DateTime> job_running_since(const Cluster& cluster, const std::string& owner, const std::string& name) {
  for (const PlannedJob& p : plan_jobs(cluster))
    if (p.job->owner == owner && p.job->name == name && p.running(cluster.now)) return p.runs.back().started;
  return std::nullopt;
}

// Gives the start and end of finished runs, newest first in both branches. An unknown name, or a
// job without finished runs, gives an empty list.
std::vector<std::pair<DateTime, DateTime>> job_runs_ended(const Cluster& cluster, const std::string& action) {
  std::vector<std::pair<DateTime, DateTime>> out;
  // Tests whether action begins with the statistics prefix. The number after it is ignored, so one
  // job's name brings back the runs of all the statistics jobs, over the whole month and not just
  // the week.
  if (action.rfind(kClients[0].job_prefix, 0) == 0) {
    for (const StatsJobRun& r : stats_job_runs(cluster))
      if (!r.running(cluster.now)) out.emplace_back(r.start, r.end);
    return out;
  }
  for (const PlannedJob& p : plan_jobs(cluster)) {
    // Compares the job's name without its owner, so job names have to stay unique across the
    // owners in kJobs.
    if (p.job->name != action) continue;
    // The plan is oldest first, so it is walked backwards to match the order of the statistics
    // branch.
    for (auto r = p.runs.rbegin(); r != p.runs.rend(); ++r) {
      const DateTime end = r->started.add_seconds(r->duration);
      if (!(cluster.now < end)) out.emplace_back(r->started, end);
    }
  }
  return out;
}

// Takes the tables by value because it sorts them. The result depends on the run and the set of
// tables, not on the order they were passed in, and covers the gathers that have started by the
// clock.
std::vector<TableGather> stats_job_gathers(const Cluster& cluster, const StatsJobRun& run,
                                           std::vector<std::string> tables) {
  // The stale tables of the run, about a third of them, in name order, in
  // the run's time but its first and last minutes.
  std::sort(tables.begin(), tables.end());
  // Each table is chosen by a hash of its own name and the window's opening, so adding a table
  // does not change whether the others are stale, and another window makes another choice.
  std::vector<std::string> stale;
  for (const std::string& t : tables)
    if (hash64("stale/" + t + "/" + stamp_text(run.window.opens, ' ')) % 3 == 0) stale.push_back(t);
  std::vector<TableGather> out;
  // Leaving here also keeps total from being zero in the division below.
  if (stale.empty()) return out;
  // Leaves 40 s free before the first gather and about 60 s after the last. A run of 20 minutes
  // has 1200 - 100 = 1100 s to share out.
  const double span = (run.end.micros() - run.start.micros()) / 1e6 - 100;
  Rng rng(hash64("gathers/" + run.job_name + stamp_text(run.start, ' ')));
  std::vector<double> weights;
  double total = 0;
  // emplace_back returns the new element, so the weight is stored and added to the total in one
  // step.
  for (std::size_t i = 0; i < stale.size(); ++i) total += weights.emplace_back(rng.real(0.3, 1.7));
  double at = 40;
  for (std::size_t i = 0; i < stale.size(); ++i) {
    // A table gets its share by weight, less a gap of half a second. Weights 1, 1 and 2 over 1100
    // s give 274.5, 274.5 and 549.5 s, starting at 40, 315 and 590 s and ending at 1139.5 s. The
    // floor of one second keeps the length positive when there are many tables.
    const double took = std::max(1.0, span * weights[i] / total - 0.5);
    TableGather g{stale[i], DateTime::from_micros(run.start.micros() + static_cast<std::int64_t>(at * 1e6)),
                  DateTime::from_micros(run.start.micros() + static_cast<std::int64_t>((at + took) * 1e6))};
    at += took + 0.5;
    // Starts only increase, so once one lies after the clock the rest do too.
    if (cluster.now < g.start) break;
    out.push_back(g);
  }
  // The table being gathered now is the one the job's session reads.
  const std::string reading = "SALES_APP.ORDER_ITEMS";
  // Applies only while the last gather is in progress and the table is among those passed in;
  // between two gathers or after the run nothing is renamed.
  if (!out.empty() && cluster.now < out.back().end &&
      std::find(tables.begin(), tables.end(), reading) != tables.end()) {
    out.back().table = reading;
    // Drops an earlier gather of the same table, which would otherwise appear twice in one run.
    // The range stops before the last element, so the entry just renamed is kept.
    out.erase(std::remove_if(out.begin(), out.end() - 1, [&reading](const TableGather& g) { return g.table == reading; }),
              out.end() - 1);
  }
  return out;
}

}  // namespace orvex::simdb::demo
