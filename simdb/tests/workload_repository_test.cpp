// DBMS_WORKLOAD_REPOSITORY's report table functions on a small repository:
// the text report line for line, the HTML report's facts and escaping, the
// global report over the instances holding both snapshots, and Oracle's
// refusals.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "helpers.h"
#include "simdb/demo/demo.h"

namespace orvex::simdb {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using namespace simdb::testing;

constexpr double kDbid = 77;

class WorkloadRepository : public ::testing::Test {
 protected:
  void SetUp() override {
    db = open_empty();
    const DateTime up = DateTime::from_civil(2026, 3, 14, 6, 0, 0);
    for (int inst : {1, 2}) {
      exec("INSERT INTO DBA_HIST_DATABASE_INSTANCE (DBID, INSTANCE_NUMBER, STARTUP_TIME, DB_NAME, INSTANCE_NAME, "
           "HOST_NAME, VERSION, PARALLEL) VALUES (77, :i, :up, 'PROD', 'PROD' || :i, 'node' || :i, '19.0.0.0.0', 'YES')",
           {Bind::number("i", Value(inst)), Bind::date("up", Value(up))});
      for (int id = 10; id <= 13; ++id) {
        const DateTime end = DateTime::from_civil(2026, 3, 15, 8 + id - 10, 0, 0).add_seconds(12 + inst);
        exec("INSERT INTO DBA_HIST_SNAPSHOT (SNAP_ID, DBID, INSTANCE_NUMBER, STARTUP_TIME, BEGIN_INTERVAL_TIME, "
             "END_INTERVAL_TIME) VALUES (:id, 77, :i, :up, :b, :e)",
             {Bind::number("id", Value(id)), Bind::number("i", Value(inst)), Bind::date("up", Value(up)),
              Bind::date("b", Value(end.add_seconds(-3600))), Bind::date("e", Value(end))});
        // DB time grows 30 minutes an hour on instance 1, 6 on instance 2.
        exec("INSERT INTO DBA_HIST_SYS_TIME_MODEL (SNAP_ID, DBID, INSTANCE_NUMBER, STAT_NAME, VALUE) VALUES "
             "(:id, 77, :i, 'DB time', :v), (:id, 77, :i, 'DB CPU', :c)",
             {Bind::number("id", Value(id)), Bind::number("i", Value(inst)),
              Bind::number("v", Value((inst == 1 ? 1800e6 : 360e6) * id)),
              Bind::number("c", Value((inst == 1 ? 900e6 : 180e6) * id))});
      }
    }
    // Two statements on instance 1 over snapshots 11 and 12; one outside
    // the range (snapshot 10 closes before it), one on instance 2.
    sql(11, 1, "aaaaaaaaaaaaa", 600e6, 300e6, 1000, 10);
    sql(12, 1, "aaaaaaaaaaaaa", 600e6, 300e6, 1000, 10);
    sql(12, 1, "bbbbbbbbbbbbb", 120e6, 100e6, 50000, 0);
    sql(10, 1, "ccccccccccccc", 9999e6, 1e6, 1, 1);
    sql(12, 2, "ddddddddddddd", 60e6, 30e6, 70, 7);
    exec("INSERT INTO DBA_HIST_SQLTEXT (DBID, SQL_ID, SQL_TEXT) VALUES "
         "(77, 'aaaaaaaaaaaaa', 'SELECT * FROM T WHERE A < :1 AND B = ''x&y'''), "
         "(77, 'ddddddddddddd', 'UPDATE U SET N = N + 1')");
  }
  void exec(const std::string& text, const std::vector<Bind>& binds = {}) {
    std::vector<Var> none;
    if (binds.empty()) {
      db->execute(text, none);
      return;
    }
    db->query(text, binds);
  }
  void sql(int snap, int inst, const char* id, double elapsed, double cpu, double gets, double execs) {
    db->query("INSERT INTO DBA_HIST_SQLSTAT (SNAP_ID, DBID, INSTANCE_NUMBER, SQL_ID, MODULE, ELAPSED_TIME_DELTA, "
              "CPU_TIME_DELTA, BUFFER_GETS_DELTA, EXECUTIONS_DELTA) VALUES (:s, 77, :i, :id, 'APP', :e, :c, :g, :x)",
              {Bind::number("s", Value(snap)), Bind::number("i", Value(inst)), Bind::text("id", Value(id)),
               Bind::number("e", Value(elapsed)), Bind::number("c", Value(cpu)), Bind::number("g", Value(gets)),
               Bind::number("x", Value(execs))});
  }
  std::vector<std::string> report(const std::string& fn, const std::string& inst, int bid, int eid) {
    std::vector<std::string> out;
    const Result r = db->query("SELECT OUTPUT FROM TABLE(DBMS_WORKLOAD_REPOSITORY." + fn + "(77, " + inst + ", " +
                               std::to_string(bid) + ", " + std::to_string(eid) + "))");
    for (const auto& row : r.rows) out.push_back(row[0].is_null() ? "" : row[0].to_string());
    return out;
  }
  std::unique_ptr<Database> db;
};

TEST_F(WorkloadRepository, TheTextReportOfOneInstance) {
  const std::vector<std::string> lines = report("AWR_REPORT_TEXT", "1", 10, 12);
  const std::vector<std::string> head(lines.begin(), lines.begin() + 16);
  EXPECT_THAT(head,
              ElementsAre("WORKLOAD REPOSITORY report for", "",
                          "DB Name         DB Id    Instance     Inst Num Startup Time    Release     RAC",
                          "------------ ----------- ------------ -------- --------------- ----------- ---",
                          "PROD                  77 PROD1               1 14-Mar-26 06:00 19.0.0.0.0  YES", "",
                          "Host Name", "----------------", "node1", "",
                          "              Snap Id      Snap Time", "            --------- -------------------",
                          "Begin Snap:        10 15-Mar-26 08:00:13", "  End Snap:        12 15-Mar-26 10:00:13",
                          "   Elapsed:                120.00 (mins)", "   DB Time:                 60.00 (mins)"));
  // Statements of the range only, by elapsed time, with their module and text.
  const std::vector<std::string> elapsed(lines.begin() + 17, lines.begin() + 31);
  EXPECT_THAT(elapsed,
              ElementsAre("SQL ordered by Elapsed Time         DB/Inst: PROD/PROD1  Snaps: 10-12", "",
                          "         Elapsed              Elapsed Time",
                          "        Time (s)  Executions  per Exec (s) %Total   %CPU SQL Id",
                          "---------------- ----------- ------------- ------ ------ -------------",
                          "         1,200.0          20         60.00   33.3   50.0 aaaaaaaaaaaaa", "Module: APP",
                          "SELECT * FROM T WHERE A < :1 AND B = 'x&y'", "",
                          "           120.0           0           N/A    3.3   83.3 bbbbbbbbbbbbb", "Module: APP", "",
                          "          -------------------------------------------------------------", ""));
  EXPECT_THAT(lines, Contains("SQL ordered by CPU Time             DB/Inst: PROD/PROD1  Snaps: 10-12"));
  EXPECT_THAT(lines, Contains("SQL ordered by Gets                 DB/Inst: PROD/PROD1  Snaps: 10-12"));
  // By gets the second statement comes first: 50,000 of 52,000.
  EXPECT_THAT(lines, Contains("          50,000           0           N/A   96.2        100.0 bbbbbbbbbbbbb"));
  EXPECT_EQ(lines.back(), "End of Report");
  EXPECT_THAT(lines, ::testing::Not(Contains(HasSubstr("ccccccccccccc"))));
}

TEST_F(WorkloadRepository, TheHtmlReportCarriesTheSameFactsEscaped) {
  const std::vector<std::string> lines = report("AWR_REPORT_HTML", "1", 10, 12);
  std::string page;
  for (const std::string& l : lines) page += l + "\n";
  EXPECT_EQ(lines.front(), "<!DOCTYPE html>");
  EXPECT_THAT(page, HasSubstr("<title>AWR Report for DB: PROD, Inst: PROD1, Snaps: 10-12</title>"));
  EXPECT_THAT(page, HasSubstr("<td class=\"awrc\">Begin Snap:</td><td class=\"awrc\">10</td>"
                              "<td class=\"awrc\">15-Mar-26 08:00:13</td>"));
  EXPECT_THAT(page, HasSubstr("<td class=\"awrc\">60.00 (mins)</td>"));
  EXPECT_THAT(page, HasSubstr("SELECT * FROM T WHERE A &lt; :1 AND B = 'x&amp;y'"));
  EXPECT_THAT(page, ::testing::Not(HasSubstr("A < :1")));
  EXPECT_THAT(page, HasSubstr("End of Report"));
  EXPECT_EQ(lines.back(), "</body></html>");
}

TEST_F(WorkloadRepository, TheGlobalReportsCoverEveryInstanceHoldingBothSnapshots) {
  // Instance 2 lacks snapshot 13: the global report of 10-13 holds instance 1 alone.
  exec("DELETE FROM DBA_HIST_SNAPSHOT WHERE INSTANCE_NUMBER = 2 AND SNAP_ID = 13");
  const std::vector<std::string> all = report("AWR_GLOBAL_REPORT_TEXT", "''", 10, 12);
  EXPECT_EQ(all.front(), "WORKLOAD REPOSITORY report for");
  EXPECT_THAT(all, Contains("    1 PROD1        15-Mar-26 08:00:13 15-Mar-26 10:00:13         120.00          60.00"));
  EXPECT_THAT(all, Contains("    2 PROD2        15-Mar-26 08:00:14 15-Mar-26 10:00:14         120.00          12.00"));
  EXPECT_THAT(all, Contains("  Sum" + std::string(62, ' ') + "240.00          72.00"));
  EXPECT_THAT(all, Contains(HasSubstr("ddddddddddddd")));
  const std::vector<std::string> later = report("AWR_GLOBAL_REPORT_TEXT", "''", 10, 13);
  EXPECT_THAT(later, Contains(HasSubstr("    1 PROD1")));
  EXPECT_THAT(later, ::testing::Not(Contains(HasSubstr("    2 PROD2"))));
  // A list of instances singles them out.
  const std::vector<std::string> two = report("AWR_GLOBAL_REPORT_TEXT", "'2'", 10, 12);
  EXPECT_THAT(two, ::testing::Not(Contains(HasSubstr("    1 PROD1"))));
  std::string page;
  for (const std::string& l : report("AWR_GLOBAL_REPORT_HTML", "''", 10, 12)) page += l;
  EXPECT_THAT(page, HasSubstr("<title>AWR Report for DB: PROD, Inst: PROD1, PROD2, Snaps: 10-12</title>"));
}

TEST_F(WorkloadRepository, ARangeTheRepositoryCannotReportIsRefusedAsOracleDoes) {
  exec("UPDATE DBA_HIST_SNAPSHOT SET STARTUP_TIME = STARTUP_TIME + 0.5 WHERE INSTANCE_NUMBER = 2 AND SNAP_ID >= 12");
  struct Case {
    std::string call;
    std::string error;
  };
  const Case cases[] = {
      {"AWR_REPORT_TEXT(77, 1, 9, 12)", "ORA-20200: Begin Snapshot Id 9 does not exist for this database/instance"},
      {"AWR_REPORT_HTML(77, 1, 10, 14)", "ORA-20200: End Snapshot Id 14 does not exist for this database/instance"},
      {"AWR_REPORT_TEXT(78, 1, 10, 12)", "ORA-20200: Begin Snapshot Id 10 does not exist for this database/instance"},
      {"AWR_REPORT_TEXT(77, 3, 10, 12)", "ORA-20200: Begin Snapshot Id 10 does not exist for this database/instance"},
      {"AWR_REPORT_TEXT(77, 1, 12, 12)", "ORA-20200: End Snapshot Id 12 must be greater than Begin Snapshot Id 12"},
      {"AWR_REPORT_TEXT(77, 1, 12, 10)", "ORA-20200: End Snapshot Id 10 must be greater than Begin Snapshot Id 12"},
      {"AWR_REPORT_TEXT(77, 2, 10, 12)", "ORA-20200: The instance was shutdown between snapshots 10 and 12"},
      {"AWR_GLOBAL_REPORT_TEXT(77, '', 9, 12)",
       "ORA-20200: Begin Snapshot Id 9 does not exist for this database/instance"},
      {"AWR_GLOBAL_REPORT_HTML(77, '2', 10, 12)",
       "ORA-20200: The instance was shutdown between snapshots 10 and 12"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.call);
    std::string text;
    EXPECT_EQ(error_of(*db, "SELECT OUTPUT FROM TABLE(DBMS_WORKLOAD_REPOSITORY." + c.call + ")", &text), 20200);
    EXPECT_EQ(text, c.error);
  }
  // The global report leaves out the restarted instance and keeps the others.
  EXPECT_THAT(report("AWR_GLOBAL_REPORT_TEXT", "''", 10, 12), Contains(HasSubstr("    1 PROD1")));
  // The ASH forms run and report nothing.
  EXPECT_TRUE(rows_of(*db, "SELECT OUTPUT FROM TABLE(DBMS_WORKLOAD_REPOSITORY.ASH_REPORT_TEXT(77, 1, SYSDATE - 1, "
                           "SYSDATE))")
                  .empty());
}

TEST(WorkloadRepositoryDemo, SysauxAgreesWithItsOccupantsAndADayIsReported) {
  auto db = open_demo(test_now());
  // Per instance, the occupants use what SYSAUX's segments hold; SM/AWR most.
  EXPECT_THAT(rows_of(*db,
                      "SELECT O.INST_ID, SUM(O.SPACE_USAGE_KBYTES) / 1024, "
                      "(SELECT SUM(BYTES) / 1048576 FROM DBA_SEGMENTS WHERE TABLESPACE_NAME = 'SYSAUX') "
                      "FROM GV$SYSAUX_OCCUPANTS O GROUP BY O.INST_ID ORDER BY O.INST_ID"),
              ElementsAre("1|8416|8416", "2|8416|8416", "3|8416|8416"));
  EXPECT_THAT(rows_of(*db, "SELECT OCCUPANT_NAME FROM V$SYSAUX_OCCUPANTS ORDER BY SPACE_USAGE_KBYTES DESC"),
              ::testing::Contains("SM/AWR"));
  EXPECT_EQ(rows_of(*db, "SELECT OCCUPANT_NAME FROM V$SYSAUX_OCCUPANTS ORDER BY SPACE_USAGE_KBYTES DESC").front(),
            "SM/AWR");
  EXPECT_THAT(rows_of(*db,
                      "SELECT EXTRACT(HOUR FROM SNAP_INTERVAL), EXTRACT(DAY FROM RETENTION), TOPNSQL "
                      "FROM DBA_HIST_WR_CONTROL"),
              ElementsAre("1|8|DEFAULT"));
  EXPECT_THAT(rows_of(*db, "SELECT COUNT(*) FROM DBA_ROLE_PRIVS WHERE GRANTEE = 'SYSTEM' AND GRANTED_ROLE = 'DBA'"),
              ElementsAre("1"));
  // Yesterday's snapshots of instance 1 make a report.
  const Result range = db->query(
      "SELECT MIN(SNAP_ID), MAX(SNAP_ID), MAX(DBID) FROM DBA_HIST_SNAPSHOT WHERE INSTANCE_NUMBER = 1 "
      "AND BEGIN_INTERVAL_TIME BETWEEN SYSDATE - 1 AND SYSDATE");
  const Result report = db->query(
      "SELECT OUTPUT FROM TABLE(DBMS_WORKLOAD_REPOSITORY.AWR_REPORT_TEXT(:dbid, 1, :b, :e))",
      {Bind::number("dbid", range.rows[0][2]), Bind::number("b", range.rows[0][0]),
       Bind::number("e", range.rows[0][1])});
  ASSERT_GT(report.rows.size(), 20u);
  EXPECT_EQ(report.rows[0][0], Value("WORKLOAD REPOSITORY report for"));
}

}  // namespace
}  // namespace orvex::simdb
