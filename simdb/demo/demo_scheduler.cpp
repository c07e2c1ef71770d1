// The scheduler: Oracle's own jobs of a 19c database with a week of runs
// (DBSNMP's baseline job failed its last run), the snapshot repository's
// job, the applications' batches (SCHED_SVC's stock sync running now on
// instance 2, as its session shows; FIN_CORE's month close disabled; the
// payroll's year end never run), the optimizer statistics job running in
// today's window as the statistics session shows; and the automatic
// maintenance: three clients with a task each, their window groups over the
// seven weekday windows (weekdays 4 hours from 22:00, the weekend 20 hours
// from 06:00), and a month of the clients' history, one job per client and
// window, whose statistics jobs of the last week are in the run log.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "simdb/demo/demo_build.h"

namespace orvex::simdb::demo {
namespace {

constexpr double kMicros = 1e6;
constexpr double kDay = 86400;

Value interval(double seconds) { return Value(std::round(seconds * kMicros)); }

// An empty text of the table is a null of the view.
Value text_or_null(const char* s) {
  Value v;
  if (*s) v = Value(s);
  return v;
}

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
  double period;    // seconds between runs; 0: none in the week
  double phase;     // seconds after midnight of its first run of a day
  double duration;  // usual run, in seconds
  double cpu_share;
  double older_runs;  // runs before the week shown
  const char* comments;
};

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
     "CALENDAR", "FREQ=DAILY;BYHOUR=9;BYMINUTE=35", "TRUE", "FALSE", "RUNNING", kDay, 9 * 3600 + 35 * 60, 1610, 0.4,
     402, "Synchronises stock levels with the warehouses"},
};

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

std::string job_session(Rng& rng) {
  return std::to_string(rng.between(20, 1900)) + "," + std::to_string(rng.between(1000, 60000));
}

// A window group's next start as the view writes it (a timestamp with
// time zone, as text).
std::string tz_stamp(DateTime t) {
  static const char* kMonths[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                  "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
  const int h = t.hour() % 12 == 0 ? 12 : t.hour() % 12;
  char buf[64];
  std::snprintf(buf, sizeof buf, "%02d-%s-%02d %02d.%02d.%02d.000000 %s +00:00", t.day(), kMonths[t.month() - 1],
                t.year() % 100, h, t.minute(), t.second(), t.hour() < 12 ? "AM" : "PM");
  return buf;
}

void write_jobs(Writer& out, const Cluster& cluster, std::vector<Run>& runs) {
  Rng rng(0x5C4ED);
  const DateTime now = cluster.now;
  const DateTime week_ago = now.add_days(-7);
  for (const Job& j : kJobs) {
    std::vector<Run> own;
    if (j.period > 0) {
      for (DateTime t = midnight(now, 8).add_seconds(j.phase); t < now; t = t.add_seconds(j.period)) {
        if (t < week_ago) continue;
        Run r{j.owner, j.name, t, t.add_seconds(rng.real(0.005, 0.9)), 0, 0, rng.between(1, 3), "SUCCEEDED", 0, ""};
        r.duration = std::round(j.duration * rng.real(0.8, 1.25) * 1000) / 1000;
        r.cpu = std::round(r.duration * j.cpu_share * 1000) / 1000;
        own.push_back(r);
      }
    }
    const bool running = std::string(j.state) == "RUNNING";
    Value last_start, last_duration, next_run;
    if (running && !own.empty()) {
      // The run going on now has no log entry yet: it started when its
      // session began its statement.
      own.back().started = now.add_seconds(-1496);
      last_start = Value(own.back().started);
      own.pop_back();
      if (!own.empty()) last_duration = interval(own.back().duration);
      next_run = Value(midnight(now, -1).add_seconds(j.phase));
    } else if (!own.empty()) {
      last_start = Value(own.back().started);
      last_duration = interval(own.back().duration);
      next_run = Value(own.back().requested.add_seconds(j.period));
    }
    if (std::string(j.name) == "BSLN_MAINTAIN_STATS_JOB" && !own.empty()) {
      Run& failed = own.back();
      failed.status = "FAILED";
      failed.error = 6550;
      failed.duration = 0.412;
      failed.cpu = 0.031;
      failed.info =
          "ORA-06550: line 1, column 807:\nPLS-00201: identifier 'DBSNMP.BSLN_INTERNAL' must be declared\n"
          "ORA-06550: line 1, column 807:\nPL/SQL: Statement ignored";
      last_duration = interval(failed.duration);
    }
    if (std::string(j.name) == "PAYROLL_YEAR_END") next_run = Value(DateTime::from_civil(now.year() + 1, 1, 2, 1, 0, 0));
    const bool failed_last = std::string(j.name) == "BSLN_MAINTAIN_STATS_JOB";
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
                {"STATE", j.state},
                {"RUN_COUNT", Value(j.older_runs + static_cast<double>(own.size()) + (running ? 1 : 0))},
                {"FAILURE_COUNT", Value(failed_last ? 1 : 0)},
                {"LAST_START_DATE", last_start},
                {"LAST_RUN_DURATION", last_duration},
                {"NEXT_RUN_DATE", next_run},
                {"COMMENTS", text_or_null(j.comments)}});
    runs.insert(runs.end(), own.begin(), own.end());
  }
}

struct Client {
  const char* name;
  const char* group;
  const char* task;
  const char* job_prefix;  // its jobs' names, before the job's number
  double job_minutes;      // a usual run
  int last_job;            // the number of its latest job
};

const Client kClients[] = {
    {"auto optimizer stats collection", "ORA$AT_WGRP_OS", "gather_stats_prog", "ORA$AT_OS_OPT_SY_", 38, 3182},
    {"auto space advisor", "ORA$AT_WGRP_SA", "auto_space_advisor_prog", "ORA$AT_SA_SPC_SY_", 4, 3150},
    {"sql tuning advisor", "ORA$AT_WGRP_SQ", "AUTO_SQL_TUNING_PROG", "ORA$AT_SQ_SQL_SW_", 11, 3166},
};

const char* kWindowDays[] = {"SUNDAY", "MONDAY", "TUESDAY", "WEDNESDAY", "THURSDAY", "FRIDAY", "SATURDAY"};
const char* kWindowTitles[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

// A weekday's window: 22:00 for 4 hours, the weekend's 06:00 for 20.
double window_start_seconds(int day_of_week) { return day_of_week == 1 || day_of_week == 7 ? 6 * 3600 : 22 * 3600; }
double window_hours(int day_of_week) { return day_of_week == 1 || day_of_week == 7 ? 20 : 4; }

// The day's opening of the window of that weekday.
DateTime opening(DateTime day) { return day.date_part().add_seconds(window_start_seconds(day.day_of_week())); }

void write_maintenance(Writer& out, const Cluster& cluster, std::vector<Run>& runs) {
  Rng rng(0xA070);
  const DateTime now = cluster.now;

  // The windows of the last 31 days, newest first; the one open now is the
  // newest when it is.
  std::vector<DateTime> openings;
  for (int back = 0; back <= 31; ++back) {
    const DateTime o = opening(midnight(now, back));
    if (o <= now) openings.push_back(o);
  }

  for (int d = 1; d <= 7; ++d) {
    const std::string name = std::string(kWindowDays[d - 1]) + "_WINDOW";
    DateTime last;
    for (const DateTime& o : openings)
      if (o.day_of_week() == d) {
        last = o;
        break;
      }
    DateTime next = opening(now);
    while (next <= now || next.day_of_week() != d) next = opening(next.add_days(1));
    const bool active = now < last.add_seconds(window_hours(d) * 3600);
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
    for (int d = 2; d <= 8; ++d)  // Monday first, as Oracle lists them
      out.insert("DBA_SCHEDULER_WINGROUP_MEMBERS",
                 {{"WINDOW_GROUP_NAME", g.name}, {"WINDOW_NAME", std::string(kWindowDays[(d - 1) % 7]) + "_WINDOW"}});
  }

  for (const Client& c : kClients) {
    out.insert("DBA_AUTOTASK_CLIENT", {{"CLIENT_NAME", c.name},
                                       {"STATUS", "ENABLED"},
                                       {"CONSUMER_GROUP", "ORA$AUTOTASK"},
                                       {"CLIENT_TAG", std::string(c.job_prefix).substr(7, 2)},
                                       {"PRIORITY_OVERRIDE", "INVALID"},
                                       {"ATTRIBUTES", "ON BY DEFAULT, VOLATILE, SAFE TO KILL"},
                                       {"WINDOW_GROUP", c.group},
                                       {"MEAN_JOB_DURATION", interval(c.job_minutes * 60)},
                                       {"MEAN_JOB_ATTEMPTS", Value(1)}});
    int number = c.last_job;
    bool first = true;
    DateTime last_try, last_good;
    double last_try_seconds = 0, last_good_seconds = 0;
    for (const DateTime& o : openings) {
      const double hours = window_hours(o.day_of_week());
      const DateTime end = o.add_seconds(hours * 3600);
      const DateTime job_start = o.add_seconds(rng.real(20, 90));
      const double job_seconds = std::round(c.job_minutes * 60 * rng.real(0.7, 1.4));
      const bool is_stats = c.name == kClients[0].name;
      if (end > now) {
        // The window open now: its statistics job is the one running, whose
        // session began 2891 seconds ago; the others have run.
        if (!is_stats) {
          last_try = last_good = job_start;
          last_try_seconds = last_good_seconds = job_seconds;
          first = false;
        }
        --number;
        continue;
      }
      out.insert("DBA_AUTOTASK_CLIENT_HISTORY",
                 {{"CLIENT_NAME", c.name},
                  {"WINDOW_NAME", std::string(kWindowDays[o.day_of_week() - 1]) + "_WINDOW"},
                  {"WINDOW_START_TIME", Value(o.add_seconds(0.004))},
                  {"WINDOW_DURATION", interval(hours * 3600)},
                  {"JOBS_CREATED", Value(1)},
                  {"JOBS_STARTED", Value(1)},
                  {"JOBS_COMPLETED", Value(1)},
                  {"WINDOW_END_TIME", Value(end.add_seconds(0.011))}});
      if (first) {
        last_try = last_good = job_start;
        last_try_seconds = last_good_seconds = job_seconds;
        first = false;
      }
      if (is_stats && o >= now.add_days(-7))
        runs.push_back(Run{"SYS", c.job_prefix + std::to_string(number), o, job_start, job_seconds,
                           std::round(job_seconds * 0.72 * 1000) / 1000, rng.between(1, 3), "SUCCEEDED", 0, ""});
      --number;
    }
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
                                     {"LAST_GOOD_DATE", Value(last_good)},
                                     {"LAST_GOOD_DURATION", interval(last_good_seconds)},
                                     {"FAILURE_COUNT", Value(0)},
                                     {"TIMEOUT_COUNT", Value(0)}});
  }
  // The statistics job of the window open now, as its session shows it.
  if (now < openings.front().add_seconds(window_hours(openings.front().day_of_week()) * 3600)) {
    out.insert("DBA_SCHEDULER_JOBS", {{"OWNER", "SYS"},
                                      {"JOB_NAME", std::string(kClients[0].job_prefix) + std::to_string(kClients[0].last_job)},
                                      {"JOB_STYLE", "REGULAR"},
                                      {"JOB_CREATOR", "SYS"},
                                      {"JOB_TYPE", "PLSQL_BLOCK"},
                                      {"JOB_ACTION", "dbms_stats.gather_database_stats_job_proc"},
                                      {"SCHEDULE_TYPE", "IMMEDIATE"},
                                      {"START_DATE", Value(now.add_seconds(-2891))},
                                      {"ENABLED", "TRUE"},
                                      {"AUTO_DROP", "TRUE"},
                                      {"STATE", "RUNNING"},
                                      {"RUN_COUNT", Value(0)},
                                      {"FAILURE_COUNT", Value(0)},
                                      {"LAST_START_DATE", Value(now.add_seconds(-2891))},
                                      {"COMMENTS", "auto optimizer stats collection"}});
  }
}

}  // namespace

void write_scheduler(Writer& out, const Cluster& cluster) {
  std::vector<Run> runs;
  write_jobs(out, cluster, runs);
  write_maintenance(out, cluster, runs);
  std::stable_sort(runs.begin(), runs.end(), [](const Run& a, const Run& b) { return a.started < b.started; });
  Rng rng(0x106);
  double log_id = 40210;
  for (const Run& r : runs) {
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

}  // namespace orvex::simdb::demo
