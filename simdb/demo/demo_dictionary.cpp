// The demo's data dictionary: users, the application's schemas (tables,
// partitions, indexes, packages), some of SYS's and SYSTEM's objects, and
// the command names of AUDIT_ACTIONS.

#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "simdb/demo/demo_build.h"

namespace orvex::simdb::demo {

// Throws for an unknown user because no return value could mark a miss: 0 is the id of SYS. Names
// are matched exactly, in upper case as kUsers has them.
int Dictionary::user_id(const std::string& user) const {
  auto it = user_ids.find(user);
  if (it == user_ids.end()) throw std::logic_error("demo instance: no user " + user);
  return it->second;
}

namespace {

// Splits at the first dot, so "SYS.I_OBJ#" gives {"SYS", "I_OBJ#"} and a second dot would stay in
// the name. A name without a dot throws, and so do the lookups that call this.
std::pair<std::string, std::string> split_name(const std::string& qualified) {
  const auto dot = qualified.find('.');
  if (dot == std::string::npos) throw std::logic_error("demo instance: unqualified " + qualified);
  return {qualified.substr(0, dot), qualified.substr(dot + 1)};
}

}  // namespace

// Finds the row that stands for the object as a whole. Partitions share its owner and name, so
// rows with a subname are passed over, and so are package bodies, which carry their package's
// name. The result refers to the element of objects itself, so it must not outlive this
// Dictionary.
const DbObject& Dictionary::object(const std::string& qualified) const {
  const auto [owner, name] = split_name(qualified);
  for (const DbObject& o : objects) {
    if (o.owner == owner && o.name == name && o.subname.empty() && o.type != "PACKAGE BODY") return o;
  }
  throw std::logic_error("demo instance: no object " + qualified);
}

// Collects what holds the object's data, in the order it was built. An unpartitioned table gives
// its one row, SALES_APP.ORDERS its monthly partitions, and FIN_CORE.LEDGER_ENTRIES its
// subpartitions, without the rows above them. Unlike object(), an unknown name or one without
// storage, such as a package, gives an empty list; only a name without a dot throws.
std::vector<const DbObject*> Dictionary::segments(const std::string& qualified) const {
  const auto [owner, name] = split_name(qualified);
  std::vector<const DbObject*> found;
  for (const DbObject& o : objects) {
    if (o.owner == owner && o.name == name && o.segment) found.push_back(&o);
  }
  return found;
}

// The subname must match in full: a partition as partition_names spells it ("PMAX"), or a
// subpartition with its suffix ("PMAX_SP1"). The row need not be a segment; a yearly partition is
// found here although segments() leaves it out.
const DbObject& Dictionary::part(const std::string& qualified, const std::string& subname) const {
  const auto [owner, name] = split_name(qualified);
  for (const DbObject& o : objects) {
    if (o.owner == owner && o.name == name && o.subname == subname) return o;
  }
  throw std::logic_error("demo instance: no partition " + qualified + ":" + subname);
}

// The lookup for names that may not exist: a missing dot or an unknown object gives nullptr, which
// is why it does not go through split_name. An empty type takes the first whole object of that
// name, and since a package is added before its body, that is the package. The body is reached by
// asking for "PACKAGE BODY".
const DbObject* Dictionary::find(const std::string& qualified, const std::string& type) const {
  const auto dot = qualified.find('.');
  if (dot == std::string::npos) return nullptr;
  const std::string owner = qualified.substr(0, dot), name = qualified.substr(dot + 1);
  for (const DbObject& o : objects) {
    if (o.owner == owner && o.name == name && o.subname.empty() && (type.empty() || o.type == type))
      return &o;
  }
  return nullptr;
}

// An empty proc finds the row of the unit itself: subprogram 0 for a package, subprogram 1 for a
// stand-alone procedure or function. A subprogram's name finds its own row, and a miss throws.
const Procedure& Dictionary::procedure(const std::string& owner, const std::string& object,
                                       const std::string& proc) const {
  for (const Procedure& p : procedures) {
    if (p.owner == owner && p.object == object && p.procedure == proc) return p;
  }
  throw std::logic_error("demo instance: no procedure " + owner + "." + object + "." + proc);
}

namespace {

// One row of DBA_USERS. The oracle flag decides three things in write_users: the creation date,
// the profile and ORACLE_MAINTAINED.
struct UserSpec {
  const char* name;
  int id;
  const char* status;
  const char* tablespace;
  bool oracle;
};

// The ids of the application users start at 111, and write_users derives their creation dates from
// them, so a new user with a higher id appears as a later one. The owners named in the lists below
// must have an entry here for user_id to find them.
const UserSpec kUsers[] = {
    {"SYS", 0, "OPEN", "SYSTEM", true},
    {"AUDSYS", 8, "LOCKED", "USERS", true},
    {"SYSTEM", 9, "OPEN", "SYSTEM", true},
    {"OUTLN", 13, "LOCKED", "SYSTEM", true},
    {"ORACLE_OCM", 22, "EXPIRED & LOCKED", "USERS", true},
    {"DBSNMP", 24, "OPEN", "SYSAUX", true},
    {"XDB", 61, "LOCKED", "SYSAUX", true},
    {"WMSYS", 66, "EXPIRED & LOCKED", "SYSAUX", true},
    {"MDSYS", 84, "EXPIRED & LOCKED", "SYSAUX", true},
    {"SALES_APP", 111, "OPEN", "APP_DATA", false},
    {"HR_BATCH", 112, "OPEN", "HR_DATA", false},
    {"FIN_CORE", 113, "OPEN", "FIN_DATA", false},
    {"SCHED_SVC", 114, "OPEN", "APP_DATA", false},
    {"WEB_RO", 115, "OPEN", "USERS", false},
    {"RPT_USER", 116, "OPEN", "USERS", false},
    {"GG_ADMIN", 117, "OPEN", "USERS", false},
    {"OPS_MON", 118, "OPEN", "USERS", false},
};

// Decides which rows of a table or local index are segments: with None the object itself, with
// Monthly each partition, with YearlyHash each hash subpartition, while the yearly partitions only
// group them.
enum class Parts { None, Monthly, YearlyHash };

// Describes an index by size and selectivity relative to its table, so that its statistics follow
// from the table's row count in write_index_row.
struct IndexSpec {
  const char* name;
  bool unique;
  bool local;  // partitioned like its table
  // Feeds the leaf block estimate, and is also kept as row_bytes of the index's DbObject.
  int entry_bytes;
  double keys_per_row;  // distinct keys per table row
};

// Describes a table from which write_application derives its objects, partitions, indexes and
// statistics. The row count covers the whole table, over all partitions.
struct TableSpec {
  const char* owner;
  const char* name;
  // A double because it goes straight into the size arithmetic and is what table_rows returns.
  double rows;
  int row_bytes;
  Parts parts;
  std::vector<IndexSpec> indexes;
  int age_days;  // created this many days before now
};

// The list is built at the first call and shared by write_application and table_rows, so the two
// agree on row counts. Its order matters: ids are handed out along it, so an entry put in the
// middle shifts the ids of everything after it. New entries at the end leave the other tables' ids
// alone, but still move those of the units that follow.
const std::vector<TableSpec>& table_specs() {
  static const std::vector<TableSpec> entries = {
      {"SALES_APP",
       "CUSTOMERS",
       1240000,
       182,
       Parts::None,
       {{"CUSTOMERS_PK", true, false, 14, 1}, {"CUSTOMERS_IX_NAME", false, false, 34, 0.93}},
       1104},
      {"SALES_APP",
       "PRODUCTS",
       85200,
       121,
       Parts::None,
       {{"PRODUCTS_PK", true, false, 13, 1}, {"PRODUCTS_IX_CAT", false, false, 18, 0.004}},
       1104},
      {"SALES_APP",
       "ORDERS",
       48300000,
       64,
       Parts::Monthly,
       {{"ORDERS_PK", true, false, 15, 1}, {"ORDERS_IX_CUST", false, true, 22, 0.026}},
       1104},
      {"SALES_APP",
       "ORDER_ITEMS",
       161000000,
       48,
       Parts::None,
       {{"ORDER_ITEMS_PK", true, false, 19, 1}, {"ORDER_ITEMS_IX_PROD", false, false, 16, 0.0005}},
       1104},
      {"SALES_APP", "INVENTORY", 1130000, 40, Parts::None, {{"INVENTORY_PK", true, false, 17, 1}}, 1104},
      {"SALES_APP",
       "PAYMENTS",
       47100000,
       56,
       Parts::None,
       {{"PAYMENTS_PK", true, false, 15, 1}, {"PAYMENTS_IX_ORDER", false, false, 21, 0.98}},
       1090},
      {"SALES_APP",
       "SHIPMENTS",
       9040000,
       72,
       Parts::None,
       {{"SYS_C0012871", true, false, 15, 1}, {"SHIPMENTS_IX_STATUS", false, false, 19, 0.000001}},
       980},
      {"HR_BATCH", "DEPARTMENTS", 340, 41, Parts::None, {{"DEPARTMENTS_PK", true, false, 11, 1}}, 1210},
      {"HR_BATCH",
       "EMPLOYEES",
       21400,
       151,
       Parts::None,
       {{"EMPLOYEES_PK", true, false, 12, 1}, {"EMPLOYEES_IX_DEPT", false, false, 14, 0.016}},
       1210},
      {"HR_BATCH", "PAYROLL_RUNS", 1840, 44, Parts::None, {{"PAYROLL_RUNS_PK", true, false, 11, 1}}, 1210},
      {"HR_BATCH",
       "PAYROLL_LINES",
       30200000,
       33,
       Parts::None,
       {{"PAYROLL_LINES_IX_RUN", false, false, 20, 0.00006}},
       1210},
      {"HR_BATCH", "PAYROLL_STAGE", 412000, 30, Parts::None, {}, 2},
      {"FIN_CORE",
       "GL_ACCOUNTS",
       4210,
       92,
       Parts::None,
       {{"GL_ACCOUNTS_PK", true, false, 12, 1}, {"GL_ACCOUNTS_UK_CODE", true, false, 18, 1}},
       1350},
      {"FIN_CORE",
       "JOURNALS",
       12100000,
       71,
       Parts::None,
       {{"JOURNALS_PK", true, false, 14, 1}, {"JOURNALS_IX_PERIOD", false, false, 16, 0.00001}},
       1350},
      {"FIN_CORE",
       "LEDGER_ENTRIES",
       310000000,
       61,
       Parts::YearlyHash,
       {{"LEDGER_ENTRIES_PK", true, false, 16, 1}, {"LEDGER_ENTRIES_IX_ACCT", false, true, 24, 0.00002}},
       1350},
      {"SCHED_SVC",
       "JOB_QUEUE",
       3410,
       112,
       Parts::None,
       {{"JOB_QUEUE_PK", true, false, 12, 1}, {"JOB_QUEUE_IX_STATUS", false, false, 19, 0.4}},
       860},
      {"SCHED_SVC", "JOB_RUNS", 2230000, 52, Parts::None, {{"JOB_RUNS_PK", true, false, 14, 1}}, 860},
      {"SCHED_SVC", "STOCK_FEED", 1130000, 24, Parts::None, {}, 860},
  };
  return entries;
}

// Describes an object without storage. The procedures are used only for a PACKAGE, and authid only
// for types that get rows in DBA_PROCEDURES, so sequences and views leave both empty.
struct UnitSpec {
  const char* owner;
  const char* name;
  const char* type;  // PACKAGE, FUNCTION, PROCEDURE, SEQUENCE, VIEW
  std::vector<const char*> procedures;
  const char* authid;
  bool pipelined;
};

// These take their ids after all the tables and indexes, again in list order. A package needs only
// its one entry; write_application adds the body.
const std::vector<UnitSpec>& unit_specs() {
  static const std::vector<UnitSpec> entries = {
      {"SALES_APP", "ORDERS_SEQ", "SEQUENCE", {}, "", false},
      {"SALES_APP", "PAYMENTS_SEQ", "SEQUENCE", {}, "", false},
      {"SALES_APP", "V_ORDER_SUMMARY", "VIEW", {}, "", false},
      {"SALES_APP",
       "PKG_ORDER",
       "PACKAGE",
       {"CREATE_ORDER", "ADD_ITEM", "CANCEL_ORDER", "RESERVE_STOCK"},
       "DEFINER",
       false},
      {"SALES_APP", "PKG_PAYMENT", "PACKAGE", {"AUTHORIZE", "SETTLE", "REFUND"}, "DEFINER", false},
      {"SALES_APP", "F_PRICE", "FUNCTION", {}, "DEFINER", false},
      {"SALES_APP", "P_REFRESH_STOCK", "PROCEDURE", {}, "DEFINER", false},
      {"HR_BATCH", "PKG_PAYROLL", "PACKAGE", {"CALC_RUN", "POST_LINES", "CLOSE_RUN"}, "DEFINER", false},
      {"FIN_CORE", "LEDGER_SEQ", "SEQUENCE", {}, "", false},
      {"FIN_CORE",
       "PKG_GL_POST",
       "PACKAGE",
       {"POST_JOURNAL", "CLOSE_PERIOD", "REVERSE_JOURNAL"},
       "DEFINER",
       false},
      {"SCHED_SVC", "JOB_RUNS_SEQ", "SEQUENCE", {}, "", false},
      {"SCHED_SVC", "PKG_SCHED", "PACKAGE", {"DISPATCH", "RUN_JOB", "REQUEUE"}, "DEFINER", false},
  };
  return entries;
}

// SYS and SYSTEM objects, with their own ids.
struct SysObject {
  const char* owner;
  const char* name;
  const char* type;
  // For a package the next number must stay free, because write_sys gives id + 1 to its body:
  // DBMS_LOCK is 4721 and its body 4722.
  int id;
  std::vector<const char*> procedures;
  const char* authid;
  bool pipelined;
};

// An index added here also needs its row in write_sys, where the table it belongs to and its row
// count are given; nothing checks that the two lists match. The ids must stay below the
// application's first one, 73201.
const std::vector<SysObject>& sys_objects() {
  static const std::vector<SysObject> objs = {
      {"SYS", "C_OBJ#", "CLUSTER", 2, {}, "", false},
      {"SYS", "I_OBJ#", "INDEX", 3, {}, "", false},
      {"SYS", "TAB$", "TABLE", 4, {}, "", false},
      {"SYS", "C_FILE#_BLOCK#", "CLUSTER", 8, {}, "", false},
      {"SYS", "I_FILE#_BLOCK#", "INDEX", 9, {}, "", false},
      {"SYS", "C_USER#", "CLUSTER", 10, {}, "", false},
      {"SYS", "I_USER#", "INDEX", 11, {}, "", false},
      {"SYS", "SEG$", "TABLE", 14, {}, "", false},
      {"SYS", "OBJ$", "TABLE", 18, {}, "", false},
      {"SYS", "IND$", "TABLE", 19, {}, "", false},
      {"SYS", "USER$", "TABLE", 22, {}, "", false},
      {"SYS", "SMON_SCN_TIME", "TABLE", 573, {}, "", false},
      {"SYS", "I_OBJ1", "INDEX", 36, {}, "", false},
      {"SYS", "I_OBJ2", "INDEX", 37, {}, "", false},
      {"SYS", "I_USER1", "INDEX", 46, {}, "", false},
      {"SYS", "AUDIT_ACTIONS", "TABLE", 5213, {}, "", false},
      {"SYS", "I_AUDIT_ACTIONS", "INDEX", 5214, {}, "", false},
      {"SYS",
       "DBMS_LOCK",
       "PACKAGE",
       4721,
       {"ALLOCATE_UNIQUE", "REQUEST", "RELEASE", "SLEEP"},
       "DEFINER",
       false},
      {"SYS",
       "DBMS_APPLICATION_INFO",
       "PACKAGE",
       4755,
       {"SET_MODULE", "SET_ACTION", "SET_CLIENT_INFO"},
       "DEFINER",
       false},
      {"SYS",
       "DBMS_STATS",
       "PACKAGE",
       12035,
       {"GATHER_TABLE_STATS", "GATHER_SCHEMA_STATS", "GATHER_DATABASE_STATS_JOB_PROC"},
       "CURRENT_USER",
       false},
      {"SYS",
       "DBMS_SCHEDULER",
       "PACKAGE",
       13410,
       {"CREATE_JOB", "RUN_JOB", "STOP_JOB"},
       "CURRENT_USER",
       false},
      {"SYS",
       "DBMS_XPLAN",
       "PACKAGE",
       13890,
       {"DISPLAY", "DISPLAY_CURSOR", "DISPLAY_AWR"},
       "CURRENT_USER",
       true},
      {"SYSTEM", "HELP", "TABLE", 1843, {}, "", false},
      {"SYSTEM", "HELP_TOPIC_SEQ", "INDEX", 1844, {}, "", false},
  };
  return objs;
}

// Names the partition of the month that lies offset months from now, negative for the past. In
// March 2025 an offset of -4 gives month -1, which becomes 11 of the year before: "P202411". In
// December an offset of 1 gives month 13, which becomes January of the next year.
std::string month_partition(DateTime now, int offset) {
  int y = now.year();
  int m = now.month() + offset;
  // Loops rather than a single correction, since an offset may reach back over more than one year.
  while (m < 1) {
    m += 12;
    --y;
  }
  while (m > 12) {
    m -= 12;
    ++y;
  }
  char buf[16];
  std::snprintf(buf, sizeof buf, "P%04d%02d", y, m);
  return buf;
}

// Writes the dictionary's tables and collects the same objects, users and procedures in dict_, so
// that later lookups give the ids the tables show. An instance serves for one build.
class DictionaryWriter {
 public:
  DictionaryWriter(Writer& out, DateTime now) : out_(out), now_(now) {}

  // Moves the collected dictionary out, which leaves dict_ without its contents, so a second call
  // would not start from a clean state. The order of the steps is also the order of the objects in
  // the dictionary: Oracle's first, then the application's.
  Dictionary build() {
    write_users();
    write_sys();
    write_application();
    write_audit_actions();
    return std::move(dict_);
  }

 private:
  void write_users() {
    for (const UserSpec& u : kUsers) {
      // Kept beside the inserted row because user_id answers from this map and not from the table.
      dict_.user_ids[u.name] = u.id;
      // The age in days. Oracle's users share one date, while the application's get younger by 3.5
      // days per id: 111 gives 1116.5 days and 118 gives 1092. The time of day starts at 10:16:40
      // (37000 seconds) and moves 7 seconds per id, so users made on the same day still differ.
      const double age = u.oracle ? 1190 : 1120 - 3.5 * (u.id - 110);
      out_.insert("DBA_USERS", {{"USERNAME", u.name},
                                {"USER_ID", u.id},
                                {"ACCOUNT_STATUS", u.status},
                                {"DEFAULT_TABLESPACE", u.tablespace},
                                {"TEMPORARY_TABLESPACE", "TEMP"},
                                {"CREATED", now_.add_days(-age).date_part().add_seconds(37000 + u.id * 7)},
                                {"PROFILE", u.oracle ? "DEFAULT" : "APP_PROFILE"},
                                {"ORACLE_MAINTAINED", u.oracle ? "Y" : "N"}});
    }
  }

  // The one place that records an object, both as a row of DBA_OBJECTS and as a DbObject, so the
  // two cannot drift apart. The caller picks the id and must keep it unique. The segment flag
  // decides whether segments() returns the object, and plan_type is needed only where it differs
  // from the type.
  void add(const std::string& owner, const std::string& name, const std::string& subname,
           const std::string& type, int id, bool segment, DateTime created, DateTime ddl, int row_bytes = 0,
           std::string plan_type = "") {
    const bool oracle = owner == "SYS" || owner == "SYSTEM";
    // DATA_OBJECT_ID equals the object id where there is storage and is NULL otherwise, as for
    // packages and for the top row of a partitioned table. GENERATED is "Y" for names that begin
    // with SYS_C, which here means the key of SHIPMENTS, SYS_C0012871.
    out_.insert("DBA_OBJECTS", {{"OWNER", owner},
                                {"OBJECT_NAME", name},
                                {"SUBOBJECT_NAME", subname.empty() ? Value() : Value(subname)},
                                {"OBJECT_ID", id},
                                {"DATA_OBJECT_ID", segment || type == "CLUSTER" ? Value(id) : Value()},
                                {"OBJECT_TYPE", type},
                                {"CREATED", created},
                                {"LAST_DDL_TIME", ddl},
                                {"TIMESTAMP", stamp_text(ddl, ':')},
                                {"STATUS", "VALID"},
                                {"TEMPORARY", "N"},
                                {"GENERATED", name.rfind("SYS_C", 0) == 0 ? "Y" : "N"},
                                {"SECONDARY", "N"},
                                {"ORACLE_MAINTAINED", oracle ? "Y" : "N"}});
    DbObject o;
    o.id = id;
    o.owner = owner;
    o.name = name;
    o.subname = subname;
    o.type = type;
    o.segment = segment;
    o.row_bytes = row_bytes;
    // Partitions rely on the caller's value: their type reads "TABLE PARTITION" or "INDEX
    // SUBPARTITION", while the plan type stays that of the whole object, such as "INDEX (UNIQUE)".
    o.plan_type = plan_type.empty() ? type : plan_type;
    dict_.objects.push_back(o);
  }

  // Writes the rows of DBA_PROCEDURES and the matching entries that procedure() searches. The id
  // is that of the package, not of its body, and all subprograms share it.
  void add_procedures(const std::string& owner, const std::string& name, const std::string& type, int id,
                      const std::vector<const char*>& procs, const std::string& authid, bool pipelined) {
    // An empty proc stands for the unit itself: NULL in the table, but an empty string in the
    // dictionary, where procedure() compares it. PIPELINED is set only on named subprograms, so
    // neither a package's own row nor a stand-alone function can show "YES".
    auto row = [&](const std::string& proc, int sub) {
      out_.insert("DBA_PROCEDURES", {{"OWNER", owner},
                                     {"OBJECT_NAME", name},
                                     {"PROCEDURE_NAME", proc.empty() ? Value() : Value(proc)},
                                     {"OBJECT_ID", id},
                                     {"SUBPROGRAM_ID", sub},
                                     {"OVERLOAD", Value()},
                                     {"OBJECT_TYPE", type},
                                     {"AGGREGATE", "NO"},
                                     {"PIPELINED", pipelined && !proc.empty() ? "YES" : "NO"},
                                     {"IMPLTYPEOWNER", Value()},
                                     {"IMPLTYPENAME", Value()},
                                     {"PARALLEL", "NO"},
                                     {"INTERFACE", "NO"},
                                     {"DETERMINISTIC", "NO"},
                                     {"AUTHID", authid}});
      dict_.procedures.push_back({owner, name, proc, type, id, sub});
    };
    // A package has a row of its own (subprogram 0) and one per subprogram;
    // a stand-alone procedure or function has one row, subprogram 1.
    if (type == "PACKAGE") {
      row("", 0);
      // Subprogram ids follow the list from 1, so CREATE_ORDER of PKG_ORDER is 1 and RESERVE_STOCK
      // is 4. Reordering a package's list changes the ids.
      for (std::size_t i = 0; i < procs.size(); ++i) row(procs[i], static_cast<int>(i) + 1);
    } else {
      row("", 1);
    }
  }

  // Writes only the row of DBA_INDEXES, with statistics computed from the row count. The index as
  // an object, with its id, comes from add(), so each index needs both calls.
  void write_index_row(const std::string& owner, const std::string& table, const IndexSpec& ix, double rows,
                       bool partitioned, const std::string& tablespace,
                       const std::string& table_type = "TABLE") {
    // The bytes of all entries in blocks of 8192, with 35% added and rounded up. CUSTOMERS_PK has
    // 1240000 entries of 14 bytes, which is 2119.1 blocks, or 2861 with the addition.
    // DEPARTMENTS_PK, 340 entries of 11 bytes, comes to one block.
    const double leaf = std::ceil(rows * ix.entry_bytes / 8192.0 * 1.35);
    // Rounded to a whole number but held at 1 or more, so a tiny share of a small table cannot
    // give 0 keys. SHIPMENTS_IX_STATUS has 9040000 x 0.000001 = 9.04, hence 9 keys.
    const double keys = std::max(1.0, std::round(rows * ix.keys_per_row));
    // BLEVEL follows from the leaf blocks: the single block of DEPARTMENTS_PK gives 0, the 2861 of
    // CUSTOMERS_PK give 2, and more than 250000 give 3. The clustering factor is lower for unique
    // indexes, as if rows lay nearly in key order: 99200 for CUSTOMERS_PK against 756400 for
    // CUSTOMERS_IX_NAME. A partitioned index has no tablespace or status of its own, hence NULL
    // and "N/A". Statistics date from two days ago at 22:23:20.
    out_.insert("DBA_INDEXES",
                {{"OWNER", owner},
                 {"INDEX_NAME", ix.name},
                 {"INDEX_TYPE", "NORMAL"},
                 {"TABLE_OWNER", owner},
                 {"TABLE_NAME", table},
                 {"TABLE_TYPE", table_type},
                 {"UNIQUENESS", ix.unique ? "UNIQUE" : "NONUNIQUE"},
                 {"TABLESPACE_NAME", partitioned ? Value() : Value(tablespace)},
                 {"BLEVEL", leaf > 250000 ? 3
                            : leaf > 400  ? 2
                            : leaf > 1    ? 1
                                          : 0},
                 {"LEAF_BLOCKS", leaf},
                 {"DISTINCT_KEYS", keys},
                 {"CLUSTERING_FACTOR", std::round(ix.unique ? rows * 0.08 : rows * 0.61)},
                 {"STATUS", partitioned ? "N/A" : "VALID"},
                 {"NUM_ROWS", rows},
                 {"LAST_ANALYZED", now_.add_days(-2).date_part().add_seconds(22 * 3600 + 1400)},
                 {"DEGREE", "1"},
                 {"PARTITIONED", partitioned ? "YES" : "NO"},
                 {"VISIBILITY", "VISIBLE"}});
  }

  // Writes the objects of SYS and SYSTEM, which keep the ids given in their list, and then the
  // index statistics.
  void write_sys() {
    const DateTime created = now_.add_days(-1190).date_part().add_seconds(36017);
    for (const SysObject& o : sys_objects()) {
      const std::string type = o.type;
      // Clusters are left out here but added in the call below, so they count as segments as well.
      const bool segment = type == "TABLE" || type == "INDEX";
      // Packages show a last change 402 days after their creation; everything else keeps its
      // creation time. Indexes all get the plan type of a unique index, which agrees with the
      // unique flags in sys_indexes.
      add(o.owner, o.name, "", type, o.id, segment || type == "CLUSTER", created,
          type == "PACKAGE" ? created.add_days(402) : created, type == "INDEX" ? 12 : 90,
          type == "INDEX" ? "INDEX (UNIQUE)" : "");
      if (type == "PACKAGE") {
        // The body comes after the package, so find() without a type meets the package first. It
        // gets no rows in DBA_PROCEDURES.
        add(o.owner, o.name, "", "PACKAGE BODY", o.id + 1, false, created, created.add_days(402));
        add_procedures(o.owner, o.name, type, o.id, o.procedures, o.authid, o.pipelined);
      }
    }
    // The row counts drive the statistics, since these tables have no TableSpec. The indexes on
    // one table must give the same count, as I_OBJ1 and I_OBJ2 do for OBJ$.
    const struct {
      const char* index;
      const char* table;
      bool unique;
      double rows;
    } sys_indexes[] = {{"I_OBJ#", "C_OBJ#", true, 96000},
                       {"I_FILE#_BLOCK#", "C_FILE#_BLOCK#", true, 4100},
                       {"I_USER#", "C_USER#", true, 52},
                       {"I_OBJ1", "OBJ$", true, 96000},
                       {"I_OBJ2", "OBJ$", true, 96000},
                       {"I_USER1", "USER$", true, 52},
                       {"I_AUDIT_ACTIONS", "AUDIT_ACTIONS", true, 180}};
    for (const auto& ix : sys_indexes) {
      // Cluster names in this list begin with "C_", and an index on one shows CLUSTER as its
      // TABLE_TYPE.
      const bool on_cluster = std::string(ix.table).rfind("C_", 0) == 0;
      write_index_row("SYS", ix.table, {ix.index, ix.unique, false, 14, 1}, ix.rows, false, "SYSTEM",
                      on_cluster ? "CLUSTER" : "TABLE");
    }
    // Written apart because the loop above fills in SYS as the owner.
    write_index_row("SYSTEM", "HELP", {"HELP_TOPIC_SEQ", true, false, 18, 1}, 919, false, "SYSTEM");
  }

  // Writes the application's tables with their partitions and indexes, then its code units,
  // sequences and view. All of them draw ids from one running counter, so an id depends on
  // everything written before it.
  void write_application() {
    // The first id of the application, well above those of sys_objects. Each object, partition,
    // subpartition and package body takes one, and write_partitions advances the same counter by
    // reference.
    int next_id = 73201;
    // A schema that owns a table must be listed here, as at() below throws for an unknown owner.
    // Units have no tablespace, so an owner of units alone needs no entry.
    const std::map<std::string, std::string> tablespaces = {{"SALES_APP", "APP_DATA"},
                                                            {"HR_BATCH", "HR_DATA"},
                                                            {"FIN_CORE", "FIN_DATA"},
                                                            {"SCHED_SVC", "APP_DATA"}};
    for (const TableSpec& t : table_specs()) {
      // The id spreads the creation times over the hour from 14:00, so tables of the same day
      // differ. For the first table, 73201 % 3600 is 1201, which gives 14:20:01. It is read before
      // the table takes its id.
      const DateTime created = now_.add_days(-t.age_days).date_part().add_seconds(50400 + next_id % 3600);
      // Older tables share a last change 41 days ago at 22:00. A table of 30 days or less keeps
      // its creation time instead; PAYROLL_STAGE, 2 days old, would otherwise have been changed
      // before it existed.
      const DateTime ddl = t.age_days > 30 ? now_.add_days(-41).date_part().add_seconds(79200) : created;
      // Taking the id before the table's own add() leaves it without an object or a row in
      // DBA_OBJECTS. It is one less than the id PAYROLL_STAGE gets now.
      if (std::string(t.name) == "PAYROLL_STAGE") {
        // Dropped and created again by the payroll run; sessions that read
        // the old segment still show its id.
        dict_.missing_object_id = next_id++;
      }
      const std::string ts = tablespaces.at(t.owner);
      // The row of a partitioned table is not a segment, since its partitions or subpartitions
      // hold the data.
      add(t.owner, t.name, "", "TABLE", next_id++, t.parts == Parts::None, created, ddl, t.row_bytes);
      const auto partitions = partition_names(t.parts);
      write_partitions(t.owner, t.name, "TABLE", t.parts, partitions, next_id, created, t.row_bytes);
      for (const IndexSpec& ix : t.indexes) {
        // The local flag counts only on a partitioned table. The other indexes of such a table,
        // like LEDGER_ENTRIES_PK, stay one segment each.
        const bool local = ix.local && t.parts != Parts::None;
        const std::string plan_type = ix.unique ? "INDEX (UNIQUE)" : "INDEX";
        add(t.owner, ix.name, "", "INDEX", next_id++, !local, created, ddl, ix.entry_bytes, plan_type);
        if (local) {
          // Reuses the table's partition names, so a local index has a partition for each one of
          // its table under the same subname. The plan type is passed because the default is the
          // one for tables.
          write_partitions(t.owner, ix.name, "INDEX", t.parts, partitions, next_id, created, ix.entry_bytes,
                           plan_type);
        }
        // The order application keeps its indexes apart from its tables.
        write_index_row(t.owner, t.name, ix, t.rows, local, t.owner == std::string("SALES_APP") ? "APP_INDEX" : ts);
      }
    }
    for (const UnitSpec& u : unit_specs()) {
      const DateTime created = now_.add_days(-1000).date_part().add_seconds(51000 + next_id % 3000);
      // The date of the last release: all units show a change nine days ago, between 21:00 and
      // 21:10, with the id shifting the seconds.
      const DateTime deployed = now_.add_days(-9).date_part().add_seconds(75600 + next_id % 600);
      const std::string type = u.type;
      // Kept in a variable because a package's body draws the next id before add_procedures needs
      // the package's.
      const int id = next_id++;
      // Sequences keep their creation time as the last change; the view and the code units show
      // the release.
      add(u.owner, u.name, "", type, id, false, created, type == "SEQUENCE" ? created : deployed);
      if (type == "PACKAGE") add(u.owner, u.name, "", "PACKAGE BODY", next_id++, false, created, deployed);
      if (type == "PACKAGE" || type == "FUNCTION" || type == "PROCEDURE") {
        add_procedures(u.owner, u.name, type, id, u.procedures, u.authid, u.pipelined);
      }
    }
  }

  // Lists the partitions from oldest to newest with PMAX last. Both schemes give exactly as many
  // names as their constant says: monthly, the offsets from -(kMonthlyPartitions - 3) to 1 make
  // one fewer than that, and PMAX fills it up. The months end with the one after now, the years
  // with the current one. Parts::None gives an empty list.
  std::vector<std::string> partition_names(Parts parts) const {
    std::vector<std::string> names;
    if (parts == Parts::Monthly) {
      for (int m = -(kMonthlyPartitions - 3); m <= 1; ++m) names.push_back(month_partition(now_, m));
      names.push_back("PMAX");
    } else if (parts == Parts::YearlyHash) {
      for (int y = kYearlyPartitions - 2; y >= 0; --y) names.push_back("P" + std::to_string(now_.year() - y));
      names.push_back("PMAX");
    }
    return names;
  }

  // Adds the partitions of a table or a local index and moves the caller's next_id past them. For
  // an unpartitioned table the list is empty, so nothing is added and no id is used.
  void write_partitions(const std::string& owner, const std::string& name, const std::string& kind,
                        Parts parts, const std::vector<std::string>& partitions, int& next_id,
                        DateTime created, int bytes, const std::string& plan_type = "TABLE") {
    for (const std::string& p : partitions) {
      if (parts == Parts::Monthly) {
        add(owner, name, p, kind + " PARTITION", next_id++, true, created, created, bytes, plan_type);
      } else {
        // The yearly partition takes an id but is no segment; its subpartitions follow at once
        // with the next ids. Each partition thus uses kHashSubpartitions + 1 ids, and names run
        // like "PMAX_SP1", "PMAX_SP2". If the partition were a segment too, segments() would
        // return it beside its own parts.
        add(owner, name, p, kind + " PARTITION", next_id++, false, created, created, bytes, plan_type);
        for (int s = 1; s <= kHashSubpartitions; ++s) {
          add(owner, name, p + "_SP" + std::to_string(s), kind + " SUBPARTITION", next_id++, true, created,
              created, bytes, plan_type);
        }
      }
    }
  }

  // Fills the table that turns command numbers into names. The codes have gaps, such as 58 and 69,
  // so a name must be looked up by its code and not by its position. Nothing of this goes into the
  // Dictionary.
  void write_audit_actions() {
    static const std::pair<int, const char*> kActions[] = {
        {0, "UNKNOWN"},
        {1, "CREATE TABLE"},
        {2, "INSERT"},
        {3, "SELECT"},
        {4, "CREATE CLUSTER"},
        {5, "ALTER CLUSTER"},
        {6, "UPDATE"},
        {7, "DELETE"},
        {8, "DROP CLUSTER"},
        {9, "CREATE INDEX"},
        {10, "DROP INDEX"},
        {11, "ALTER INDEX"},
        {12, "DROP TABLE"},
        {13, "CREATE SEQUENCE"},
        {14, "ALTER SEQUENCE"},
        {15, "ALTER TABLE"},
        {16, "DROP SEQUENCE"},
        {17, "GRANT OBJECT"},
        {18, "REVOKE OBJECT"},
        {19, "CREATE SYNONYM"},
        {20, "DROP SYNONYM"},
        {21, "CREATE VIEW"},
        {22, "DROP VIEW"},
        {23, "VALIDATE INDEX"},
        {24, "CREATE PROCEDURE"},
        {25, "ALTER PROCEDURE"},
        {26, "LOCK"},
        {27, "NO-OP"},
        {28, "RENAME"},
        {29, "COMMENT"},
        {30, "AUDIT OBJECT"},
        {31, "NOAUDIT OBJECT"},
        {32, "CREATE DATABASE LINK"},
        {33, "DROP DATABASE LINK"},
        {34, "CREATE DATABASE"},
        {35, "ALTER DATABASE"},
        {36, "CREATE ROLLBACK SEG"},
        {37, "ALTER ROLLBACK SEG"},
        {38, "DROP ROLLBACK SEG"},
        {39, "CREATE TABLESPACE"},
        {40, "ALTER TABLESPACE"},
        {41, "DROP TABLESPACE"},
        {42, "ALTER SESSION"},
        {43, "ALTER USER"},
        {44, "COMMIT"},
        {45, "ROLLBACK"},
        {46, "SAVEPOINT"},
        {47, "PL/SQL EXECUTE"},
        {48, "SET TRANSACTION"},
        {49, "ALTER SYSTEM"},
        {50, "EXPLAIN"},
        {51, "CREATE USER"},
        {52, "CREATE ROLE"},
        {53, "DROP USER"},
        {54, "DROP ROLE"},
        {55, "SET ROLE"},
        {56, "CREATE SCHEMA"},
        {57, "CREATE CONTROL FILE"},
        {59, "CREATE TRIGGER"},
        {60, "ALTER TRIGGER"},
        {61, "DROP TRIGGER"},
        {62, "ANALYZE TABLE"},
        {63, "ANALYZE INDEX"},
        {64, "ANALYZE CLUSTER"},
        {65, "CREATE PROFILE"},
        {66, "DROP PROFILE"},
        {67, "ALTER PROFILE"},
        {68, "DROP PROCEDURE"},
        {70, "ALTER RESOURCE COST"},
        {71, "CREATE MATERIALIZED VIEW LOG"},
        {72, "ALTER MATERIALIZED VIEW LOG"},
        {73, "DROP MATERIALIZED VIEW LOG"},
        {74, "CREATE MATERIALIZED VIEW"},
        {75, "ALTER MATERIALIZED VIEW"},
        {76, "DROP MATERIALIZED VIEW"},
        {77, "CREATE TYPE"},
        {78, "DROP TYPE"},
        {79, "ALTER ROLE"},
        {80, "ALTER TYPE"},
        {81, "CREATE TYPE BODY"},
        {82, "ALTER TYPE BODY"},
        {83, "DROP TYPE BODY"},
        {84, "DROP LIBRARY"},
        {85, "TRUNCATE TABLE"},
        {86, "TRUNCATE CLUSTER"},
        {88, "ALTER VIEW"},
        {91, "CREATE FUNCTION"},
        {92, "ALTER FUNCTION"},
        {93, "DROP FUNCTION"},
        {94, "CREATE PACKAGE"},
        {95, "ALTER PACKAGE"},
        {96, "DROP PACKAGE"},
        {97, "CREATE PACKAGE BODY"},
        {98, "ALTER PACKAGE BODY"},
        {99, "DROP PACKAGE BODY"},
        {100, "LOGON"},
        {101, "LOGOFF"},
        {102, "LOGOFF BY CLEANUP"},
        {103, "SESSION REC"},
        {104, "SYSTEM AUDIT"},
        {105, "SYSTEM NOAUDIT"},
        {106, "AUDIT DEFAULT"},
        {107, "NOAUDIT DEFAULT"},
        {108, "SYSTEM GRANT"},
        {109, "SYSTEM REVOKE"},
        {110, "CREATE PUBLIC SYNONYM"},
        {111, "DROP PUBLIC SYNONYM"},
        {112, "CREATE PUBLIC DATABASE LINK"},
        {113, "DROP PUBLIC DATABASE LINK"},
        {114, "GRANT ROLE"},
        {115, "REVOKE ROLE"},
        {116, "EXECUTE PROCEDURE"},
        {117, "USER COMMENT"},
        {118, "ENABLE TRIGGER"},
        {119, "DISABLE TRIGGER"},
        {120, "ENABLE ALL TRIGGERS"},
        {121, "DISABLE ALL TRIGGERS"},
        {122, "NETWORK ERROR"},
        {123, "EXECUTE TYPE"},
        {128, "FLASHBACK"},
        {129, "CREATE SESSION"},
        {157, "CREATE DIRECTORY"},
        {158, "DROP DIRECTORY"},
        {159, "CREATE LIBRARY"},
        {160, "CREATE JAVA"},
        {161, "ALTER JAVA"},
        {162, "DROP JAVA"},
        {163, "CREATE OPERATOR"},
        {164, "CREATE INDEXTYPE"},
        {165, "DROP INDEXTYPE"},
        {167, "DROP OPERATOR"},
        {168, "ASSOCIATE STATISTICS"},
        {169, "DISASSOCIATE STATISTICS"},
        {170, "CALL METHOD"},
        {171, "CREATE SUMMARY"},
        {172, "ALTER SUMMARY"},
        {173, "DROP SUMMARY"},
        {174, "CREATE DIMENSION"},
        {175, "ALTER DIMENSION"},
        {176, "DROP DIMENSION"},
        {177, "CREATE CONTEXT"},
        {178, "DROP CONTEXT"},
        {179, "ALTER OUTLINE"},
        {180, "CREATE OUTLINE"},
        {181, "DROP OUTLINE"},
        {182, "UPDATE INDEXES"},
        {183, "ALTER OPERATOR"},
        {187, "CREATE SPFILE"},
        {188, "CREATE PFILE"},
        {189, "MERGE"},
        {190, "PASSWORD CHANGE"},
        {192, "ALTER SYNONYM"},
        {197, "PURGE USER_RECYCLEBIN"},
        {198, "PURGE DBA_RECYCLEBIN"},
        {199, "PURGE TABLESPACE"},
        {200, "PURGE TABLE"},
        {201, "PURGE INDEX"},
        {202, "UNDROP OBJECT"},
        {204, "FLASHBACK DATABASE"},
        {205, "FLASHBACK TABLE"},
        {206, "CREATE RESTORE POINT"},
        {207, "DROP RESTORE POINT"},
        {208, "PROXY AUTHENTICATION ONLY"},
        {209, "DECLARE REWRITE EQUIVALENCE"},
        {210, "ALTER REWRITE EQUIVALENCE"},
        {211, "DROP REWRITE EQUIVALENCE"},
        {212, "CREATE EDITION"},
        {213, "ALTER EDITION"},
        {214, "DROP EDITION"},
        {225, "ALTER DATABASE LINK"},
        {238, "ADMINISTER KEY MANAGEMENT"},
    };
    for (const auto& [code, name] : kActions)
      out_.insert("AUDIT_ACTIONS", {{"ACTION", code}, {"NAME", name}});
  }

  // A reference, so the Writer must outlive this object; build_dictionary uses it only within one
  // call.
  Writer& out_;
  DateTime now_;
  // Filled by the write steps and given away by build().
  Dictionary dict_;
};

}  // namespace

// The rows go to out as a side effect, and the returned Dictionary holds the same ids for whatever
// is built next. The writer lasts only for this call. All dates are counted back from now.
Dictionary build_dictionary(Writer& out, DateTime now) { return DictionaryWriter(out, now).build(); }

// Knows only the application's tables. Anything else, an index or a SYS table included, gives 0
// rather than an error, so a caller that divides by the result must check it. A partitioned table
// gives its total: 48300000 for "SALES_APP.ORDERS".
double table_rows(const std::string& qualified) {
  for (const TableSpec& t : table_specs()) {
    if (qualified == std::string(t.owner) + "." + t.name) return t.rows;
  }
  return 0;
}

}  // namespace orvex::simdb::demo
