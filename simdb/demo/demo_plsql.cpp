// What the PL/SQL program sheet looks for beyond the packages' cursors,
// which already carry their bodies' object ids and lines:
// - SALES_APP.PKG_ORDER_ARCHIVE, a package whose statements have all left
//   the shared pools, while the block that calls it is still cached on
//   instance 1; its name holds PKG_ORDER's, and the block is not one that
//   calls PKG_ORDER;
// - the repository's hourly figures of some of the packages' statements
//   (PKG_ORDER's inserts of an order and of its items, PKG_PAYMENT's insert
//   of a payment) and of the block that calls PKG_ORDER, in every snapshot
//   of every instance caching them, where the busiest-cursor sampling did
//   not keep them; PKG_ORDER's status update keeps none.

#include <cmath>
#include <cstdio>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "simdb/demo/pkg_order_archive.sql.h"
#include "simdb/demo/pkg_order_archive_body.sql.h"
#include "simdb/demo/demo_build.h"

namespace orvex::simdb::demo {
namespace {

// Fills in the repository history of selected PL/SQL statements and writes the traces of the
// archive package: its objects, its source and the cached block that called it. The history path
// reads cursors and snapshots back from the database, spreads the totals of each cursor over the
// hourly snapshots and then copies the plans. The state shared by the steps is the database behind
// the Writer, so the cursors, plans, snapshots, dictionary objects and sampled statistics must be
// there before write_plsql_programs runs. The archive package's objects have their own entry
// point, which needs the other objects' ids to be in place.
std::string text_of(const Value& v) { return v.is_null() ? std::string() : v.to_string(); }

// Null or text counts as 0, so the arithmetic below needs no null checks.
double number_of(const Value& v) { return v.is_number() ? v.as_number() : 0; }

// The archive package's source and its last run; its two objects are
// written with the dictionary (write_archive_package_objects).
void write_archive_package(Writer& out, const Cluster& cluster, const Dictionary& dict) {
  for (const auto& [type, text] : {std::pair{"PACKAGE", pkg_order_archive_sql},
                                   std::pair{"PACKAGE BODY", pkg_order_archive_body_sql}}) {
    const std::string all = text;
    std::size_t start = 0;
    int line = 0;
    while (start < all.size()) {
      const std::size_t end = all.find('\n', start);
      // Every line but the last ends with its line feed, as Oracle keeps them.
      const bool last = end == std::string::npos || end + 1 >= all.size();
      // With the text "a", line feed, "b", line feed, the first pass stores "a" with its line feed
      // and the second stores "b" without, because nothing follows the last line feed. A text that
      // ends without a line feed takes the npos branch and stores the rest as it is. A blank line
      // in the middle is kept as a lone line feed, so line numbers stay true to the source.
      const std::string one = all.substr(start, end == std::string::npos ? std::string::npos
                                                : last                     ? end - start
                                                                           : end - start + 1);
      out.insert("DBA_SOURCE", {{"OWNER", "SALES_APP"},
                                {"NAME", "PKG_ORDER_ARCHIVE"},
                                {"TYPE", type},
                                {"LINE", ++line},
                                {"TEXT", one},
                                {"ORIGIN_CON_ID", 0}});
      // Without this exit, npos + 1 would wrap to 0 and the loop would start over from the first
      // line.
      if (end == std::string::npos) break;
      start = end + 1;
    }
  }

  // The block that ran this month's clean-up, still cached.
  Statement block{.key = "order_archive_call", .user = "SALES_APP", .schema = "SALES_APP", .module = "SQL*Plus",
                  .command_type = 47, .text = "BEGIN PKG_ORDER_ARCHIVE.PURGE_CLOSED(ADD_MONTHS(TRUNC(SYSDATE), -24)); END;",
                  .instances = 1};
  // The SQL_ID follows from the text, so editing the block's text gives it another id. The cursor
  // row and the repository's text row both take it from here and stay joined.
  block.id_value = hash64(block.text);
  block.sql_id = sql_id_of(block.id_value);
  const DateTime ran = DateTime::from_civil(cluster.now.year(), cluster.now.month(), 1, 6, 2, 11);
  // Early on the first of the month, the run at 06:02:11 would still lie ahead; the load time then
  // falls back to one day before now, so it is in the past either way.
  const DateTime loaded = ran < cluster.now ? ran : cluster.now.add_days(-1);
  // In microseconds: 1840 seconds, the same span that LAST_ACTIVE_TIME adds to the load time, so
  // change both together. CPU, cluster, I/O and concurrency time add up to 1832.2 seconds and so
  // fit within it.
  const double elapsed = 1.84e9;
  // An anonymous block has no execution plan and belongs to no stored program, hence the zeros in
  // PLAN_HASH_VALUE and PROGRAM_ID. The mask on the child address keeps it a multiple of 8 between
  // 0x70000000 and 0x7FFFFFF8. Shifting the signatures by 11 leaves 53 bits, the most a double
  // holds without rounding.
  out.insert("GV$SQL", {{"INST_ID", 1},
                        {"SQL_ID", block.sql_id},
                        {"CHILD_NUMBER", 0},
                        {"SQL_TEXT", block.text},
                        {"SQL_FULLTEXT", block.text},
                        {"ADDRESS", cursor_address(block, 1)},
                        {"HASH_VALUE", hash_value(block)},
                        {"CHILD_ADDRESS", raw_address(0x0000000070000000ULL + (hash64(block.text + "0") & 0x0FFFFFF8ULL))},
                        {"PLAN_HASH_VALUE", 0},
                        {"PARSING_USER_ID", dict.user_id("SALES_APP")},
                        {"PARSING_SCHEMA_ID", dict.user_id("SALES_APP")},
                        {"PARSING_SCHEMA_NAME", "SALES_APP"},
                        {"MODULE", "SQL*Plus"},
                        {"SERVICE", "PRODDB_APP"},
                        {"COMMAND_TYPE", 47},
                        {"OPTIMIZER_MODE", "ALL_ROWS"},
                        {"OPTIMIZER_COST", 0},
                        {"SHARABLE_MEM", 14232},
                        {"PERSISTENT_MEM", 4981},
                        {"RUNTIME_MEM", 3985},
                        {"SORTS", 0},
                        {"LOADED_VERSIONS", 1},
                        {"OPEN_VERSIONS", 0},
                        {"USERS_OPENING", 0},
                        {"USERS_EXECUTING", 0},
                        {"FETCHES", 0},
                        {"EXECUTIONS", 1},
                        {"PX_SERVERS_EXECUTIONS", 0},
                        {"END_OF_FETCH_COUNT", 1},
                        {"LOADS", 1},
                        {"FIRST_LOAD_TIME", stamp_text(loaded, '/')},
                        {"LAST_LOAD_TIME", stamp_text(loaded, '/')},
                        {"LAST_ACTIVE_TIME", loaded.add_seconds(1840)},
                        {"INVALIDATIONS", 0},
                        {"PARSE_CALLS", 1},
                        {"DISK_READS", 1288410},
                        {"DIRECT_WRITES", 0},
                        {"BUFFER_GETS", 9311872},
                        {"ROWS_PROCESSED", 1},
                        {"CPU_TIME", 6.1e8},
                        {"ELAPSED_TIME", elapsed},
                        {"APPLICATION_WAIT_TIME", 0},
                        {"CONCURRENCY_WAIT_TIME", 2.2e6},
                        {"CLUSTER_WAIT_TIME", 1.9e8},
                        {"USER_IO_WAIT_TIME", 1.03e9},
                        {"PLSQL_EXEC_TIME", 3.7e6},
                        {"JAVA_EXEC_TIME", 0},
                        {"PROGRAM_ID", 0},
                        {"PROGRAM_LINE#", 0},
                        {"IS_BIND_SENSITIVE", "N"},
                        {"IS_BIND_AWARE", "N"},
                        {"IS_SHAREABLE", "Y"},
                        {"IS_OBSOLETE", "N"},
                        {"OBJECT_STATUS", "VALID"},
                        {"LITERAL_HASH_VALUE", 0},
                        {"EXACT_MATCHING_SIGNATURE", static_cast<double>(hash64("exact:" + block.text) >> 11)},
                        {"FORCE_MATCHING_SIGNATURE", static_cast<double>(hash64("exact:" + block.text) >> 11)},
                        {"CON_ID", 0}});
  // Only the text goes to the repository; no statistics rows are written for this block here.
  out.insert("DBA_HIST_SQLTEXT", {{"DBID", cluster.dbid},
                                  {"SQL_ID", block.sql_id},
                                  {"SQL_TEXT", block.text},
                                  {"COMMAND_TYPE", 47},
                                  {"CON_DBID", cluster.dbid},
                                  {"CON_ID", 0}});
}

// The repository keeps the plan of every statement it keeps figures of:
// copied from the first instance's cursor that has it.
void write_kept_plans(sqlite3* db, const std::vector<Row>& cursors) {
  // The two column lists are matched by position, so a column must be added at the same place in
  // both. NOT EXISTS skips a plan already kept. As the cursors come ordered by instance, the
  // lowest instance that has plan lines supplies them and the later ones insert nothing.
  const char* sql =
      "INSERT INTO DBA_HIST_SQL_PLAN (DBID, SQL_ID, PLAN_HASH_VALUE, TIMESTAMP, OPERATION, OPTIONS, OBJECT_NODE, "
      "\"OBJECT#\", OBJECT_OWNER, OBJECT_NAME, OBJECT_ALIAS, OBJECT_TYPE, OPTIMIZER, ID, PARENT_ID, DEPTH, "
      "POSITION, SEARCH_COLUMNS, COST, CARDINALITY, BYTES, OTHER_TAG, PARTITION_START, PARTITION_STOP, "
      "PARTITION_ID, OTHER, DISTRIBUTION, CPU_COST, IO_COST, TEMP_SPACE, ACCESS_PREDICATES, FILTER_PREDICATES, "
      "PROJECTION, TIME, QBLOCK_NAME, REMARKS, OTHER_XML, CON_ID) "
      "SELECT (SELECT DBID FROM \"V$DATABASE\"), SQL_ID, PLAN_HASH_VALUE, TIMESTAMP, OPERATION, OPTIONS, "
      "OBJECT_NODE, \"OBJECT#\", OBJECT_OWNER, OBJECT_NAME, OBJECT_ALIAS, OBJECT_TYPE, OPTIMIZER, ID, PARENT_ID, "
      "DEPTH, POSITION, SEARCH_COLUMNS, COST, CARDINALITY, BYTES, OTHER_TAG, PARTITION_START, PARTITION_STOP, "
      "PARTITION_ID, OTHER, DISTRIBUTION, CPU_COST, IO_COST, TEMP_SPACE, ACCESS_PREDICATES, FILTER_PREDICATES, "
      "PROJECTION, TIME, QBLOCK_NAME, REMARKS, OTHER_XML, 0 "
      "FROM \"GV$SQL_PLAN\" P WHERE P.SQL_ID = ?1 AND P.PLAN_HASH_VALUE = ?2 AND P.INST_ID = ?3 "
      "AND P.CHILD_NUMBER = 0 AND NOT EXISTS (SELECT 1 FROM DBA_HIST_SQL_PLAN H "
      "WHERE H.SQL_ID = ?1 AND H.PLAN_HASH_VALUE = ?2) ORDER BY P.ID";
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK)
    throw std::runtime_error(std::string("demo instance: DBA_HIST_SQL_PLAN: ") + sqlite3_errmsg(db));
  for (const Row& c : cursors) {
    const std::string sql_id = text_of(column(c, "SQL_ID"));
    // SQLITE_TRANSIENT makes SQLite copy the text, so the binding does not point into a string
    // that ends with this pass of the loop.
    sqlite3_bind_text(stmt, 1, sql_id.c_str(), static_cast<int>(sql_id.size()), SQLITE_TRANSIENT);
    // Bound as a double: plan hash values fit in it exactly, and SQLite compares integers and
    // reals by their numeric value.
    sqlite3_bind_double(stmt, 2, number_of(column(c, "PLAN_HASH_VALUE")));
    sqlite3_bind_double(stmt, 3, number_of(column(c, "INST_ID")));
    // One step runs the whole INSERT. A cursor without plan lines inserts no rows and still ends
    // in SQLITE_DONE, so it is not an error. The result is kept in rc because the statement must
    // be reset before the next pass can bind to it again.
    const int rc = sqlite3_step(stmt);
    sqlite3_reset(stmt);
    if (rc != SQLITE_DONE) {
      // Copied before the finalize, since the message belongs to SQLite and later calls may
      // overwrite it.
      const std::string msg = sqlite3_errmsg(db);
      sqlite3_finalize(stmt);
      throw std::runtime_error("demo instance: DBA_HIST_SQL_PLAN: " + msg);
    }
  }
  sqlite3_finalize(stmt);
}

// The repository's figures of cursors the busiest-cursor sampling left out:
// each hourly snapshot's deltas at the cursor's pace since it was loaded,
// busier in the day than at night, the totals summed from the first
// snapshot the cursor lived through.
void write_statement_history(Writer& out, const Cluster& cluster) {
  // The calling block is chosen by its exact text, the inserts by the package body they belong to
  // and by how they begin; AND binds tighter than OR, so the body condition does not apply to the
  // block. The space before each % keeps ORDERS from matching longer table names. NOT EXISTS looks
  // at the SQL_ID alone: figures on one instance exclude the statement on all of them.
  const char* const kCursors =
      "SELECT C.INST_ID, C.SQL_ID, C.PLAN_HASH_VALUE, C.OPTIMIZER_COST, C.OPTIMIZER_MODE, C.PARSING_SCHEMA_ID, "
      "C.PARSING_SCHEMA_NAME, C.PARSING_USER_ID, C.MODULE, C.ACTION, C.FORCE_MATCHING_SIGNATURE, C.EXECUTIONS, "
      "C.ELAPSED_TIME, C.CPU_TIME, C.BUFFER_GETS, C.DISK_READS, C.ROWS_PROCESSED, C.FETCHES, C.PARSE_CALLS, "
      "C.USER_IO_WAIT_TIME, C.CLUSTER_WAIT_TIME, C.APPLICATION_WAIT_TIME, C.CONCURRENCY_WAIT_TIME, "
      "C.PLSQL_EXEC_TIME, "
      "C.FIRST_LOAD_TIME "
      "FROM SIM$SQL C WHERE C.CHILD_NUMBER = 0 AND (C.SQL_TEXT IN ("
      "'BEGIN PKG_ORDER.CREATE_ORDER(:1, :2, :3); END;') OR C.PROGRAM_ID IN ("
      "SELECT O.OBJECT_ID FROM DBA_OBJECTS O WHERE O.OWNER = 'SALES_APP' AND O.OBJECT_TYPE = 'PACKAGE BODY' "
      "AND O.OBJECT_NAME IN ('PKG_ORDER', 'PKG_PAYMENT')) AND (C.SQL_TEXT LIKE 'INSERT INTO ORDERS %' "
      "OR C.SQL_TEXT LIKE 'INSERT INTO ORDER_ITEMS %' OR C.SQL_TEXT LIKE 'INSERT INTO PAYMENTS %')) "
      "AND NOT EXISTS (SELECT 1 FROM DBA_HIST_SQLSTAT H WHERE H.SQL_ID = C.SQL_ID) "
      "ORDER BY C.INST_ID, C.SQL_ID";
  // Read in full before the first insert, so the rows written for one instance do not make NOT
  // EXISTS drop the same statement on the next.
  const std::vector<Row> cursors = read_rows(out.db(), kCursors);
  const std::vector<Row> snapshots =
      read_rows(out.db(),
                "SELECT SNAP_ID, DBID, INSTANCE_NUMBER, BEGIN_INTERVAL_TIME, END_INTERVAL_TIME "
                "FROM DBA_HIST_SNAPSHOT ORDER BY INSTANCE_NUMBER, SNAP_ID");
  for (const Row& c : cursors) {
    const int inst = static_cast<int>(number_of(column(c, "INST_ID")));
    const std::string sql_id = text_of(column(c, "SQL_ID"));
    DateTime loaded;
    {
      std::string t = text_of(column(c, "FIRST_LOAD_TIME"));
      // The load time has the form YYYY-MM-DD/HH:MI:SS; the character at index 10 becomes the
      // space that the format below expects.
      if (t.size() >= 19) t[10] = ' ';
      int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
      // All six numbers must be read. A null load time arrives as an empty text and ends here too.
      if (std::sscanf(t.c_str(), "%d-%d-%d %d:%d:%d", &y, &mo, &d, &h, &mi, &s) != 6)
        throw std::logic_error("demo instance: a cursor's load time " + t);
      loaded = DateTime::from_civil(y, mo, d, h, mi, s);
    }
    // At least one hour, which avoids a division by zero and keeps a fresh cursor from getting an
    // inflated pace: 60 executions in 20 minutes count as 60 an hour, not 180.
    const double hours_alive = std::max(1.0, (cluster.now.micros() - loaded.micros()) / 3600e6);
    const double execs = number_of(column(c, "EXECUTIONS"));
    const double per_hour = execs / hours_alive;
    // Average per execution; a cursor that never ran gives 0 instead of dividing by zero.
    const auto per_exec = [&](const char* name) { return execs > 0 ? number_of(column(c, name)) / execs : 0; };
    std::map<std::string, double> total;
    // Seeded by statement and instance, so the figures repeat from build to build, do not depend
    // on which other cursors were chosen, and vary between instances.
    Rng rng(hash64("plsql history:" + sql_id + std::to_string(inst)));
    for (const Row& s : snapshots) {
      if (static_cast<int>(number_of(column(s, "INSTANCE_NUMBER"))) != inst) continue;
      const DateTime begin = DateTime::from_days(number_of(column(s, "BEGIN_INTERVAL_TIME")));
      const DateTime end = DateTime::from_days(number_of(column(s, "END_INTERVAL_TIME")));
      // The interval in which the cursor was loaded is left out; the first one counted begins at
      // or after the load.
      if (begin < loaded) continue;
      const double hours = (end.micros() - begin.micros()) / 3600e6;
      // Twelve hours at 1.5 and twelve at 0.5 average to 1, so the daily sum keeps the cursor's
      // pace. At 100 executions an hour, a one-hour snapshot gets 120 to 180 from 08:00 up to
      // 20:00 and 40 to 60 otherwise.
      const double day = begin.hour() >= 8 && begin.hour() < 20 ? 1.5 : 0.5;
      const double n = std::round(per_hour * hours * day * rng.real(0.8, 1.2));
      // A rare statement often rounds to 0 executions, as 0.4 does; that snapshot gets no row, and
      // the totals carry on unchanged to the next one.
      if (n <= 0) continue;
      // Times scale together, so CPU and the waits stay within the elapsed
      // time as they are in the cursor.
      const double pace = rng.real(0.9, 1.1);
      const auto count = [&](const char* name) { return std::round(n * per_exec(name)); };
      // CPU and waits are rounded down while the elapsed time below is rounded up, so rounding
      // cannot push their sum past it. With products of 19.5 and 12 against 31.5, the row shows 19
      // + 12 = 31 within 32.
      const auto time = [&](const char* name) { return std::floor(n * per_exec(name) * pace); };
      // The keys are the stems of the repository's columns, which differ from the cursor's names:
      // USER_IO_WAIT_TIME becomes IOWAIT. PARSE_CALLS is held between 1 and the executions of the
      // interval.
      std::map<std::string, double> delta = {{"FETCHES", count("FETCHES")},
                                             {"END_OF_FETCH_COUNT", n},
                                             {"SORTS", 0},
                                             {"EXECUTIONS", n},
                                             {"PX_SERVERS_EXECS", 0},
                                             {"LOADS", 0},
                                             {"INVALIDATIONS", 0},
                                             {"PARSE_CALLS", std::min(n, std::max(1.0, count("PARSE_CALLS")))},
                                             {"BUFFER_GETS", count("BUFFER_GETS")},
                                             {"ROWS_PROCESSED", count("ROWS_PROCESSED")},
                                             {"ELAPSED_TIME", std::ceil(n * per_exec("ELAPSED_TIME") * pace)},
                                             {"CPU_TIME", time("CPU_TIME")},
                                             {"IOWAIT", time("USER_IO_WAIT_TIME")},
                                             {"CLWAIT", time("CLUSTER_WAIT_TIME")},
                                             {"APWAIT", time("APPLICATION_WAIT_TIME")},
                                             {"CCWAIT", time("CONCURRENCY_WAIT_TIME")},
                                             {"DIRECT_WRITES", 0},
                                             {"PLSEXEC_TIME", time("PLSQL_EXEC_TIME")},
                                             {"JAVEXEC_TIME", 0}};
      // Set after the map is built because it needs the finished buffer gets. Both counts are
      // rounded alike, so the cap matters only where the cursor itself has more reads than gets.
      delta["DISK_READS"] = std::min(delta["BUFFER_GETS"], count("DISK_READS"));
      // VERSION_COUNT is 1 because the query took child 0 alone.
      Row row = {{"SNAP_ID", column(s, "SNAP_ID")},
                 {"DBID", column(s, "DBID")},
                 {"INSTANCE_NUMBER", inst},
                 {"SQL_ID", sql_id},
                 {"PLAN_HASH_VALUE", column(c, "PLAN_HASH_VALUE")},
                 {"OPTIMIZER_COST", column(c, "OPTIMIZER_COST")},
                 {"OPTIMIZER_MODE", column(c, "OPTIMIZER_MODE")},
                 {"PARSING_SCHEMA_ID", column(c, "PARSING_SCHEMA_ID")},
                 {"PARSING_SCHEMA_NAME", column(c, "PARSING_SCHEMA_NAME")},
                 {"PARSING_USER_ID", column(c, "PARSING_USER_ID")},
                 {"MODULE", column(c, "MODULE")},
                 {"ACTION", column(c, "ACTION")},
                 {"FORCE_MATCHING_SIGNATURE", column(c, "FORCE_MATCHING_SIGNATURE")},
                 {"VERSION_COUNT", 1},
                 {"CON_ID", 0}};
      for (const auto& [name, value] : delta) {
        // Added before the row is filled, so a total includes its own interval: deltas of 120 and
        // 150 give totals of 120 and 270. This relies on the snapshots being sorted by SNAP_ID
        // within an instance. A name seen for the first time starts at 0.
        total[name] += value;
        row.emplace_back(name + "_DELTA", value);
        row.emplace_back(name + "_TOTAL", total[name]);
      }
      out.insert("DBA_HIST_SQLSTAT", row);
    }
  }
  // Goes by the list of cursors, so a plan is also copied for a cursor whose snapshots all came
  // out empty.
  write_kept_plans(out.db(), cursors);
}

}  // namespace

// Must run after the other objects are written, since it numbers its own from the highest id
// found. The package takes the next id and its body the one after.
void write_archive_package_objects(Writer& out, const Cluster& cluster) {
  const auto max_id = read_rows(out.db(), "SELECT MAX(OBJECT_ID) AS ID FROM DBA_OBJECTS");
  // MAX over an empty table still returns one row, holding null, which counts as 0 and makes the
  // first id 1.
  const int first_id = static_cast<int>(number_of(column(max_id.at(0), "ID"))) + 1;
  const DateTime created = DateTime::from_civil(cluster.now.year() - 1, 9, 1, 10, 12, 40);
  // Forty days and five hours back. Even on the first of January this falls in November of last
  // year, after the creation in September, so the two times stay in order.
  const DateTime last_ddl = cluster.now.add_days(-40).add_seconds(-3600 * 5);
  const std::string stamp = stamp_text(last_ddl, ':');
  int id = first_id;
  for (const char* type : {"PACKAGE", "PACKAGE BODY"}) {
    out.insert("DBA_OBJECTS", {{"OWNER", "SALES_APP"},
                               {"OBJECT_NAME", "PKG_ORDER_ARCHIVE"},
                               {"OBJECT_ID", id++},
                               {"OBJECT_TYPE", type},
                               {"CREATED", created},
                               {"LAST_DDL_TIME", last_ddl},
                               {"TIMESTAMP", stamp},
                               {"STATUS", "VALID"},
                               {"TEMPORARY", "N"},
                               {"GENERATED", "N"},
                               {"SECONDARY", "N"},
                               {"ORACLE_MAINTAINED", "N"}});
  }
}

// The history finds the package statements by joining PROGRAM_ID to the object ids of the package
// bodies, so it takes only the calling block if those bodies are not yet in DBA_OBJECTS. It would
// not pick up the archive block, whose text is neither the CREATE_ORDER call nor an insert.
void write_plsql_programs(Writer& out, const Cluster& cluster, const Dictionary& dict) {
  write_statement_history(out, cluster);
  write_archive_package(out, cluster, dict);
}

}  // namespace orvex::simdb::demo
