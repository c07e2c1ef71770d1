// The instances as their own sheets see them: each session's parameters
// (the system's, unchanged), the resource limits whose current use is the
// sessions and processes the demo lists, the repository's start-ups (the
// last of each matching GV$INSTANCE; instance 3 came up twice on its
// patching day), the alert logs (every log switch of GV$LOG_HISTORY, the
// patching restart, and the ORA- errors of the running work, the newer
// entries with bare line feeds), the features the cluster uses, the
// partitions of the partitioned tables, and eight nights of the automatic
// statistics job, tonight's still running, with one preference set away
// from its default.

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "simdb/demo/demo_build.h"

namespace orvex::simdb::demo {
namespace {

// Fills views about the instances and the dictionary: parameters, limits, start-ups, alert logs,
// features, partitions and statistics runs. write_instance_views() calls one writer for each
// subject. Some of them read back tables that must already be filled, such as GV$SESSION,
// GV$LOG_HISTORY and DBA_TABLES, and derive their rows from these; the others work from the
// cluster, the dictionary and literal tables in the code. Rows read back pass through field() and
// number_of(), which turn a missing column into null and null into 0.
std::string two(int v) { return (v < 10 ? "0" : "") + std::to_string(v); }

// The high value of a range partition named after its month or year.
std::string high_value(const std::string& partition) {
  // The partition's name is the sole source of its bound. PMAX, and a name that is neither seven
  // nor five characters long, gets MAXVALUE.
  if (partition == "PMAX") return "MAXVALUE";
  int year = 0, month = 0;
  // A range bound is exclusive, so it is the first day after the partition's period. P202412 gives
  // year 2024 and month 13, which wraps to month 1 of 2025, hence 2025-01-01.
  if (partition.size() == 7) {
    year = std::stoi(partition.substr(1, 4));
    month = std::stoi(partition.substr(5, 2)) + 1;
    if (month == 13) month = 1, ++year;
  } else if (partition.size() == 5) {
    // P2024 holds a whole year and ends before 2025-01-01. As above, std::stoi throws if the
    // characters after the P aren't digits.
    year = std::stoi(partition.substr(1, 4)) + 1;
    month = 1;
  } else {
    return "MAXVALUE";
  }
  // The blank before the year is the place of the sign that the SYYYY format allows for.
  return "TO_DATE(' " + std::to_string(year) + "-" + two(month) +
         "-01 00:00:00', 'SYYYY-MM-DD HH24:MI:SS', 'NLS_CALENDAR=GREGORIAN')";
}

double number_of(const Value& v) { return v.is_null() ? 0 : v.as_number(); }

// Returns a reference into the row, so the row must outlive its use. The names are compared
// exactly, so a query's alias has to match the name asked for here.
const Value& field(const Row& row, const char* name) {
  for (const auto& [n, v] : row) {
    if (n == name) return v;
  }
  // Static, so that the reference to the null value is still valid after the return.
  static const Value none;
  return none;
}

// SELECT * copies by position: the two tables need the same columns in the same order, and
// GV$SYSTEM_PARAMETER must be filled first.
void write_session_parameters(Writer& out) {
  sqlite3_exec(out.db(), "INSERT INTO \"GV$PARAMETER\" SELECT * FROM \"GV$SYSTEM_PARAMETER\"", nullptr, nullptr,
               nullptr);
}

// Counts the rows of GV$SESSION and GV$PROCESS so that the limits agree with what those views
// list; both must be written before this runs.
void write_resource_limits(Writer& out, const Cluster& cluster) {
  std::map<int, double> sessions, processes;
  for (const Row& r : read_rows(out.db(), "SELECT INST_ID, COUNT(*) AS N FROM \"GV$SESSION\" GROUP BY INST_ID"))
    sessions[static_cast<int>(number_of(field(r, "INST_ID")))] = number_of(field(r, "N"));
  for (const Row& r : read_rows(out.db(), "SELECT INST_ID, COUNT(*) AS N FROM \"GV$PROCESS\" GROUP BY INST_ID"))
    processes[static_cast<int>(number_of(field(r, "INST_ID")))] = number_of(field(r, "N"));
  for (const Instance& inst : cluster.instances) {
    // An instance without rows in a view has no entry in the map, and the lookup then yields 0.
    const double s = sessions[inst.id], p = processes[inst.id];
    struct Limit {
      const char* name;
      double current, max;
      const char* initial;
      const char* limit;
    };
    // Most figures scale with the counted sessions s or processes p. With s = 100, sessions shows
    // 100 now and 140 + 17 = 157 at most, and enqueue_locks 90 + 40 = 130 now and 160 + 90 = 250
    // at most.
    const Limit limits[] = {
        {"processes", p, std::round(p * 1.35) + 11, "3000", "3000"},
        {"sessions", s, std::round(s * 1.4) + 17, "4560", "4560"},
        {"enqueue_locks", std::round(s * 0.9) + 40, std::round(s * 1.6) + 90, "54190", "54190"},
        {"enqueue_resources", std::round(s * 0.7) + 60, std::round(s * 1.2) + 110, "22748", "UNLIMITED"},
        {"ges_procs", p - 2, p + 35, "3001", "3001"},
        {"ges_ress", 0, 0, "97392", "UNLIMITED"},
        {"ges_locks", 0, 0, "151680", "UNLIMITED"},
        {"gcs_resources", 412873, 518294, "3025888", "3025888"},
        {"gcs_shadows", 398215, 501337, "3025888", "3025888"},
        {"max_rollback_segments", 62, 62, "5019", "65535"},
        {"max_shared_servers", 0, 0, "UNLIMITED", "UNLIMITED"},
        {"parallel_max_servers", 0, 16, "128", "32767"},
        {"transactions", std::round(s * 0.05) + 3, std::round(s * 0.2) + 12, "5016", "UNLIMITED"},
        {"dml_locks", std::round(s * 0.08) + 2, std::round(s * 0.3) + 20, "20064", "UNLIMITED"},
        {"temporary_table_locks", 0, 3, "UNLIMITED", "UNLIMITED"},
        {"smartio_overhead_memory", 0, 0, "0", "0"},
    };
    for (const Limit& l : limits) {
      // The peak is raised to the current value where the formula gives less, so a row can't show
      // more in use than its maximum. The last two amounts are text, since UNLIMITED stands among
      // them.
      out.insert("GV$RESOURCE_LIMIT", {{"INST_ID", inst.id},
                                       {"RESOURCE_NAME", l.name},
                                       {"CURRENT_UTILIZATION", l.current},
                                       {"MAX_UTILIZATION", std::max(l.current, l.max)},
                                       {"INITIAL_ALLOCATION", std::string(" ") + l.initial},
                                       {"LIMIT_VALUE", std::string(" ") + l.limit},
                                       {"CON_ID", 0}});
    }
  }
}

void write_startups(Writer& out, const Cluster& cluster) {
  for (const Instance& inst : cluster.instances) {
    // An instance has as many rows here as start-ups, told apart by STARTUP_TIME. The same moment
    // fills STARTUP_TIME_TZ, so the two columns agree.
    for (const DateTime t : startups(cluster, inst)) {
      out.insert("DBA_HIST_DATABASE_INSTANCE", {{"DBID", cluster.dbid},
                                                {"INSTANCE_NUMBER", inst.id},
                                                {"STARTUP_TIME", t},
                                                {"PARALLEL", "YES"},
                                                {"VERSION", "19.0.0.0.0"},
                                                {"DB_NAME", "PRODDB"},
                                                {"INSTANCE_NAME", inst.name},
                                                {"HOST_NAME", inst.host},
                                                {"LAST_ASH_SAMPLE_ID", 0},
                                                {"PLATFORM_NAME", "Linux x86 64-bit"},
                                                {"CDB", "NO"},
                                                {"EDITION", "EE"},
                                                {"DB_UNIQUE_NAME", "PRODDB"},
                                                {"DATABASE_ROLE", "PRIMARY"},
                                                {"CDB_ROOT_DBID", cluster.dbid},
                                                {"STARTUP_TIME_TZ", t},
                                                {"CON_ID", 0}});
    }
  }
}

// One line of an alert log before it is numbered. An empty process, module, user or client is
// written as null.
struct AlertEntry {
  DateTime at;  // with its fraction of a second
  std::string text;
  std::string process, module, user, client;
  // The level also decides the message type: 1, given to the errors below, is written as type 2,
  // and any other level as type 1.
  int level = 16;
};

void write_alert_logs(Writer& out, const Cluster& cluster) {
  // Entries are gathered here by instance id, source by source and so out of time order; the loop
  // at the end sorts and numbers them. The log history is read as instance 1 shows it, so that a
  // switch isn't logged once for each instance that lists it.
  std::map<int, std::vector<AlertEntry>> logs;
  // Each log switch, in the log of the thread's instance.
  for (const Row& r : read_rows(out.db(),
                                "SELECT \"THREAD#\" AS T, \"SEQUENCE#\" AS S, FIRST_TIME AS F FROM \"GV$LOG_HISTORY\""
                                " WHERE INST_ID = 1 ORDER BY FIRST_TIME")) {
    const int thread = static_cast<int>(number_of(field(r, "T")));
    const double seq = number_of(field(r, "S"));
    const DateTime at = DateTime::from_days(number_of(field(r, "F")));
    const long long s = static_cast<long long>(seq);
    // Three log groups belong to each thread, used in turn. Thread 2 has groups 4 to 6, and its
    // sequence 1000 falls in 3 + 1 + 1000 % 3 = 5.
    const int group = (thread - 1) * 3 + 1 + static_cast<int>(s % 3);
    AlertEntry e;
    // Adds between 123 and 922 milliseconds, worked out from the sequence number, so the fraction
    // is the same in each build and adds less than a second to the switch time. Sequence 1000 gets
    // 123 + 37000 % 800 = 323.
    e.at = DateTime::from_micros(at.micros() + 1000 * (123 + (s * 37) % 800));
    e.text = "Thread " + std::to_string(thread) + " advanced to log sequence " + std::to_string(s) +
             " (LGWR switch)\n  Current log# " + std::to_string(group) + " seq# " + std::to_string(s) +
             " mem# 0: +DATA/PRODDB/ONLINELOG/group_" + std::to_string(group) + ".log";
    e.process = "LGWR";
    // The thread number serves as the instance id, so the two must be the same in the cluster.
    logs[thread].push_back(e);
  }
  // The patching day of instance 3: the start-up, the shutdown minutes
  // later and the start-up the instance runs on.
  const Instance& third = cluster.instance(3);
  // Counted back from the start-up the instance still runs on. The shutdown begins 14:03 minutes
  // after this first start and is complete at 16:51, which leaves 51 seconds before the second
  // start at 17:42. Changing one of these offsets must keep that order.
  const DateTime first_up = third.startup.add_seconds(-(17 * 60 + 42));
  // The LL makes the multiplication 64 bits wide before the milliseconds are added as
  // microseconds.
  auto at = [](DateTime t, int ms) { return DateTime::from_micros(t.micros() + ms * 1000LL); };
  const char* const start_lines[] = {
      "Starting ORACLE instance (normal) (OS id: 48213)",
      "CLI notifier numLatches:131 maxDescs:21745",
      "Using parameter settings in server-side spfile +DATA/PRODDB/PARAMETERFILE/spfile.ora",
      "Cluster Communication is configured to use IPs from: GPnP",
      "Completed: ALTER DATABASE OPEN /* db agent *//* {1:4831:219} */",
  };
  for (const DateTime up : {first_up, third.startup}) {
    // The lines of one start-up follow each other at 84, 1796, 3508, 5220 and 6932 milliseconds
    // after it.
    int ms = 84;
    for (const char* line : start_lines) {
      logs[3].push_back({at(up, ms), line, "USER", "", "oracle", ""});
      ms += 1712;
    }
  }
  logs[3].push_back({at(first_up.add_seconds(14 * 60 + 3), 512),
                     "Shutting down ORACLE instance (immediate) (OS id: 48877)\r\nShutdown is initiated by sqlplus@dbnode3 (TNS V1-V3).",
                     "USER", "sqlplus@dbnode3 (TNS V1-V3)", "oracle", ""});
  logs[3].push_back({at(first_up.add_seconds(16 * 60 + 51), 77), "Instance shutdown complete (OS id: 48877)", "USER",
                     "", "oracle", ""});
  // Errors of the running work, today and in the days before: older
  // entries were written with CR LF, newer ones with bare line feeds.
  struct Error {
    int inst;
    // Age before the cluster's present moment, as a fraction where needed: 0.35 hours becomes 1260
    // seconds, or 21 minutes.
    double hours_ago;
    const char* text;
    const char* process;
    const char* module;
    const char* user;
    const char* client;
  };
  const Error errors[] = {
      {1, 0.35,
       "ORA-01555: snapshot too old: rollback segment number 12 with name \"_SYSSMU12_3982714592$\" too small\n"
       "ORA-02063: preceding line from DWLINK",
       "oracle@dbnode1 (J003)", "DBMS_SCHEDULER", "SALES_APP", ""},
      {2, 1.2,
       "Errors in file /u01/app/oracle/diag/rdbms/proddb/PRODDB2/trace/PRODDB2_ora_77312.trc:\n"
       "ORA-00060: Deadlock detected. See Note 60.1 at My Oracle Support for Troubleshooting ORA-60 Errors. More info in file /u01/app/oracle/diag/rdbms/proddb/PRODDB2/trace/PRODDB2_ora_77312.trc.",
       "oracle@dbnode2", "OrderService", "SALES_APP", "ord_web_07"},
      {1, 2.6, "ORA-12012: error on auto execute of job \"FIN_CORE\".\"GL_POST_HOURLY\"\nORA-01013: user requested cancel of current operation",
       "oracle@dbnode1 (J001)", "DBMS_SCHEDULER", "FIN_CORE", ""},
      {3, 3.4, "TNS-12535: TNS:operation timed out\n    ns secondary err code: 12560\n    nt main err code: 505",
       "oracle@dbnode3", "", "oracle", ""},
      {2, 26.5, "ORA-01652: unable to extend temp segment by 128 in tablespace TEMP\r\nORA-06512: at \"HR_BATCH.PKG_PAYROLL\", line 88",
       "oracle@dbnode2 (J000)", "DBMS_SCHEDULER", "HR_BATCH", ""},
      {1, 50.25, "ORA-00060: Deadlock detected. More info in file /u01/app/oracle/diag/rdbms/proddb/PRODDB1/trace/PRODDB1_ora_21877.trc.",
       "oracle@dbnode1", "OrderService", "SALES_APP", "ord_web_02"},
      {3, 75.1, "ORA-04031: unable to allocate 4160 bytes of shared memory (\"shared pool\",\"unknown object\",\"sga heap(1,0)\",\"KGLH0^2a1f31b4\")",
       "oracle@dbnode3", "SQL*Plus", "RPT_USER", ""},
  };
  for (const Error& e : errors) {
    const DateTime t = cluster.now.add_seconds(-std::round(e.hours_ago * 3600));
    // An error dated before the instance's present start-up is left out. The entry of 75.1 hours
    // ago therefore appears only if instance 3 has been up that long.
    if (t < cluster.instance(e.inst).startup) continue;
    // The closing 1 is the level that marks the entry as an error; the entries added without it
    // keep the default of 16.
    logs[e.inst].push_back({at(t, 317), e.text, e.process, e.module, e.user, e.client, 1});
  }
  // One second with two entries, so their order is their index's.
  const DateTime pair = cluster.now.add_seconds(-5400);
  logs[1].push_back({at(pair, 201), "Resize operation completed for file# 12, old size 30720M, new size 31744M", "oracle@dbnode1", "", "oracle", ""});
  logs[1].push_back({at(pair, 688), "ALTER SYSTEM SET undo_retention=10800 SCOPE=BOTH SID='*';", "oracle@dbnode1", "sqlplus", "SYS", ""});

  // batch.add() below gives its values by position, so this list of columns and that list of
  // values must be changed together.
  Writer::Batch batch(out, "GV$DIAG_ALERT_EXT",
                      {"INST_ID", "INDX", "ADR_HOME", "ORIGINATING_TIMESTAMP", "NORMALIZED_TIMESTAMP",
                       "ORGANIZATION_ID", "COMPONENT_ID", "HOST_ID", "MESSAGE_TYPE", "MESSAGE_LEVEL", "CLIENT_ID",
                       "MODULE_ID", "PROCESS_ID", "USER_ID", "FILENAME", "RECORD_ID", "MESSAGE_TEXT", "VERSION",
                       "CON_ID"});
  for (auto& [inst, entries] : logs) {
    // The sort comes before the numbering, because INDX must rise with time. Being stable, it
    // leaves entries of the same microsecond in the order they were added.
    std::stable_sort(entries.begin(), entries.end(), [](const AlertEntry& a, const AlertEntry& b) { return a.at < b.at; });
    const Instance& in = cluster.instance(inst);
    const std::string home = "diag/rdbms/proddb/" + in.name;
    const std::string file = "/u01/app/oracle/" + home + "/alert/log.xml";
    // INDX starts from 0 in each instance's log, and RECORD_ID is one higher.
    double indx = 0;
    for (const AlertEntry& e : entries) {
      batch.add({inst, indx, home, e.at, e.at, "oracle", "rdbms", in.host, e.level == 1 ? 2 : 1, e.level,
                 e.client.empty() ? Cell() : Cell(e.client), e.module.empty() ? Cell() : Cell(e.module),
                 e.process.empty() ? Cell() : Cell(e.process), e.user.empty() ? Cell() : Cell(e.user), file,
                 indx + 1, e.text, 1, 0});
      ++indx;
    }
  }
}

void write_features(Writer& out, const Cluster& cluster) {
  // One feature in one release: the same name may come twice with different versions, so name and
  // version together identify a row.
  struct Feature {
    const char* name;
    const char* version;
    bool used_now;
    double usages;  // weekly samples that found it
    // Read only when usages is above 0; the features without use leave it at 0.
    double first_days_ago;
    double aux;
    const char* info;
    const char* description;
  };
  const Feature features[] = {
      {"Automatic Maintenance - Optimizer Statistics Gathering", "19.0.0.0.0", true, 52, 370, 0, "",
       "Automatic initiation of Optimizer Statistics Collection"},
      {"Automatic SQL Tuning Advisor", "19.0.0.0.0", true, 52, 370, 0, "",
       "Automatic SQL Tuning Advisor has been used."},
      {"Automatic Segment Space Management (user)", "19.0.0.0.0", true, 52, 370, 0, "",
       "Extents of locally managed user tablespaces are managed automatically by Oracle."},
      {"Automatic Workload Repository", "19.0.0.0.0", true, 48, 340, 0, "",
       "A manual Automatic Workload Repository (AWR) snapshot was taken in the last sample period."},
      {"AWR Report", "19.0.0.0.0", true, 31, 300, 0, "",
       "AWR Report has been run."},
      {"Job Scheduler", "19.0.0.0.0", true, 52, 370, 0, "JOBS NUM: 14",
       "Job Scheduler feature is being used."},
      {"Locally Managed Tablespaces (user)", "19.0.0.0.0", true, 52, 370, 0, "",
       "There exists user tablespaces that are locally managed."},
      {"Partitioning (user)", "19.0.0.0.0", true, 52, 370, 6,
       "<p o=\"FIN_CORE\" p=\"RANGE\" spt=\"HASH\" nt=\"1\" nip=\"4\" nsp=\"16\"/>"
       "<p o=\"SALES_APP\" p=\"RANGE\" nt=\"5\" nip=\"14\"/>",
       "Oracle Partitioning option is being used - there is at least one user partitioned table or index"},
      {"Real Application Clusters (RAC)", "19.0.0.0.0", true, 52, 370, 3, "RAC instances: 3",
       "Real Application Clusters (RAC) is configured."},
      {"Real-Time SQL Monitoring", "19.0.0.0.0", true, 40, 320, 0, "",
       "Real-Time SQL Monitoring Usage."},
      {"SQL Tuning Advisor", "19.0.0.0.0", false, 12, 280, 0, "",
       "SQL Tuning Advisor has been used."},
      {"SecureFiles (user)", "19.0.0.0.0", true, 52, 370, 2, "",
       "Multiple SecureFiles LOB segments in user schemas."},
      {"Server Parameter File", "19.0.0.0.0", true, 52, 370, 0, "",
       "The server parameter file (SPFILE) was used to startup the database."},
      {"Automatic Storage Management", "19.0.0.0.0", true, 52, 370, 0,
       "Number of Disk Groups: 2, Total Size (MB): 4194304",
       "Automatic Storage Management has been detected"},
      {"Advanced Compression", "19.0.0.0.0", false, 0, 0, 0, "", "Advanced Compression is being used"},
      {"Data Guard", "19.0.0.0.0", false, 0, 0, 0, "", "Data Guard, a set of services, is being used."},
      {"Label Security", "19.0.0.0.0", false, 0, 0, 0, "", "Oracle Label Security is being used"},
      {"Database In-Memory", "19.0.0.0.0", false, 0, 0, 0, "", "Database In-Memory is being used"},
      // The release the database ran before its upgrade sampled some too.
      {"Automatic Workload Repository", "12.2.0.1.0", false, 96, 1090, 0, "",
       "A manual Automatic Workload Repository (AWR) snapshot was taken in the last sample period."},
      {"Partitioning (user)", "12.2.0.1.0", false, 104, 1090, 4, "",
       "Oracle Partitioning option is being used - there is at least one user partitioned table or index"},
  };
  // The latest weekly sample: three days back, at 03:12:40.
  const DateTime last_sample = cluster.now.add_days(-3).date_part().add_seconds(3 * 3600 + 12 * 60 + 40);
  for (const Feature& f : features) {
    // The std::string makes this a comparison of text; two const char pointers would be compared
    // by address.
    const bool old = std::string(f.version) != "19.0.0.0.0";
    // The older release was last sampled 380 days ago, before the 370 days at which the present
    // release's earliest use begins, so the two releases don't overlap.
    const DateTime sampled = old ? cluster.now.add_days(-380).date_part().add_seconds(3 * 3600) : last_sample;
    // The number of samples caps the usages: no row of the table above may claim more than 108 for
    // the old release or 52 for the present one.
    const double samples = old ? 108 : 52;
    // Both dates stay null for a feature with no detected usage.
    Value first, last;
    if (f.usages > 0) {
      first = Value(cluster.now.add_days(-f.first_days_ago).date_part().add_seconds(3 * 3600 + 12 * 60));
      // A feature in use was last seen by the latest sample. One no longer used was last seen
      // earlier, by a week plus a tenth of the age of its first use: 280 days gives 7 * (1 + 4) =
      // 35 days before the sample, still well after the first use.
      last = Value(f.used_now ? sampled : sampled.add_days(-7 * (1 + f.first_days_ago / 70)));
    }
    out.insert("DBA_FEATURE_USAGE_STATISTICS", {{"DBID", cluster.dbid},
                                                {"NAME", f.name},
                                                {"VERSION", f.version},
                                                {"DETECTED_USAGES", f.usages},
                                                {"TOTAL_SAMPLES", samples},
                                                {"CURRENTLY_USED", f.used_now ? "TRUE" : "FALSE"},
                                                {"FIRST_USAGE_DATE", first},
                                                {"LAST_USAGE_DATE", last},
                                                {"AUX_COUNT", f.aux},
                                                {"FEATURE_INFO", *f.info ? Value(f.info) : Value()},
                                                {"LAST_SAMPLE_DATE", sampled},
                                                {"LAST_SAMPLE_PERIOD", 604800},
                                                {"SAMPLE_INTERVAL", 604800},
                                                {"DESCRIPTION", f.description}});
  }
}

void write_table_partitions(Writer& out, const Dictionary& dict) {
  // The partitioned tables by OWNER.TABLE_NAME, the same key the dictionary's objects are given
  // below. DBA_TABLES and DBA_USERS must be filled before this point.
  std::map<std::string, Row> tables;
  for (Row& r : read_rows(out.db(),
                          "SELECT OWNER, TABLE_NAME, NUM_ROWS, BLOCKS, AVG_ROW_LEN, LAST_ANALYZED, TABLESPACE_NAME"
                          " FROM DBA_TABLES WHERE PARTITIONED = 'YES'"))
    tables[field(r, "OWNER").as_text() + "." + field(r, "TABLE_NAME").as_text()] = std::move(r);
  std::map<std::string, std::string> tablespace;
  for (const Row& r : read_rows(out.db(), "SELECT USERNAME, DEFAULT_TABLESPACE FROM DBA_USERS"))
    if (!field(r, "DEFAULT_TABLESPACE").is_null())
      tablespace[field(r, "USERNAME").as_text()] = field(r, "DEFAULT_TABLESPACE").as_text();
  // A first pass over the objects counts partitions and subpartitions, because a partition's row
  // needs its table's total and its own subpartitions before it can be written.
  std::map<std::string, int> partitions, subpartitions;
  for (const DbObject& o : dict.objects) {
    if (o.type == "TABLE PARTITION") ++partitions[o.owner + "." + o.name];
    // A subpartition is counted for the partition whose name precedes _SP: P2024_SP3 counts for
    // P2024. Without _SP, find() gives npos and the whole name is the key.
    if (o.type == "TABLE SUBPARTITION") ++subpartitions[o.owner + "." + o.name + "." + o.subname.substr(0, o.subname.find("_SP"))];
  }
  // Positions are given out in the order of dict.objects, so the dictionary must list a table's
  // partitions by rising bound, with PMAX last.
  std::map<std::string, int> position;
  for (const DbObject& o : dict.objects) {
    if (o.type != "TABLE PARTITION") continue;
    const std::string key = o.owner + "." + o.name;
    const auto t = tables.find(key);
    // This count includes PMAX, which gets no rows, so the shares below divide by n - 1. A table
    // of 14 partitions and 1,300,000 rows gives 100,000 to each of 13. The std::max keeps a table
    // with one partition from dividing by zero.
    const int n = partitions[key];
    const int pos = ++position[key];
    const int subs = subpartitions[key + "." + o.subname];
    const bool pmax = o.subname == "PMAX";
    // The table's rows spread over its partitions; the highest stays empty.
    const double rows = t == tables.end() || pmax ? 0 : std::round(number_of(field(t->second, "NUM_ROWS")) / std::max(1, n - 1));
    const double blocks = t == tables.end() || pmax ? 0 : std::ceil(number_of(field(t->second, "BLOCKS")) / std::max(1, n - 1));
    Value analyzed;
    // Stays null for a table that DBA_TABLES doesn't list as partitioned or that has not been
    // analyzed; GLOBAL_STATS then reads NO.
    if (t != tables.end()) analyzed = field(t->second, "LAST_ANALYZED");
    // A partition with subpartitions is marked composite and shows N/A for its segment, since the
    // storage belongs to the subpartitions. An owner without a default tablespace falls back to
    // SYSTEM.
    out.insert("DBA_TAB_PARTITIONS", {{"TABLE_OWNER", o.owner},
                                      {"TABLE_NAME", o.name},
                                      {"COMPOSITE", subs > 0 ? "YES" : "NO"},
                                      {"PARTITION_NAME", o.subname},
                                      {"SUBPARTITION_COUNT", subs},
                                      {"HIGH_VALUE", high_value(o.subname)},
                                      {"HIGH_VALUE_LENGTH", static_cast<double>(high_value(o.subname).size())},
                                      {"PARTITION_POSITION", pos},
                                      {"TABLESPACE_NAME", tablespace.count(o.owner) ? tablespace[o.owner] : std::string("SYSTEM")},
                                      {"PCT_FREE", 10},
                                      {"INI_TRANS", 2},
                                      {"MAX_TRANS", 255},
                                      {"LOGGING", "YES"},
                                      {"COMPRESSION", "DISABLED"},
                                      {"NUM_ROWS", rows},
                                      {"BLOCKS", blocks},
                                      {"EMPTY_BLOCKS", 0},
                                      {"AVG_SPACE", 0},
                                      {"CHAIN_CNT", 0},
                                      {"AVG_ROW_LEN", o.row_bytes},
                                      {"SAMPLE_SIZE", rows},
                                      {"LAST_ANALYZED", analyzed},
                                      {"BUFFER_POOL", "DEFAULT"},
                                      {"GLOBAL_STATS", analyzed.is_null() ? "NO" : "YES"},
                                      {"USER_STATS", "NO"},
                                      {"INTERVAL", "NO"},
                                      {"SEGMENT_CREATED", subs > 0 ? "N/A" : "YES"},
                                      {"READ_ONLY", "NO"}});
  }
}

// The automatic job's runs, one in each maintenance window (the
// scheduler's timetable): the database operation, the tables it gathered
// and, now and then, the purge of old statistics after them; a run going on
// now is in progress, and so is the table it is gathering.
void write_statistics_operations(Writer& out, const Cluster& cluster) {
  // The ORDER BY gives stats_job_gathers() the same list of tables in the same order each time.
  std::vector<std::string> targets;
  // The job leaves alone the tables whose statistics their owners set.
  for (const Row& r : read_rows(out.db(), "SELECT OWNER, TABLE_NAME FROM DBA_TABLES WHERE OWNER NOT IN ('SYS', 'SYSTEM')"
                                          " AND USER_STATS = 'NO' ORDER BY OWNER, TABLE_NAME"))
    targets.push_back(field(r, "OWNER").as_text() + "." + field(r, "TABLE_NAME").as_text());
  // add() takes the next id on each call, so ids follow the order of the calls below.
  double id = 81200;
  // A null end is what makes a row IN PROGRESS; there is no separate flag. Empty text for target,
  // job or notes is written as null.
  auto add = [&](const std::string& operation, const std::string& target, DateTime start, const Value& end,
                 const std::string& job, const std::string& notes) {
    out.insert("DBA_OPTSTAT_OPERATIONS", {{"ID", id++},
                                          {"OPERATION", operation},
                                          {"TARGET", target.empty() ? Value() : Value(target)},
                                          {"START_TIME", start},
                                          {"END_TIME", end},
                                          {"STATUS", end.is_null() ? "IN PROGRESS" : "COMPLETED"},
                                          {"JOB_NAME", job.empty() ? Value() : Value(job)},
                                          {"SESSION_ID", 1187},
                                          {"NOTES", notes.empty() ? Value() : Value(notes)},
                                          {"CON_ID", 0}});
  };
  // An end still ahead of the present moment becomes null. An end exactly at the present counts as
  // reached.
  auto ended = [&cluster](DateTime end) { return cluster.now < end ? Value() : Value(end); };
  std::vector<StatsJobRun> runs = stats_job_runs(cluster);
  // Reversed before any id is given, so ids and the count n run from the last element of
  // stats_job_runs() to its first.
  std::reverse(runs.begin(), runs.end());
  int n = 0;
  for (const StatsJobRun& run : runs) {
    add("gather_database_stats (auto)", "", run.start, ended(run.end), run.job_name,
        "<params><param name=\"options\" val=\"GATHER AUTO\"/></params>");
    // Follows the end of the latest gather, and stays at the run's start if there were none, so
    // the purge below has a moment to start from in either case.
    DateTime last = run.start;
    for (const TableGather& g : stats_job_gathers(cluster, run, targets)) {
      add("gather_table_stats", g.table, g.start, ended(g.end), run.job_name, "");
      last = g.end;
    }
    const DateTime purge = last.add_seconds(20);
    // The count goes up first, so each run is counted whether or not it purges. Every fourth run
    // purges, provided that the purge starts before the run's end and the run is over. Gathers
    // that end at 22:10:00 give a purge from 22:10:20 to 22:10:58, cut short at the run's end.
    if (++n % 4 == 0 && purge < run.end && !(cluster.now < run.end))
      add("purge_stats", "", purge, Value(std::min(purge.add_seconds(38), run.end)), run.job_name, "");
  }
  auto us = [](DateTime t, int ms) { return DateTime::from_micros(t.micros() + ms * 1000LL); };
  // A change of preference made by hand, hence no job name: 20 days ago at 15:04:19, taking 78
  // milliseconds.
  add("set_global_prefs", "", us(cluster.now.add_days(-20).date_part().add_seconds(15 * 3600 + 4 * 60 + 19), 220),
      Value(us(cluster.now.add_days(-20).date_part().add_seconds(15 * 3600 + 4 * 60 + 19), 298)), "",
      "<params><param name=\"pname\" val=\"STALE_PERCENT\"/><param name=\"pvalue\" val=\"5\"/></params>");
  // Null owner and table make this the global setting. Its value must stay the same as the one in
  // the notes of the operation above.
  out.insert("SIM$OPTSTAT_PREFS", {{"OWNER", Value()}, {"TABLE_NAME", Value()}, {"PNAME", "STALE_PERCENT"}, {"PVALUE", "5"}});
}

}  // namespace

// Has to run after the sessions, processes, log history, system parameters, tables and users are
// written. None of the seven writers reads a table that another of them fills, so their order
// among themselves is free.
void write_instance_views(Writer& out, const Cluster& cluster, const Dictionary& dict) {
  write_session_parameters(out);
  write_resource_limits(out, cluster);
  write_startups(out, cluster);
  write_alert_logs(out, cluster);
  write_features(out, cluster);
  write_table_partitions(out, dict);
  write_statistics_operations(out, cluster);
}

}  // namespace orvex::simdb::demo
