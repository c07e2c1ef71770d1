// The SQL Tuning Advisor of DBMS_SQLTUNE, at the depth the sheets observe.
//
// A task is the user's (USER): created for a SQL ID of the cursor cache
// (GV$SQL) or, with a snapshot range, of the workload repository
// (DBA_HIST_SQLSTAT of the connected database's DBID, BEGIN_SNAP < SNAP_ID
// <= END_SNAP). Executing it needs no real wait: it compares the plans the
// statement ran with, each by its figures per execution. The original plan
// is the most recently active cursor's (the range's last snapshot's); when
// another plan took less elapsed time per execution, the advisor recommends
// a SQL profile that reproduces it. The results: DBA_SQLTUNE_PLANS rows
// "Original" (and "Using SQL profile", each with its outline in OTHER_XML,
// from GV$SQL_PLAN or DBA_HIST_SQL_PLAN), and DBA_ADVISOR_SQLSTATS plan 1
// (the original) and 2 (the profiled), one test execution each.

#include "simdb/packages/sqltune_advisor.h"

#include <cmath>
#include <cstdio>

#include "simdb/database.h"
#include "simdb/ora_error.h"
#include "simdb/front/oracle_format.h"

namespace orvex::simdb {

namespace {

// Implements the create, execute, report and drop routines of SQL tuning tasks as queries and
// updates on dictionary tables, so a task's state lives in rows and nothing is kept in memory
// between calls. Creating writes one row to DBA_ADVISOR_TASKS and one to SIM$SQLTUNE_TASK under
// the same TASK_ID. Executing reads both, ranks the statement's plans and stores plan steps and
// statistics under the execution name, with plan id 1 for the original and 2 for the faster one.
// The report only reads those rows back, so a task must be created and executed before findings
// and plans appear. Dropping removes the rows from all four tables.
constexpr const char* kAdvisor = "SQL Tuning Advisor";

// Null becomes an empty string, so report lines and error messages can be concatenated without
// testing each column.
std::string text_of(const Value& v) { return v.is_null() ? std::string() : v.to_string(); }
// Null and non-numeric values count as 0, which lets a SUM over no figures flow into the
// arithmetic as zero.
double num(const Value& v) { return v.is_number() ? v.as_number() : 0; }

// Task ownership rests on this name: it is written as OWNER on creation, used by task_id_of to
// find a task, and taken as the report's owner when none is given.
std::string current_user(Database& db) { return db.current_settings().at("user"); }

// Null when V$DATABASE yields no row.
Value connected_dbid(Database& db) {
  const Result d = db.query("SELECT DBID FROM V$DATABASE");
  return d.rows.empty() ? Value() : d.rows[0][0];
}

// The task of that name the current user owns: TASK_ID, or null.
Value task_id_of(Database& db, const Value& name) {
  // A name is looked up per owner, so two users can each have a task of the same name. Creation
  // relies on a null result to know that the name is free.
  const Result r = db.query("SELECT TASK_ID FROM DBA_ADVISOR_TASKS WHERE OWNER = :owner AND TASK_NAME = :name",
                            {Bind::text("owner", Value(current_user(db))), Bind::text("name", name)});
  return r.rows.empty() ? Value() : r.rows[0][0];
}

// Marked noreturn because callers go on to use the task id or its row straight after the check.
[[noreturn]] void no_task(const Value& name) {
  raise(13605, "The specified task or object " + text_of(name) + " does not exist for the current user.");
}

// Checks the time limit, then the statement, then the task name, and inserts only after all three
// pass, so a refused call leaves no rows. Parsing schema and SQL text are captured here, which
// lets the report show them even after the cursor has left GV$SQL.
Value create_tuning_task(Database& db, Args& a) {
  // SQL_ID, PLAN_HASH_VALUE, SCOPE, TIME_LIMIT, TASK_NAME, DESCRIPTION, BEGIN_SNAP, END_SNAP, DBID
  const Value& sql_id = a[0];
  // One snapshot bound is enough to choose the repository; a range with the other bound missing is
  // then refused below with ORA-13780 instead of falling back to the cursor cache.
  const bool repository = !a[6].is_null() || !a[7].is_null();
  // Since num gives 0 for anything that is not a number, such a value is refused together with
  // zero and negative limits. The registered default of 1800 passes.
  if (a[3].is_null() || num(a[3]) <= 0)
    raise(13600, "error encountered in Advisor\nQSM-00794: the value of TIME_LIMIT is invalid");
  Value dbid = a[8].is_null() ? connected_dbid(db) : a[8];
  Value text, schema;
  if (repository) {
    // The left join keeps a statement whose statistics exist without a stored text; its text is
    // then null. The range excludes its first snapshot: with bounds 10 and 12, snapshots 11 and 12
    // count.
    const Result r = db.query(
        "SELECT MAX(S.PARSING_SCHEMA_NAME), MAX(T.SQL_TEXT), COUNT(*) FROM DBA_HIST_SQLSTAT S"
        " LEFT JOIN DBA_HIST_SQLTEXT T ON T.DBID = S.DBID AND T.SQL_ID = S.SQL_ID"
        " WHERE S.DBID = :dbid AND S.SQL_ID = :sql_id AND S.SNAP_ID > :b AND S.SNAP_ID <= :e",
        {Bind::number("dbid", dbid), Bind::text("sql_id", sql_id), Bind::number("b", a[6]),
         Bind::number("e", a[7])});
    // An aggregate query without GROUP BY returns one row even when nothing matches, so the
    // COUNT(*) in the third column tells whether the statement was found.
    if (r.rows.empty() || num(r.rows[0][2]) == 0 || a[6].is_null() || a[7].is_null())
      raise(13780, "SQL statement does not exist.");
    schema = r.rows[0][0];
    text = r.rows[0][1];
  } else {
    // MAX reduces the statement's cursors, which may span several instances and child numbers, to
    // one schema and one text.
    const Result r = db.query(
        "SELECT MAX(PARSING_SCHEMA_NAME), MAX(SQL_FULLTEXT), COUNT(*) FROM GV$SQL WHERE SQL_ID = :sql_id",
        {Bind::text("sql_id", sql_id)});
    // As in the repository branch, existence is read from the count, because the aggregate row is
    // there even for an unknown SQL ID.
    if (r.rows.empty() || num(r.rows[0][2]) == 0) raise(13780, "SQL statement does not exist.");
    schema = r.rows[0][0];
    text = r.rows[0][1];
  }
  // Numbers tasks from the highest id in the table, whoever owns it: 1001 when the table is empty,
  // 1008 when the highest is 1007.
  const Result next = db.query("SELECT NVL(MAX(TASK_ID), 1000) + 1 FROM DBA_ADVISOR_TASKS");
  const Value task_id = next.rows[0][0];
  Value name = a[4];
  // A generated name carries the new id, for example TASK_1001. It still goes through the
  // duplicate check, since a user may have given that name to another task.
  if (name.is_null()) name = Value("TASK_" + oracle::number_text(task_id.as_number()));
  if (!task_id_of(db, name).is_null())
    raise(13607, "The specified task or object " + text_of(name) + " already exists");
  // The row that the lookups by name find. It starts as INITIAL with STATUS# 1 and without
  // LAST_EXECUTION; execute_tuning_task later moves it to COMPLETED with STATUS# 4.
  db.execute(
      "INSERT INTO DBA_ADVISOR_TASKS (OWNER, TASK_ID, TASK_NAME, DESCRIPTION, ADVISOR_NAME, CREATED, LAST_MODIFIED,"
      " EXECUTION_TYPE, STATUS, HOW_CREATED, READ_ONLY, SYSTEM_TASK, ADVISOR_ID, \"STATUS#\", RECOMMENDATION_COUNT)"
      " VALUES (:owner, :id, :name, :descr, :advisor, SYSDATE, SYSDATE, 'TUNE SQL', 'INITIAL', 'CMD', 'FALSE',"
      " 'FALSE', 4, 1, 0)",
      {Bind::text("owner", Value(current_user(db))), Bind::number("id", task_id), Bind::text("name", name),
       Bind::text("descr", a[5]), Bind::text("advisor", Value(kAdvisor))});
  // Holds what the advisor needs at execution. Snapshot bounds and DBID are stored only for a
  // repository task and left null otherwise, and TaskInfo::repository depends on that.
  db.execute(
      "INSERT INTO SIM$SQLTUNE_TASK (TASK_ID, SQL_ID, SCOPE, TIME_LIMIT, BEGIN_SNAP, END_SNAP, DBID, SQL_TEXT,"
      " PARSING_SCHEMA) VALUES (:id, :sql_id, :scope, :limit, :b, :e, :dbid, :text, :schema)",
      {Bind::number("id", task_id), Bind::text("sql_id", sql_id),
       Bind::text("scope", a[2].is_null() ? Value("COMPREHENSIVE") : a[2]), Bind::number("limit", a[3]),
       Bind::number("b", repository ? a[6] : Value()), Bind::number("e", repository ? a[7] : Value()),
       Bind::number("dbid", repository ? dbid : Value()), Bind::text("text", text), Bind::text("schema", schema)});
  // The caller gets the name, not the id, because the other routines take the task by name.
  return name;
}

// One plan the statement ran with, by its figures per execution.
struct Plan {
  // Null or not, the hash identifies the plan: both queries of plans_of group by it, so it occurs
  // once in the list.
  Value hash;
  // Totals over the plan's executions, with the times in microseconds; per() turns them into
  // figures for one execution.
  double execs = 0, elapsed = 0, cpu = 0, io = 0, gets = 0, reads = 0, writes = 0, rows = 0, fetches = 0;
  // The highest optimizer cost seen for the plan. It is an estimate for one execution already, so
  // it is never passed through per().
  double cost = 0;
  // 3,000,000 microseconds over 6 executions give 500,000. With no executions the total is
  // returned unchanged, which avoids a division by zero.
  double per(double v) const { return execs > 0 ? v / execs : v; }
};

// A task's row from SIM$SQLTUNE_TASK, passed to the steps of an execution and to the report.
struct TaskInfo {
  Value task_id, sql_id, begin_snap, end_snap, dbid, scope, time_limit, text, schema;
  // The end snapshot alone is a sufficient mark: creation demands both bounds for a repository
  // task and stores neither for a cursor cache task.
  bool repository() const { return !end_snap.is_null(); }
};

// If the task has no row here, only task_id is set. The null sql_id then makes execution skip the
// plan search, and the report prints blank fields.
TaskInfo task_info(Database& db, const Value& task_id) {
  TaskInfo t;
  t.task_id = task_id;
  const Result r = db.query(
      "SELECT SQL_ID, BEGIN_SNAP, END_SNAP, DBID, SCOPE, TIME_LIMIT, SQL_TEXT, PARSING_SCHEMA"
      " FROM SIM$SQLTUNE_TASK WHERE TASK_ID = :id",
      {Bind::number("id", task_id)});
  if (r.rows.empty()) return t;
  // The values are read by position, so the SELECT list above and these assignments must change
  // together.
  const auto& v = r.rows[0];
  t.sql_id = v[0];
  t.begin_snap = v[1];
  t.end_snap = v[2];
  t.dbid = v[3];
  t.scope = v[4];
  t.time_limit = v[5];
  t.text = v[6];
  t.schema = v[7];
  return t;
}

// The plans of the task's statement, the original first.
std::vector<Plan> plans_of(Database& db, const TaskInfo& t) {
  Result r;
  if (t.repository()) {
    // Sums the deltas of the snapshots in range, so work done outside it doesn't count. Column
    // order has to match the GV$SQL query below, as one loop reads both results; the last column
    // serves only to show the sort key.
    r = db.query(
        "SELECT PLAN_HASH_VALUE, SUM(EXECUTIONS_DELTA), SUM(ELAPSED_TIME_DELTA), SUM(CPU_TIME_DELTA),"
        " SUM(IOWAIT_DELTA), SUM(BUFFER_GETS_DELTA), SUM(DISK_READS_DELTA), SUM(DIRECT_WRITES_DELTA),"
        " SUM(ROWS_PROCESSED_DELTA), SUM(FETCHES_DELTA), MAX(OPTIMIZER_COST), MAX(SNAP_ID)"
        " FROM DBA_HIST_SQLSTAT WHERE DBID = :dbid AND SQL_ID = :sql_id AND SNAP_ID > :b AND SNAP_ID <= :e"
        " GROUP BY PLAN_HASH_VALUE ORDER BY MAX(SNAP_ID) DESC, SUM(ELAPSED_TIME_DELTA) DESC, PLAN_HASH_VALUE",
        {Bind::number("dbid", t.dbid), Bind::text("sql_id", t.sql_id), Bind::number("b", t.begin_snap),
         Bind::number("e", t.end_snap)});
  } else {
    // Sums over all instances and child cursors that share a plan, so a plan run by two cursors
    // with 4 and 6 executions is judged by 10.
    r = db.query(
        "SELECT PLAN_HASH_VALUE, SUM(EXECUTIONS), SUM(ELAPSED_TIME), SUM(CPU_TIME), SUM(USER_IO_WAIT_TIME),"
        " SUM(BUFFER_GETS), SUM(DISK_READS), SUM(DIRECT_WRITES), SUM(ROWS_PROCESSED), SUM(FETCHES),"
        " MAX(OPTIMIZER_COST), MAX(LAST_ACTIVE_TIME)"
        " FROM GV$SQL WHERE SQL_ID = :sql_id GROUP BY PLAN_HASH_VALUE"
        " ORDER BY MAX(LAST_ACTIVE_TIME) DESC, SUM(ELAPSED_TIME) DESC, PLAN_HASH_VALUE",
        {Bind::text("sql_id", t.sql_id)});
  }
  std::vector<Plan> out;
  for (const auto& v : r.rows) {
    Plan p;
    p.hash = v[0];
    p.execs = num(v[1]);
    p.elapsed = num(v[2]);
    p.cpu = num(v[3]);
    p.io = num(v[4]);
    p.gets = num(v[5]);
    p.reads = num(v[6]);
    p.writes = num(v[7]);
    p.rows = num(v[8]);
    p.fetches = num(v[9]);
    p.cost = num(v[10]);
    out.push_back(p);
  }
  return out;
}

// The plan's steps into DBA_SQLTUNE_PLANS, outline included.
void copy_plan(Database& db, const TaskInfo& t, const std::string& exec, const Plan& p, const char* attribute,
               double plan_id) {
  // The same list names the insert's target columns and the selected ones, so the two can't drift
  // out of step. A column added here must exist in DBA_SQLTUNE_PLANS and in both plan sources.
  const std::string cols =
      "OPERATION, OPTIONS, OBJECT_NODE, OBJECT_OWNER, OBJECT_NAME, OBJECT_ALIAS, OBJECT_TYPE, OPTIMIZER, ID,"
      " PARENT_ID, DEPTH, POSITION, COST, CARDINALITY, BYTES, ACCESS_PREDICATES, FILTER_PREDICATES, PROJECTION,"
      " TIME, QBLOCK_NAME, OTHER_XML";
  const std::string head =
      "INSERT INTO DBA_SQLTUNE_PLANS (TASK_ID, EXECUTION_NAME, OBJECT_ID, ATTRIBUTE, PLAN_HASH_VALUE, PLAN_ID,"
      " TIMESTAMP, " + cols + ") SELECT :task, :exec, 1, :attr, PLAN_HASH_VALUE, :plan_id, SYSDATE, " + cols;
  // One bind list serves both statements; :dbid occurs only in the repository one.
  const std::vector<Bind> binds = {Bind::number("task", t.task_id), Bind::text("exec", Value(exec)),
                                   Bind::text("attr", Value(attribute)), Bind::number("plan_id", Value(plan_id)),
                                   Bind::number("phv", p.hash), Bind::text("sql_id", t.sql_id),
                                   Bind::number("dbid", t.dbid)};
  if (t.repository()) {
    db.execute(head + " FROM DBA_HIST_SQL_PLAN WHERE DBID = :dbid AND SQL_ID = :sql_id AND PLAN_HASH_VALUE = :phv",
               binds);
  } else {
    // One cursor of the plan: the smallest instance and child number.
    db.execute(head +
                   " FROM GV$SQL_PLAN P WHERE SQL_ID = :sql_id AND PLAN_HASH_VALUE = :phv"
                   " AND INST_ID * 1000000 + CHILD_NUMBER = (SELECT MIN(INST_ID * 1000000 + CHILD_NUMBER)"
                   " FROM GV$SQL_PLAN WHERE SQL_ID = :sql_id AND PLAN_HASH_VALUE = :phv)",
               binds);
  }
}

// Stores the plan's averages as if they came from one test execution, hence the literal 1 for the
// execution counts. The report later takes its comparison from these rows, not from the source
// views.
void put_stats(Database& db, const Value& name, const TaskInfo& t, const std::string& exec, double plan_id,
               const Plan& p) {
  db.execute(
      "INSERT INTO DBA_ADVISOR_SQLSTATS (TASK_NAME, TASK_ID, EXECUTION_NAME, OBJECT_ID, PLAN_ID, SQL_ID,"
      " PLAN_HASH_VALUE, ATTR1, TESTEXEC_TOTAL_EXECS, TESTEXEC_FIRST_EXEC_IGNORED, ELAPSED_TIME, CPU_TIME,"
      " USER_IO_TIME, BUFFER_GETS, DISK_READS, DIRECT_WRITES, ROWS_PROCESSED, FETCHES, EXECUTIONS,"
      " END_OF_FETCH_COUNT, OPTIMIZER_COST, TESTEXEC_TOTAL_TIME)"
      " VALUES (:name, :task, :exec, 1, :plan_id, :sql_id, :phv, :attr1, 1, 'N', :ela, :cpu, :io, :gets, :reads,"
      " :writes, :rows, :fetches, 1, 1, :cost, :ela)",
      {Bind::text("name", name), Bind::number("task", t.task_id), Bind::text("exec", Value(exec)),
       Bind::number("plan_id", Value(plan_id)), Bind::text("sql_id", t.sql_id), Bind::number("phv", p.hash),
       Bind::number("attr1", Value(plan_id)), Bind::number("ela", Value(std::round(p.per(p.elapsed)))),
       Bind::number("cpu", Value(std::round(p.per(p.cpu)))), Bind::number("io", Value(std::round(p.per(p.io)))),
       Bind::number("gets", Value(std::round(p.per(p.gets)))), Bind::number("reads", Value(std::round(p.per(p.reads)))),
       Bind::number("writes", Value(std::round(p.per(p.writes)))),
       Bind::number("rows", Value(std::round(p.per(p.rows)))),
       Bind::number("fetches", Value(std::round(p.per(p.fetches)))), Bind::number("cost", Value(p.cost))});
}

// Deletes by task, not by execution, so a task keeps the results of its latest execution only.
// Reporting an earlier execution name finds no statistics or plans.
void clear_results(Database& db, const Value& task_id) {
  for (const char* table : {"DBA_ADVISOR_SQLSTATS", "DBA_SQLTUNE_PLANS"})
    db.execute(std::string("DELETE FROM ") + table + " WHERE TASK_ID = :id", {Bind::number("id", task_id)});
}

// Picks the original plan and at most one better plan, stores both and marks the task completed. A
// statement that no longer has plans still completes, with no recommendation.
void execute_tuning_task(Database& db, Args& a) {
  const Value& name = a[0];
  const Value task_id = task_id_of(db, name);
  if (task_id.is_null()) no_task(name);
  const TaskInfo t = task_info(db, task_id);
  const Result n = db.query("SELECT LAST_EXECUTION FROM DBA_ADVISOR_TASKS WHERE TASK_ID = :id",
                            {Bind::number("id", task_id)});
  int serial = 1;
  // Continues the numbering of the last execution: EXEC_3 is followed by EXEC_4. After no
  // execution, or one with a name that doesn't start with EXEC_, the number is 1.
  if (!n.rows.empty() && n.rows[0][0].is_text()) {
    const std::string last = n.rows[0][0].as_text();
    if (last.rfind("EXEC_", 0) == 0) serial = std::atoi(last.c_str() + 5) + 1;
  }
  const std::string exec = a[1].is_null() ? "EXEC_" + std::to_string(serial) : a[1].as_text();
  // Has to come before the new rows are written, as it removes whatever the task has stored.
  clear_results(db, task_id);
  const std::vector<Plan> plans = t.sql_id.is_null() ? std::vector<Plan>() : plans_of(db, t);
  int recommendations = 0;
  if (!plans.empty()) {
    const Plan& original = plans[0];
    const Plan* better = nullptr;
    // Both comparisons are strict. With an original at 500,000 microseconds per execution and
    // others at 200,000, 500,000 and 200,000, the first 200,000 wins: a tie with the original is
    // no improvement, and a tie among the others keeps the earlier one in plans_of order.
    for (std::size_t i = 1; i < plans.size(); ++i)
      if (plans[i].per(plans[i].elapsed) < original.per(original.elapsed) &&
          (!better || plans[i].per(plans[i].elapsed) < better->per(better->elapsed)))
        better = &plans[i];
    // Plan id 1 is the original and 2 the alternative; the report sorts by this id to tell them
    // apart.
    copy_plan(db, t, exec, original, "Original", 1);
    put_stats(db, name, t, exec, 1, original);
    if (better) {
      copy_plan(db, t, exec, *better, "Using SQL profile", 2);
      put_stats(db, name, t, exec, 2, *better);
      recommendations = 1;
    }
  }
  // LAST_EXECUTION is what links the task to its result rows: the report uses it when no execution
  // name is given, and the next run derives its number from it.
  db.execute(
      "UPDATE DBA_ADVISOR_TASKS SET STATUS = 'COMPLETED', \"STATUS#\" = 4, LAST_EXECUTION = :exec,"
      " EXECUTION_START = SYSDATE, EXECUTION_END = SYSDATE, LAST_MODIFIED = SYSDATE, PCT_COMPLETION_TIME = 100,"
      " RECOMMENDATION_COUNT = :recs WHERE TASK_ID = :id",
      {Bind::text("exec", Value(exec)), Bind::number("recs", Value(recommendations)), Bind::number("id", task_id)});
}

// The id is resolved first, because deleting the DBA_ADVISOR_TASKS row removes the only link from
// name to id.
void drop_tuning_task(Database& db, Args& a) {
  const Value task_id = task_id_of(db, a[0]);
  if (task_id.is_null()) no_task(a[0]);
  clear_results(db, task_id);
  for (const char* table : {"SIM$SQLTUNE_TASK", "DBA_ADVISOR_TASKS"})
    db.execute(std::string("DELETE FROM ") + table + " WHERE TASK_ID = :id", {Bind::number("id", task_id)});
}

// --- the text report ----------------------------------------------------

const std::string kRule(79, '-');

// Width is counted in UTF-8 characters by skipping continuation bytes (those of the form
// 10xxxxxx), so accented names still line up. Text already as wide as the column is returned
// whole, never cut.
std::string pad(std::string s, std::size_t w, bool right = false) {
  std::size_t chars = 0;
  for (unsigned char c : s) chars += (c & 0xC0) != 0x80;
  if (chars >= w) return s;
  return right ? std::string(w - chars, ' ') + s : s + std::string(w - chars, ' ');
}

// A value that is not a date gives an empty string.
std::string stamp(const Value& v) {
  return v.is_stamp() ? oracle::date_to_char(v.as_datetime(), "MM/DD/YYYY HH24:MI:SS") : std::string();
}

// With two decimals 0.5 becomes .50, and with six 0 becomes .000000. With no decimals there is no
// "0." to strip, so 0 stays 0.
std::string figure(double v, int decimals) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
  std::string s = buf;
  if (s.rfind("0.", 0) == 0) s.erase(0, 1);  // Oracle writes .5
  return s;
}

// Lines of at most 79 characters, broken at blanks, each after `indent`.
void wrap(const std::string& text, const std::string& indent, std::vector<std::string>& out) {
  std::string line;
  std::string word;
  auto flush_word = [&] {
    if (word.empty()) return;
    // The 1 is the space before the word: an indent of 16, a line of 60 and a word of 2 make 79
    // and still fit, while a word of 3 starts a new line. A single word too long for a line is
    // kept whole.
    if (!line.empty() && indent.size() + line.size() + 1 + word.size() > 79) {
      out.push_back(indent + line);
      line.clear();
    }
    line += (line.empty() ? "" : " ") + word;
    word.clear();
  };
  for (char c : text) {
    if (c == ' ' || c == '\n' || c == '\r' || c == '\t') flush_word();
    else word += c;
  }
  // The last word has no blank after it, so it is still pending when the loop ends.
  flush_word();
  if (!line.empty()) out.push_back(indent + line);
}

// Rows, bytes and cost in at most five characters, as the plan displays
// write them: 11284000 -> "11M".
std::string scaled(const Value& v) {
  if (!v.is_number()) return "";
  double n = std::round(v.as_number());
  static const char* const kSuffix[] = {"", "K", "M", "G", "T", "P", "E"};
  int k = 0;
  // Numbers up to 99999 already fit in five characters and are printed in full; 100000 becomes
  // 100K.
  if (n >= 100000) {
    // Dividing down to below 10000 leaves at most four digits plus the suffix. 11284000 becomes
    // 11284, is still too large, and becomes 11 with the suffix M. The bound on k keeps the index
    // inside kSuffix.
    while (n >= 10000 && k < 6) {
      n = std::round(n / 1000);
      ++k;
    }
  }
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.0f%s", n, kSuffix[k]);
  return buf;
}

// Appends one plan as a table. It needs two passes, since the column widths depend on the longest
// operation and name. A plan without rows adds nothing.
void plan_section(Database& db, const Value& task_id, const std::string& exec, double plan_id,
                  std::vector<std::string>& out) {
  const Result r = db.query(
      "SELECT PLAN_HASH_VALUE, ID, DEPTH, OPERATION, OPTIONS, OBJECT_NAME, CARDINALITY, BYTES, COST"
      " FROM DBA_SQLTUNE_PLANS WHERE TASK_ID = :id AND EXECUTION_NAME = :exec AND PLAN_ID = :plan ORDER BY ID",
      {Bind::number("id", task_id), Bind::text("exec", Value(exec)), Bind::number("plan", Value(plan_id))});
  if (r.rows.empty()) return;
  out.push_back("Plan hash value: " + text_of(r.rows[0][0]));
  out.push_back("");
  // The starting widths are the lengths of the headings "Operation" and "Name", so the columns
  // never get narrower than their titles.
  std::size_t op_w = 9, name_w = 4;
  std::vector<std::string> ops;
  for (const auto& v : r.rows) {
    // One space per depth level shows the plan tree. A negative depth is raised to 0 first, as
    // converting it to size_t would ask for a huge string.
    const std::string op = std::string(static_cast<std::size_t>(std::max(0.0, num(v[2]))), ' ') + text_of(v[3]) +
                           (v[4].is_null() ? "" : " " + text_of(v[4]));
    ops.push_back(op);
    op_w = std::max(op_w, op.size());
    name_w = std::max(name_w, text_of(v[5]).size());
  }
  const std::string head = "| Id  | " + pad("Operation", op_w) + " | " + pad("Name", name_w) + " | Rows  | Bytes | Cost  |";
  const std::string rule(head.size(), '-');
  out.push_back(rule);
  out.push_back(head);
  out.push_back(rule);
  for (std::size_t i = 0; i < r.rows.size(); ++i) {
    const auto& v = r.rows[i];
    char id[16];
    // Pads the id to three places so that the cell is as wide as "| Id  |" in the heading.
    std::snprintf(id, sizeof id, "| %3s |", text_of(v[1]).c_str());
    out.push_back(std::string(id) + " " + pad(ops[i], op_w) + " | " + pad(text_of(v[5]), name_w) + " | " +
                  pad(scaled(v[6]), 5, true) + " | " + pad(scaled(v[7]), 5, true) + " | " +
                  pad(scaled(v[8]), 5, true) + " |");
  }
  out.push_back(rule);
}

// Collects lines in out and joins them at the end. Sections follow in fixed order: general
// information, statement, then findings or a note that there are none, and the plans if any were
// stored.
Value report_tuning_task(Database& db, Args& a) {
  const Value& name = a[0];
  // Given an owner, the report can show another user's task, unlike execute and drop, which look
  // only among the current user's.
  Value owner = a[6].is_null() ? Value(current_user(db)) : a[6];
  const Result task = db.query(
      "SELECT TASK_ID, STATUS, EXECUTION_START, EXECUTION_END, LAST_EXECUTION, DESCRIPTION FROM DBA_ADVISOR_TASKS"
      " WHERE OWNER = :owner AND TASK_NAME = :name AND ADVISOR_NAME = :advisor",
      {Bind::text("owner", owner), Bind::text("name", name), Bind::text("advisor", Value(kAdvisor))});
  if (task.rows.empty()) no_task(name);
  const auto& k = task.rows[0];
  const Value task_id = k[0];
  const TaskInfo t = task_info(db, task_id);
  // Without an execution name the last one is used; this is empty for a task that has not been
  // executed.
  const std::string exec = a[7].is_null() ? text_of(k[4]) : a[7].as_text();
  std::vector<std::string> out;
  out.push_back("GENERAL INFORMATION SECTION");
  out.push_back(kRule);
  out.push_back("Tuning Task Name   : " + text_of(name));
  out.push_back("Tuning Task Owner  : " + text_of(owner));
  out.push_back("Workload Type      : Single SQL Statement");
  // Shows what follows the last underscore, so EXEC_3 prints 3. In a name without one, rfind gives
  // npos, adding 1 wraps to 0, and the whole name is printed.
  if (!exec.empty()) out.push_back("Execution Count    : " + exec.substr(exec.rfind('_') + 1));
  out.push_back("Scope              : " + (t.scope.is_null() ? std::string("COMPREHENSIVE") : text_of(t.scope)));
  if (!t.time_limit.is_null()) out.push_back("Time Limit(seconds): " + text_of(t.time_limit));
  out.push_back("Completion Status  : " + text_of(k[1]));
  if (k[2].is_stamp()) out.push_back("Started at         : " + stamp(k[2]));
  if (k[3].is_stamp()) out.push_back("Completed at       : " + stamp(k[3]));
  out.push_back("");
  out.push_back(kRule);
  out.push_back("Schema Name   : " + text_of(t.schema));
  out.push_back("SQL ID        : " + text_of(t.sql_id));
  std::vector<std::string> text_lines;
  wrap(text_of(t.text), "                ", text_lines);
  // Guarantees a first line of 16 characters for the replacement below when the text is empty.
  if (text_lines.empty()) text_lines.push_back("                ");
  // The label is as long as the indent it replaces, so the first line keeps its width and the
  // following ones align under it.
  text_lines[0].replace(0, 16, "SQL Text      : ");
  out.insert(out.end(), text_lines.begin(), text_lines.end());
  out.push_back("");
  out.push_back(kRule);

  const Result stats = db.query(
      "SELECT PLAN_ID, ELAPSED_TIME, CPU_TIME, USER_IO_TIME, BUFFER_GETS, DISK_READS, DIRECT_WRITES, ROWS_PROCESSED,"
      " FETCHES, EXECUTIONS FROM DBA_ADVISOR_SQLSTATS WHERE TASK_ID = :id AND EXECUTION_NAME = :exec ORDER BY PLAN_ID",
      {Bind::number("id", task_id), Bind::text("exec", Value(exec))});
  // Two rows mean that execution stored a better plan beside the original. Sorting by PLAN_ID puts
  // the original in row 0 and the alternative in row 1.
  const bool profile = stats.rows.size() >= 2;
  if (text_of(k[1]) != "COMPLETED") {
    out.push_back("The task has not been executed.");
    out.push_back(kRule);
  } else if (!profile) {
    out.push_back("There are no recommendations to improve the statement.");
    out.push_back("");
    out.push_back(kRule);
  } else {
    const auto& o = stats.rows[0];
    const auto& p = stats.rows[1];
    // The share of elapsed time saved: from 500,000 to 200,000 microseconds is 60, printed as
    // 60.00%. An original time of 0 gives 0 instead of a division by zero.
    const double benefit = num(o[1]) > 0 ? (num(o[1]) - num(p[1])) * 100 / num(o[1]) : 0;
    out.push_back("FINDINGS SECTION (1 finding)");
    out.push_back(kRule);
    out.push_back("");
    out.push_back("1- SQL Profile Finding (see explain plans section below)");
    out.push_back("--------------------------------------------------------");
    out.push_back("  A potentially better execution plan was found for this statement.");
    out.push_back("");
    const std::string rec = "  Recommendation (estimated benefit: " + figure(benefit, 2) + "%)";
    out.push_back(rec);
    // The two leading spaces of the heading are not underlined, hence the shorter rule.
    out.push_back("  " + std::string(rec.size() - 2, '-'));
    out.push_back("  - Consider accepting the recommended SQL profile.");
    out.push_back("    execute dbms_sqltune.accept_sql_profile(task_name =>");
    out.push_back("            '" + text_of(name) + "', task_owner => '" + text_of(owner) + "', replace =>");
    out.push_back("            TRUE);");
    out.push_back("");
    out.push_back("  Validation results");
    out.push_back("  ------------------");
    out.push_back("  The SQL profile was tested by executing both its plan and the original plan");
    out.push_back("  and measuring their respective execution statistics. A plan may have been");
    out.push_back("  only partially executed if the other could be run to completion in less time.");
    out.push_back("");
    out.push_back("                           Original Plan  With SQL Profile  % Improved");
    out.push_back("                           -------------  ----------------  ----------");
    out.push_back("  Completion Status:             COMPLETE          COMPLETE");
    struct Line {
      const char* label;
      // Index into the columns of the statistics query above, where 0 is PLAN_ID; reordering that
      // SELECT means changing these numbers.
      std::size_t col;
      // True for times, which are stored in microseconds and shown in seconds: 500000 prints as
      // .500000.
      bool seconds;
    };
    const Line lines[] = {{"Elapsed Time (s):", 1, true}, {"CPU Time (s):", 2, true},
                          {"User I/O Time (s):", 3, true}, {"Buffer Gets:", 4, false},
                          {"Disk Reads:", 5, false},       {"Direct Writes:", 6, false},
                          {"Rows Processed:", 7, false},   {"Fetches:", 8, false},
                          {"Executions:", 9, false}};
    for (const Line& l : lines) {
      const double ov = num(o[l.col]) / (l.seconds ? 1e6 : 1), pv = num(p[l.col]) / (l.seconds ? 1e6 : 1);
      const std::string os = l.seconds ? figure(ov, 6) : figure(ov, 0), ps = l.seconds ? figure(pv, 6) : figure(pv, 0);
      // The widths 27, 13 and 18, and 12 for the percentage, follow the two heading lines above;
      // changing one side alone breaks the alignment.
      std::string row = pad("  " + std::string(l.label), 27) + pad(os, 13, true) + pad(ps, 18, true);
      // Rows, fetches and executions get no percentage, as fewer of them is no gain. Buffer gets
      // falling from 200 to 50 show 75.00 %, and a figure that got worse shows a negative value.
      // Requiring ov above 0 avoids dividing by zero.
      if (ov > 0 && std::string(l.label) != "Executions:" && std::string(l.label) != "Rows Processed:" &&
          std::string(l.label) != "Fetches:")
        row += pad(figure((ov - pv) * 100 / ov, 2) + " %", 12, true);
      out.push_back(row);
    }
    out.push_back("");
    out.push_back(kRule);
  }
  // DBA_SQLTUNE_PLANS has a row per plan step, so DISTINCT brings it down to one row per plan.
  const Result planned = db.query(
      "SELECT DISTINCT PLAN_ID, ATTRIBUTE FROM DBA_SQLTUNE_PLANS WHERE TASK_ID = :id AND EXECUTION_NAME = :exec"
      " ORDER BY PLAN_ID",
      {Bind::number("id", task_id), Bind::text("exec", Value(exec))});
  if (!planned.rows.empty()) {
    out.push_back("EXPLAIN PLANS SECTION");
    out.push_back(kRule);
    int n = 0;
    for (const auto& v : planned.rows) {
      out.push_back("");
      const std::string title = std::to_string(++n) + "- " + text_of(v[1]);
      out.push_back(title);
      out.push_back(std::string(title.size(), '-'));
      plan_section(db, task_id, exec, num(v[0]), out);
    }
    out.push_back("");
    out.push_back(kRule);
  }
  std::string text;
  for (const std::string& l : out) text += l + "\n";
  return Value(text);
}

}  // namespace

std::vector<Routine> sqltune_advisor_routines() {
  Routine create;
  create.name = "CREATE_TUNING_TASK";
  // The routines read their arguments by index, so the order here is a contract: BEGIN_SNAP must
  // stay at a[6], END_SNAP at a[7] and DBID at a[8].
  create.params = {param("SQL_ID", ValueType::Text),
                   param("PLAN_HASH_VALUE", ValueType::Number, Value()),
                   param("SCOPE", ValueType::Text, Value("COMPREHENSIVE")),
                   param("TIME_LIMIT", ValueType::Number, Value(1800)),
                   param("TASK_NAME", ValueType::Text, Value()),
                   param("DESCRIPTION", ValueType::Text, Value()),
                   param("BEGIN_SNAP", ValueType::Number, Value()),
                   param("END_SNAP", ValueType::Number, Value()),
                   param("DBID", ValueType::Number, Value())};
  create.returns = ValueType::Text;
  create.function = create_tuning_task;

  Routine execute;
  execute.kind = Routine::Procedure;
  execute.name = "EXECUTE_TUNING_TASK";
  execute.params = {param("TASK_NAME", ValueType::Text), param("EXECUTION_NAME", ValueType::Text, Value()),
                    param("EXECUTION_PARAMS", ValueType::Text, Value()),
                    param("EXECUTION_DESC", ValueType::Text, Value())};
  execute.procedure = execute_tuning_task;

  Routine report;
  report.name = "REPORT_TUNING_TASK";
  // report_tuning_task reads OWNER_NAME as a[6] and EXECUTION_NAME as a[7], so a parameter
  // inserted before them shifts both.
  report.params = {param("TASK_NAME", ValueType::Text),
                   param("TYPE", ValueType::Text, Value("TEXT")),
                   param("LEVEL", ValueType::Text, Value("TYPICAL")),
                   param("SECTION", ValueType::Text, Value("ALL")),
                   param("OBJECT_ID", ValueType::Number, Value()),
                   param("RESULT_LIMIT", ValueType::Number, Value()),
                   param("OWNER_NAME", ValueType::Text, Value()),
                   param("EXECUTION_NAME", ValueType::Text, Value())};
  report.returns = ValueType::Text;
  report.function = report_tuning_task;

  Routine drop;
  drop.kind = Routine::Procedure;
  drop.name = "DROP_TUNING_TASK";
  drop.params = {param("TASK_NAME", ValueType::Text)};
  drop.procedure = drop_tuning_task;
  return {create, execute, report, drop};
}

// The scope values a caller can pass by constant name. They are plain text, stored with the task
// and printed in the report; COMPREHENSIVE is also what a null scope becomes.
std::vector<std::pair<std::string, Value>> sqltune_constants() {
  return {{"SCOPE_COMPREHENSIVE", Value("COMPREHENSIVE")}, {"SCOPE_LIMITED", Value("LIMITED")}};
}

}  // namespace orvex::simdb
