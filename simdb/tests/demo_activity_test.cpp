// The demo instance's locks, transactions, active-session history, work
// areas, redo and counters, read through the simulator's front as the sheets
// read them: they agree with the sessions and cursors, and the counters move
// with the clock.

#include <gtest/gtest.h>

#include <cmath>

#include <string>
#include <vector>

#include "simdb/database.h"
#include "simdb/demo/demo.h"
#include "simdb/tests/helpers.h"

namespace orvex::simdb {
namespace {

using testing::rows_of;

// Checks that the seeded demo instance is consistent with itself: locks with sessions and
// transactions, samples with cursors and snapshots, work areas with plans, and redo logs with
// their history. One database is opened and seeded at this moment and shared by the whole suite,
// and the tests reach it through SQL on the dictionary views. Most rules are queries that count
// violations and must return 0, followed by exact lists or minimum counts that show the views are
// not simply empty. The counters test also moves the clock and writes to a view; TearDown puts
// back the clock but not the written value.
const DateTime kNow = DateTime::from_civil(2026, 3, 17, 14, 25, 9);

class DemoActivity : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The suite owns the database through a plain static pointer, hence release() here and the
    // delete in TearDownTestSuite, which destroys it before the program's own static teardown.
    db_ = Database::open("", kNow).release();
    // Seeding uses the same moment as the database clock; with a different one, rules such as
    // samples lying within the last hour would not hold.
    seed_demo(db_->handle(), kNow);
  }
  static void TearDownTestSuite() {
    delete db_;
    db_ = nullptr;
  }
  // This text must name the same instant as kNow, or tests that run after the first would read the
  // data at another time than it was seeded for.
  void TearDown() override { db_->set_setting("now", "2026-03-17 14:25:09"); }

  // Reads a query that yields a single figure. The row-count check does not stop the test, so an
  // empty result must be handled as well: it and a null both give -1e300, a value that fails the
  // comparisons with 0 as well as the lower bounds.
  static double number(const std::string& sql) {
    const Result r = db_->query(sql);
    EXPECT_EQ(r.rows.size(), 1u) << sql;
    return r.rows.empty() || r.rows[0][0].is_null() ? -1e300 : r.rows[0][0].as_number();
  }

  // Each query counts what must not be there.
  static void expect_none(const std::vector<std::pair<const char*, const char*>>& cases) {
    // Every case runs even after a failure, and the description and the SQL are printed so that
    // the query can be repeated by hand.
    for (const auto& [what, sql] : cases) EXPECT_EQ(number(sql), 0) << what << "\n" << sql;
  }

  static Database* db_;
};

Database* DemoActivity::db_ = nullptr;

TEST_F(DemoActivity, LocksTransactionsAndSessionsAgree) {
  // A TX lock carries its transaction's id: ID1 holds the undo segment number above the low 16
  // bits and the slot within them, and ID2 holds the sequence. Segment 10 with slot 5 gives 10 *
  // 65536 + 5 = 655365, which the query takes apart again with TRUNC and BITAND. The case on TADDR
  // adds two counts, one for each direction of the link; neither can be negative, so a sum of 0
  // means that both are 0.
  expect_none({
      {"a TX request without its holder, or the holder not the waiter's blocker",
       "SELECT COUNT(*) FROM GV$LOCK W JOIN GV$SESSION S ON S.INST_ID = W.INST_ID AND S.SID = W.SID "
       "WHERE W.TYPE = 'TX' AND W.REQUEST = 6 AND NOT EXISTS (SELECT 1 FROM GV$LOCK H "
       "WHERE H.TYPE = 'TX' AND H.LMODE = 6 AND H.ID1 = W.ID1 AND H.ID2 = W.ID2 AND H.BLOCK = 1 "
       "AND H.INST_ID = S.BLOCKING_INSTANCE AND H.SID = S.BLOCKING_SESSION)"},
      {"a waiter whose P2 and P3 are not the requested ID1 and ID2",
       "SELECT COUNT(*) FROM GV$LOCK W JOIN GV$SESSION S ON S.INST_ID = W.INST_ID AND S.SID = W.SID "
       "WHERE W.REQUEST = 6 AND (S.P2 <> W.ID1 OR S.P3 <> W.ID2 OR S.EVENT <> 'enq: TX - row lock contention')"},
      {"a LOCKWAIT that is not the KADDR of a requested lock",
       "SELECT COUNT(*) FROM GV$SESSION S WHERE S.LOCKWAIT IS NOT NULL AND NOT EXISTS (SELECT 1 FROM GV$LOCK L "
       "WHERE L.INST_ID = S.INST_ID AND L.SID = S.SID AND L.KADDR = S.LOCKWAIT AND L.REQUEST > 0)"},
      {"a TADDR without its transaction, or a transaction without its session",
       "SELECT (SELECT COUNT(*) FROM GV$SESSION S WHERE S.TADDR IS NOT NULL AND NOT EXISTS (SELECT 1 FROM "
       "GV$TRANSACTION T WHERE T.INST_ID = S.INST_ID AND T.ADDR = S.TADDR AND T.SES_ADDR = S.SADDR)) + "
       "(SELECT COUNT(*) FROM GV$TRANSACTION T WHERE NOT EXISTS (SELECT 1 FROM GV$SESSION S "
       "WHERE S.INST_ID = T.INST_ID AND S.TADDR = T.ADDR)) FROM DUAL"},
      {"a transaction whose TX lock does not decode to its id",
       "SELECT COUNT(*) FROM GV$TRANSACTION T WHERE NOT EXISTS (SELECT 1 FROM GV$LOCK L "
       "WHERE L.INST_ID = T.INST_ID AND L.ADDR = T.ADDR AND L.TYPE = 'TX' AND L.LMODE = 6 "
       "AND TRUNC(L.ID1 / POWER(2, 16)) = T.XIDUSN AND BITAND(L.ID1, TO_NUMBER('FFFF', 'XXXX')) + 0 = T.XIDSLOT "
       "AND L.ID2 = T.XIDSQN)"},
      {"a transaction without its enqueue, or started other than its text says",
       "SELECT COUNT(*) FROM GV$TRANSACTION T WHERE NOT EXISTS (SELECT 1 FROM GV$TRANSACTION_ENQUEUE E "
       "WHERE E.INST_ID = T.INST_ID AND E.ADDR = T.ADDR AND E.TYPE = 'TX') "
       "OR T.START_TIME <> TO_CHAR(T.START_DATE, 'MM/DD/YY HH24:MI:SS') OR T.START_DATE > SYSDATE"},
      {"a locked object missing from the dictionary or from the session's TM locks",
       "SELECT COUNT(*) FROM GV$LOCKED_OBJECT L WHERE NOT EXISTS (SELECT 1 FROM DBA_OBJECTS O "
       "WHERE O.OBJECT_ID = L.OBJECT_ID) OR NOT EXISTS (SELECT 1 FROM GV$LOCK M WHERE M.INST_ID = L.INST_ID "
       "AND M.SID = L.SESSION_ID AND M.TYPE = 'TM' AND M.ID1 = L.OBJECT_ID AND M.LMODE = L.LOCKED_MODE)"},
      {"a locked object whose XID is neither its session's transaction nor none",
       "SELECT COUNT(*) FROM GV$LOCKED_OBJECT L JOIN GV$SESSION S ON S.INST_ID = L.INST_ID AND S.SID = L.SESSION_ID "
       "LEFT JOIN GV$TRANSACTION T ON T.INST_ID = S.INST_ID AND T.ADDR = S.TADDR "
       "WHERE NOT (T.ADDR IS NULL AND L.XIDUSN = 0 OR L.XIDUSN = T.XIDUSN AND L.XIDSLOT = T.XIDSLOT "
       "AND L.XIDSQN = T.XIDSQN)"},
  });
  // The chain on INVENTORY: its four sessions hold the table in row-exclusive
  // mode; 1/312 and 2/875 hold the TX locks the other three request.
  const std::string inventory =
      "(SELECT OBJECT_ID FROM DBA_OBJECTS WHERE OWNER = 'SALES_APP' AND OBJECT_NAME = 'INVENTORY' AND "
      "SUBOBJECT_NAME IS NULL)";
  // The counts above would also be 0 with no locks at all, so this list pins real rows. It joins
  // each locked object to the TM lock whose ID1 is that object's id.
  EXPECT_EQ(rows_of(*db_,
                    "SELECT L.INST_ID, L.SID, L.LMODE FROM GV$LOCKED_OBJECT O JOIN GV$LOCK L ON L.INST_ID = O.INST_ID "
                    "AND L.SID = O.SESSION_ID AND L.TYPE = 'TM' AND L.ID1 = O.OBJECT_ID WHERE O.OBJECT_ID = " +
                        inventory + " AND (L.INST_ID, L.SID) IN ((1, 312), (1, 644), (2, 875), (2, 1093)) ORDER BY 1, 2"),
            (std::vector<std::string>{"1|312|3", "1|644|3", "2|875|3", "2|1093|3"}));
  // Waiter and holder are paired by ID1 and ID2 without comparing instances, because a wait can
  // cross them: 2/875 waits for 1/312. That session appears on both sides, requesting one TX lock
  // while it holds another that 2/1093 waits for.
  EXPECT_EQ(rows_of(*db_,
                    "SELECT W.INST_ID || '/' || W.SID || ' waits for ' || H.INST_ID || '/' || H.SID FROM GV$LOCK W "
                    "JOIN GV$LOCK H ON H.ID1 = W.ID1 AND H.ID2 = W.ID2 AND H.LMODE = 6 "
                    "WHERE W.TYPE = 'TX' AND W.REQUEST = 6 ORDER BY W.INST_ID, W.SID"),
            (std::vector<std::string>{"1/644 waits for 1/312", "2/875 waits for 1/312", "2/1093 waits for 2/875"}));
  // Background processes hold TX and TM locks too, which the lists leave out.
  EXPECT_GT(number("SELECT COUNT(*) FROM GV$LOCK L JOIN GV$SESSION S ON S.INST_ID = L.INST_ID AND S.SID = L.SID "
                   "WHERE S.TYPE = 'BACKGROUND' AND L.TYPE IN ('TX', 'TM')"),
            0);
}

// Samples are taken once a second, so a session that has been blocked throughout the last 60
// seconds must show exactly 60 of them, each naming the same blocker and table.
TEST_F(DemoActivity, HistorySamplesAgreeWithSessionsCursorsAndSnapshots) {
  // A snapshot's interval excludes its beginning and includes its end, so a sample on the boundary
  // belongs to one snapshot only. Samples in memory are compared with kept ones only up to the
  // latest snapshot's end, as later ones have not been kept yet. NVL turns nulls into '-' because
  // two nulls never compare equal in SQL. The last case compares truth values with <>, so it
  // counts a wait without an event as well as an event without a wait.
  expect_none({
      {"a sampled SQL ID not in its instance's shared pool",
       "SELECT COUNT(*) FROM (SELECT INST_ID, SQL_ID, SQL_CHILD_NUMBER FROM GV$ACTIVE_SESSION_HISTORY "
       "UNION SELECT INSTANCE_NUMBER, SQL_ID, SQL_CHILD_NUMBER FROM DBA_HIST_ACTIVE_SESS_HISTORY) H "
       "WHERE H.SQL_ID IS NOT NULL AND NOT EXISTS (SELECT 1 FROM GV$SQL Q WHERE Q.INST_ID = H.INST_ID "
       "AND Q.SQL_ID = H.SQL_ID AND Q.CHILD_NUMBER = H.SQL_CHILD_NUMBER)"},
      {"a sample of a session that is not there, or from before it logged on",
       "SELECT COUNT(*) FROM GV$ACTIVE_SESSION_HISTORY H WHERE NOT EXISTS (SELECT 1 FROM GV$SESSION S "
       "WHERE S.INST_ID = H.INST_ID AND S.SID = H.SESSION_ID AND S.SERIAL# = H.SESSION_SERIAL# "
       "AND S.LOGON_TIME <= H.SAMPLE_TIME + 1 / 86400)"},
      {"two samples of one session in one second",
       "SELECT COUNT(*) FROM (SELECT INST_ID, SESSION_ID, SAMPLE_ID FROM GV$ACTIVE_SESSION_HISTORY "
       "GROUP BY INST_ID, SESSION_ID, SAMPLE_ID HAVING COUNT(*) > 1)"},
      {"a sample in memory outside the last hour",
       "SELECT COUNT(*) FROM GV$ACTIVE_SESSION_HISTORY WHERE SAMPLE_TIME < SYSDATE - 1 / 24 OR SAMPLE_TIME > SYSDATE"},
      {"a kept sample outside its snapshot's interval",
       "SELECT COUNT(*) FROM DBA_HIST_ACTIVE_SESS_HISTORY H LEFT JOIN DBA_HIST_SNAPSHOT P ON P.SNAP_ID = H.SNAP_ID "
       "AND P.INSTANCE_NUMBER = H.INSTANCE_NUMBER AND P.DBID = H.DBID "
       "WHERE P.SNAP_ID IS NULL OR H.SAMPLE_TIME <= P.BEGIN_INTERVAL_TIME OR H.SAMPLE_TIME > P.END_INTERVAL_TIME"},
      {"a sample kept by a snapshot that differs from the one in memory",
       "SELECT COUNT(*) FROM GV$ACTIVE_SESSION_HISTORY M WHERE M.IS_AWR_SAMPLE = 'Y' "
       "AND M.SAMPLE_TIME <= (SELECT MAX(END_INTERVAL_TIME) FROM DBA_HIST_SNAPSHOT) AND NOT EXISTS (SELECT 1 "
       "FROM DBA_HIST_ACTIVE_SESS_HISTORY H WHERE H.INSTANCE_NUMBER = M.INST_ID AND H.SAMPLE_ID = M.SAMPLE_ID "
       "AND H.SESSION_ID = M.SESSION_ID AND NVL(H.SQL_ID, '-') = NVL(M.SQL_ID, '-') "
       "AND NVL(H.EVENT, '-') = NVL(M.EVENT, '-'))"},
      {"a waiting sample without its wait class, or one on CPU with an event",
       "SELECT COUNT(*) FROM GV$ACTIVE_SESSION_HISTORY WHERE (SESSION_STATE = 'WAITING') <> (EVENT IS NOT NULL) "
       "OR (SESSION_STATE = 'WAITING') <> (WAIT_CLASS IS NOT NULL)"},
  });
  // The blocked sessions' samples of their current wait name their blocker
  // and the row's table, as GV$SESSION does.
  EXPECT_EQ(rows_of(*db_,
                    "SELECT H.INST_ID, H.SESSION_ID, H.BLOCKING_INST_ID, H.BLOCKING_SESSION, O.OBJECT_NAME, COUNT(*) "
                    "FROM GV$ACTIVE_SESSION_HISTORY H JOIN DBA_OBJECTS O ON O.OBJECT_ID = H.CURRENT_OBJ# "
                    "WHERE H.EVENT = 'enq: TX - row lock contention' AND H.SAMPLE_TIME > SYSDATE - 60 / 86400 "
                    "GROUP BY H.INST_ID, H.SESSION_ID, H.BLOCKING_INST_ID, H.BLOCKING_SESSION, O.OBJECT_NAME "
                    "ORDER BY 1, 2"),
            (std::vector<std::string>{"1|644|1|312|INVENTORY|60", "2|875|1|312|INVENTORY|60",
                                      "2|1093|2|875|INVENTORY|60"}));
  // The repository reaches back two days, in snapshots of an hour.
  EXPECT_GT(number("SELECT SYSDATE - CAST(MIN(SAMPLE_TIME) AS DATE) FROM DBA_HIST_ACTIVE_SESS_HISTORY"), 1.9);
  // DISTINCT is needed because a snapshot has a row for each instance; hourly snapshots then leave
  // 24 ids in one day.
  EXPECT_EQ(number("SELECT COUNT(DISTINCT SNAP_ID) FROM DBA_HIST_SNAPSHOT WHERE END_INTERVAL_TIME > SYSDATE - 1"),
            24);
}

TEST_F(DemoActivity, CountersOfWorkingSessionsMoveWithTheClockAndIdleOnesDoNot) {
  // The blocked 1/644 spends its DB time on the row lock; the idle head
  // 1/312 does nothing, nor does the job slave 1/J001, which has no job on
  // in the afternoon (its reading is the identities' run test's).
  const std::string stats_job = "(SELECT SID FROM GV$SESSION WHERE INST_ID = 1 AND PROGRAM LIKE '%(J001)')";
  // Each row reads kind, SID, name and value. Sorting by the first three keeps the order
  // independent of the values, so that row i of two readings is the same counter.
  auto read = [&] {
    return rows_of(
        *db_,
        "SELECT 'tm', M.SID, M.STAT_NAME, M.VALUE FROM GV$SESS_TIME_MODEL M WHERE M.INST_ID = 1 AND M.SID IN "
        "(644, 312, " + stats_job + ") AND M.STAT_NAME IN ('DB time', 'DB CPU', 'sql execute elapsed time') "
        "UNION ALL SELECT 'st', T.SID, N.NAME, T.VALUE FROM GV$SESSTAT T JOIN V$STATNAME N "
        "ON N.STATISTIC# = T.STATISTIC# WHERE T.INST_ID = 1 AND T.SID IN (644, 312, " + stats_job + ") "
        "AND N.NAME IN ('session logical reads', 'physical reads', 'CPU used by this session') "
        "UNION ALL SELECT 'ev', E.SID, E.EVENT, E.TIME_WAITED_MICRO FROM GV$SESSION_EVENT E WHERE E.INST_ID = 1 "
        "AND E.SID IN (644, 312) AND E.EVENT IN ('enq: TX - row lock contention', 'db file sequential read') "
        "ORDER BY 1, 2, 3");
  };
  const std::vector<std::string> before = read();
  db_->set_setting("now", "2026-03-17 14:25:14");
  const std::vector<std::string> after = read();
  // The loop below indexes both readings with one i, so unequal sizes must stop the test here; the
  // minimum size keeps it from passing on an almost empty reading.
  ASSERT_EQ(before.size(), after.size());
  ASSERT_GT(before.size(), 10u);
  const double job = number("SELECT SID FROM GV$SESSION WHERE INST_ID = 1 AND PROGRAM LIKE '%(J001)'");
  int moved = 0;
  for (std::size_t i = 0; i < before.size(); ++i) {
    // Cuts out field n, counted from 0. In 'tm|644|DB time|100' field 2 starts after the second
    // bar and gives 'DB time'. For the last field find returns npos, and substr then simply runs
    // to the end of the row.
    const auto field = [](const std::string& row, int n) {
      std::size_t from = 0;
      for (int k = 0; k < n; ++k) from = row.find('|', from) + 1;
      return row.substr(from, row.find('|', from) - from);
    };
    const double sid = std::stod(field(before[i], 1));
    const std::string name = field(before[i], 2);
    const double delta = std::stod(field(after[i], 3)) - std::stod(field(before[i], 3));
    // Counters must grow by whole units, even where the simulated load is worked out as a rate
    // over time.
    EXPECT_EQ(delta, std::floor(delta)) << before[i];
    if (sid == 312) {
      EXPECT_EQ(delta, 0) << "the idle session: " << before[i];
    } else if (sid == 644) {
      // Five seconds, all of them DB time in the row-lock wait inside its
      // update, none on CPU, no reads.
      // (At the load of the hour, which barely changes in five seconds.)
      if (name == "DB time" || name == "enq: TX - row lock contention") {
        // Five seconds are 5,000,000 microseconds; the allowance of 5,000 is a tenth of a percent.
        EXPECT_NEAR(delta, 5e6, 5e3) << before[i];
      } else if (name == "sql execute elapsed time") {
        // Time spent executing SQL is part of DB time, so it may fall a little short of the five
        // seconds but must not exceed them.
        EXPECT_GT(delta, 4e6) << before[i];
        EXPECT_LE(delta, 5e6) << before[i];
      } else {
        // What remains for this session is CPU time, logical and physical reads and the sequential
        // read event, none of which may move while it sits in the lock wait.
        EXPECT_EQ(delta, 0) << before[i];
      }
    } else if (sid == job) {
      EXPECT_EQ(delta, 0) << "the idle job slave: " << before[i];
    }
    // The comparison adds 1 for each counter that changed. At least three must: DB time, SQL
    // execution time and the row-lock event of 1/644. Without this total, the loop would pass if
    // those rows were missing from the reading.
    moved += delta != 0;
  }
  EXPECT_GE(moved, 3);

  // Setting a counter through the view holds at the clock and grows on.
  db_->execute("UPDATE GV$SESS_TIME_MODEL SET VALUE = 1000 WHERE INST_ID = 1 AND SID = 644 AND STAT_NAME = 'DB time'");
  // Read back with the clock unchanged, the counter must give exactly what was written, with no
  // growth added since the seeding.
  EXPECT_EQ(number("SELECT VALUE FROM GV$SESS_TIME_MODEL WHERE INST_ID = 1 AND SID = 644 AND STAT_NAME = 'DB time'"),
            1000);
  db_->set_setting("now", "2026-03-17 14:25:16");
  // The clock went from 14:25:14 to 14:25:16, so the written 1000 grows by 2 * 1,000,000
  // microseconds to 2,001,000, again within a tenth of a percent.
  EXPECT_NEAR(number("SELECT VALUE FROM GV$SESS_TIME_MODEL WHERE INST_ID = 1 AND SID = 644 AND STAT_NAME = 'DB time'"),
              2001000, 2000);
}

TEST_F(DemoActivity, WorkAreasBelongToRunningStatementsAndCachedCursors) {
  // An active work area needs both a session in the same execution of the statement and a plan
  // line with its operation number. The histogram may exceed the sum over cached work areas but
  // not fall below it, and NVL makes that sum 0 for a bucket that holds none, since a comparison
  // with null would let the row through unchecked.
  expect_none({
      {"an active work area whose session does not run its statement",
       "SELECT COUNT(*) FROM GV$SQL_WORKAREA_ACTIVE A WHERE NOT EXISTS (SELECT 1 FROM GV$SESSION S "
       "WHERE S.INST_ID = A.INST_ID AND S.SID = A.SID AND S.STATUS = 'ACTIVE' AND S.SQL_ID = A.SQL_ID "
       "AND S.SQL_EXEC_ID = A.SQL_EXEC_ID) OR NOT EXISTS (SELECT 1 FROM GV$SQL_PLAN P WHERE P.INST_ID = A.INST_ID "
       "AND P.SQL_ID = A.SQL_ID AND P.ID = A.OPERATION_ID)"},
      {"a cached work area whose executions do not add up",
       "SELECT COUNT(*) FROM GV$SQL_WORKAREA WHERE TOTAL_EXECUTIONS <> OPTIMAL_EXECUTIONS + ONEPASS_EXECUTIONS + "
       "MULTIPASSES_EXECUTIONS OR ESTIMATED_ONEPASS_SIZE > ESTIMATED_OPTIMAL_SIZE"},
      {"a histogram bucket below the cached work areas it holds",
       "SELECT COUNT(*) FROM GV$SQL_WORKAREA_HISTOGRAM H WHERE H.TOTAL_EXECUTIONS <> H.OPTIMAL_EXECUTIONS + "
       "H.ONEPASS_EXECUTIONS + H.MULTIPASSES_EXECUTIONS OR H.ONEPASS_EXECUTIONS < (SELECT NVL(SUM(W.ONEPASS_EXECUTIONS), "
       "0) FROM GV$SQL_WORKAREA W WHERE W.INST_ID = H.INST_ID AND W.ESTIMATED_OPTIMAL_SIZE BETWEEN "
       "H.LOW_OPTIMAL_SIZE AND H.HIGH_OPTIMAL_SIZE)"},
  });
  // Cursors that spilled in one pass and in several, and one that has left
  // the shared pool since. (A work area spilling now is the stock sync's at
  // night: the identities' run test.)
  EXPECT_GT(number("SELECT COUNT(*) FROM GV$SQL_WORKAREA WHERE ONEPASS_EXECUTIONS > 0"), 0);
  EXPECT_GT(number("SELECT COUNT(*) FROM GV$SQL_WORKAREA WHERE MULTIPASSES_EXECUTIONS > 0"), 0);
  // The match includes the child number, so a work area counts as left behind when its own child
  // cursor is gone, even if another child of the same statement is still cached.
  EXPECT_EQ(number("SELECT COUNT(*) FROM GV$SQL_WORKAREA W WHERE NOT EXISTS (SELECT 1 FROM GV$SQL Q "
                   "WHERE Q.INST_ID = W.INST_ID AND Q.SQL_ID = W.SQL_ID AND Q.CHILD_NUMBER = W.CHILD_NUMBER)"),
            1);
  // 64 * 1024 is 65,536 bytes; each of the three instances must have a one-pass execution in some
  // bucket from that size up.
  EXPECT_EQ(number("SELECT COUNT(DISTINCT INST_ID) FROM GV$SQL_WORKAREA_HISTOGRAM WHERE LOW_OPTIMAL_SIZE >= 64 * 1024 "
                   "AND ONEPASS_EXECUTIONS > 0"),
            3);
}

TEST_F(DemoActivity, RedoLogsAndTheirHistoryAgree) {
  // The views repeat every thread's logs on each instance, so the rules are checked per instance.
  // The current log is not in the history until it is switched out, so its sequence must be the
  // history's highest plus one: with 411 the latest there, 412 is current. The last case groups by
  // FIRST_TIME too, so an instance with a different time splits the group and no count reaches 3.
  expect_none({
      {"a thread without exactly one CURRENT log on some instance",
       "SELECT COUNT(*) FROM (SELECT INST_ID, THREAD# FROM GV$LOG GROUP BY INST_ID, THREAD# "
       "HAVING SUM(DECODE(STATUS, 'CURRENT', 1, 0)) <> 1 OR COUNT(*) <> 3)"},
      {"a group without its two members",
       "SELECT COUNT(*) FROM GV$LOG L WHERE L.MEMBERS <> (SELECT COUNT(*) FROM GV$LOGFILE F "
       "WHERE F.INST_ID = L.INST_ID AND F.GROUP# = L.GROUP#)"},
      {"an online log other than the history's next or latest",
       "SELECT COUNT(*) FROM GV$LOG L WHERE L.STATUS <> 'CURRENT' AND NOT EXISTS (SELECT 1 FROM GV$LOG_HISTORY H "
       "WHERE H.INST_ID = L.INST_ID AND H.THREAD# = L.THREAD# AND H.SEQUENCE# = L.SEQUENCE# "
       "AND H.FIRST_TIME = L.FIRST_TIME AND H.FIRST_CHANGE# = L.FIRST_CHANGE# AND H.NEXT_CHANGE# = L.NEXT_CHANGE#) "
       "OR L.STATUS = 'CURRENT' AND L.SEQUENCE# <> (SELECT MAX(H.SEQUENCE#) + 1 FROM GV$LOG_HISTORY H "
       "WHERE H.INST_ID = L.INST_ID AND H.THREAD# = L.THREAD#)"},
      {"history rows that differ between the instances",
       "SELECT COUNT(*) FROM (SELECT THREAD#, SEQUENCE#, FIRST_TIME FROM GV$LOG_HISTORY GROUP BY THREAD#, "
       "SEQUENCE#, FIRST_TIME HAVING COUNT(*) <> 3)"},
  });
  EXPECT_EQ(number("SELECT COUNT(DISTINCT STATUS) FROM GV$LOG"), 3);
  // A switch at the very start of the month, switches either side of it in
  // the days before, and some around every midnight.
  EXPECT_EQ(number("SELECT COUNT(*) FROM GV$LOG_HISTORY WHERE INST_ID = 1 AND FIRST_TIME = TRUNC(SYSDATE, 'MM')"), 1);
  // TRUNC to 'MM' gives 2026-03-01 00:00, so this asks for switches from before 28 February, which
  // a history limited to the current month would lack.
  EXPECT_GT(number("SELECT COUNT(*) FROM GV$LOG_HISTORY WHERE INST_ID = 1 AND FIRST_TIME < TRUNC(SYSDATE, 'MM') - 1"),
            0);
  // Takes the hours on either side of midnight but leaves out switches at exactly 00:00:00, so the
  // one at the start of the month does not count here.
  EXPECT_GT(number("SELECT COUNT(*) FROM GV$LOG_HISTORY WHERE INST_ID = 1 AND TO_CHAR(FIRST_TIME, 'HH24') IN "
                   "('23', '00') AND FIRST_TIME <> TRUNC(FIRST_TIME)"),
            10);
  // The redo buffer a little larger than log_buffer asks for.
  EXPECT_EQ(rows_of(*db_,
                    "SELECT A.INST_ID, ROUND(B.VALUE / TO_NUMBER(A.VALUE), 2) FROM GV$SYSTEM_PARAMETER A "
                    "JOIN GV$SGA B ON B.INST_ID = A.INST_ID WHERE A.NAME = 'log_buffer' AND B.NAME = 'Redo Buffers' "
                    "ORDER BY 1"),
            (std::vector<std::string>{"1|1.03", "2|1.03", "3|1.05"}));
}

}  // namespace
}  // namespace orvex::simdb
