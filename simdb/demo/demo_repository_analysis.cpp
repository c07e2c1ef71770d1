// What the demo's snapshot repository holds besides its steady hourly
// picture, so that the analysis of a week meets the repository's rough
// edges: one snapshot whose collection lost its "DB time" row (the hour the
// repository's job was restarted), a statement still running at the end of
// a snapshot (its elapsed time counted, no execution finished), and an
// event recorded under a number that the instance's event list gives
// another event (a figure carried over from before an upgrade).

#include <sqlite3.h>

#include <stdexcept>
#include <string>

#include "simdb/demo/demo_build.h"

namespace orvex::simdb {
namespace demo {

void write_repository_analysis(Writer& out, const Cluster&) {
  sqlite3* db = out.db();
  // Three days back at 03:00: no "DB time", so the list shows the hour
  // without its DB and wait time and the top lists leave it out.
  const std::string lost = "(SELECT MIN(SNAP_ID) FROM AWR_SNAP WHERE SNAP_HOUR = '03' AND SNAP_DATE = "
                           "(SELECT MAX(SNAP_DATE) FROM AWR_SNAP WHERE SNAP_DATE < (SELECT MAX(SNAP_DATE) - 2 "
                           "FROM AWR_SNAP)))";
  run_sql(db, "DELETE FROM MAWR_SYSSTAT WHERE STAT_TYPE = 'TIME' AND STAT_NAME = 'DB time' AND SNAP_ID = " + lost);
  run_sql(db, "UPDATE AWR_STAT SET DB_TIME = NULL, WAIT_TIME = NULL, DB_TIME_PS = NULL WHERE SNAP_ID = " + lost);
  // The heaviest statement of the last full day's 10 o'clock snapshot had
  // not finished when the snapshot was taken.
  run_sql(db, "UPDATE MAWR_SQLSTAT SET EXECUTIONS = 0, ROWS_PROCESSED = 0"
              " WHERE (SNAP_ID, SQL_ID) = (SELECT SNAP_ID, SQL_ID FROM MAWR_SQLSTAT"
              "                             WHERE SNAP_ID = (SELECT MAX(SNAP_ID) FROM AWR_SNAP WHERE SNAP_HOUR = '10'"
              "                                                 AND SNAP_DATE < (SELECT MAX(SNAP_DATE) FROM AWR_SNAP))"
              "                             ORDER BY ELAPSED_TIME DESC, SQL_ID LIMIT 1)");
  // An event under another event's number, a few seconds every snapshot.
  run_sql(db, "INSERT INTO MAWR_SYSSTAT (SNAP_ID, STAT_TYPE, STAT_ID, STAT_NAME, VALUE)"
              " SELECT S.SNAP_ID, 'EVENT', (SELECT MIN(EVENT_ID) FROM \"GV$EVENT_NAME\" WHERE INST_ID = 1"
              "                             AND NAME = 'log file sync'),"
              "        'log file switch completion', 2000000 + (S.SNAP_ID % 5) * 100000"
              "   FROM AWR_SNAP S");
}

}  // namespace demo
}  // namespace orvex::simdb
