// Object privileges and the tablespaces.
//
// Grants: the applications' roles (SALES_READ, SALES_WRITE, FIN_READ) carry
// the object privileges on their schemas' tables and packages; the
// reporting role REPORTING holds SALES_READ and FIN_READ, so RPT_USER reads
// the sales tables through a role inside a role; the batch and web users
// hold some grants directly. GG_ADMIN holds SELECT ANY TABLE directly, the
// monitoring role ORVEX_MONITOR through a role of its own.
//
// Space: the tablespaces of the data files (numbers as V$TABLESPACE gives
// them), a temporary tablespace TEMP of two temp files used by the sorts
// that spill now, the undo segments, the segments placed in the tablespaces
// of their tables and indexes, usage metrics computed from the files and
// the segments, and eight days of usage history, one sample per snapshot,
// growing towards today's figures. The journals' CLOB has its LOB segment
// and LOB index (the LOB index is not among DBA_INDEXES, whose every index
// has its columns); the application tables have comments.

#include <sqlite3.h>

#include <stdexcept>
#include <string>

#include "simdb/demo/demo_build.h"

namespace orvex::simdb::demo {

namespace {

// Fills the demo's dictionary tables for privileges, tablespaces, temp files, LOBs, temporary
// segments, space usage and table comments. write_security_space runs three writers that insert
// fixed rows, then the SQL script kSpace on the same database. The script derives its figures from
// those rows and from tables such as DBA_SEGMENTS, DBA_DATA_FILES, DBA_USERS,
// GV$SQL_WORKAREA_ACTIVE and DBA_HIST_SNAPSHOT, whose rows must be there before the call.
// Tablespace names tie the parts together: the script spells several of them out, so a renamed
// tablespace has to be renamed there as well.
void write_grants(Writer& out) {
  // One direct grant, its fields in the order of the grant lambda's parameters, so that the loop
  // over kDirect can pass them straight through.
  struct Grant {
    const char* grantee;
    const char* owner;
    const char* object;
    const char* privilege;
    const char* type;
  };
  // The loop below gives SALES_READ a SELECT on each of these seven. SALES_WRITE works from a
  // shorter list of its own, so a table added here becomes readable but not writable.
  static const char* const kSalesTables[] = {"CUSTOMERS", "PRODUCTS", "ORDERS", "ORDER_ITEMS",
                                             "INVENTORY", "PAYMENTS", "SHIPMENTS"};
  static const char* const kFinTables[] = {"GL_ACCOUNTS", "JOURNALS", "LEDGER_ENTRIES"};
  // Builds one DBA_TAB_PRIVS row. The owner is written as the grantor too, and no grant can be
  // passed on (GRANTABLE is NO). Both the role grants and the direct grants go through here, which
  // keeps their fixed columns alike.
  auto grant = [&](const char* grantee, const char* owner, const char* object, const char* privilege,
                   const char* type) {
    out.insert("DBA_TAB_PRIVS", {{"GRANTEE", grantee},
                                 {"OWNER", owner},
                                 {"TABLE_NAME", object},
                                 {"GRANTOR", owner},
                                 {"PRIVILEGE", privilege},
                                 {"GRANTABLE", "NO"},
                                 {"HIERARCHY", "NO"},
                                 {"COMMON", "NO"},
                                 {"TYPE", type},
                                 {"INHERITED", "NO"}});
  };
  for (const char* t : kSalesTables) grant("SALES_READ", "SALES_APP", t, "SELECT", "TABLE");
  grant("SALES_READ", "SALES_APP", "V_ORDER_SUMMARY", "SELECT", "VIEW");
  // Four tables by four privileges give 16 rows. INVENTORY is not among them, which is why
  // SCHED_SVC, a holder of SALES_WRITE, has its SELECT and UPDATE on INVENTORY as direct grants
  // further down.
  for (const char* t : {"ORDERS", "ORDER_ITEMS", "PAYMENTS", "SHIPMENTS"}) {
    for (const char* p : {"SELECT", "INSERT", "UPDATE", "DELETE"}) grant("SALES_WRITE", "SALES_APP", t, p, "TABLE");
  }
  grant("SALES_WRITE", "SALES_APP", "PKG_ORDER", "EXECUTE", "PACKAGE");
  grant("SALES_WRITE", "SALES_APP", "PKG_PAYMENT", "EXECUTE", "PACKAGE");
  // Oracle covers NEXTVAL and CURRVAL with the SELECT privilege on the sequence, so a role that
  // inserts orders needs this row besides the table grants.
  grant("SALES_WRITE", "SALES_APP", "ORDERS_SEQ", "SELECT", "SEQUENCE");
  for (const char* t : kFinTables) grant("FIN_READ", "FIN_CORE", t, "SELECT", "TABLE");

  // Grants made straight to a user, to PUBLIC or to a catalog role. Some overlap with what a role
  // already gives: RPT_USER gets SELECT on ORDERS here and again through REPORTING and SALES_READ,
  // so a lookup of who can read ORDERS finds it by two paths. Oracle does not let REFERENCES be
  // granted to a role, so FIN_CORE can hold that one on DEPARTMENTS only directly.
  static const Grant kDirect[] = {
      {"WEB_RO", "SALES_APP", "PRODUCTS", "SELECT", "TABLE"},
      {"WEB_RO", "SALES_APP", "INVENTORY", "SELECT", "TABLE"},
      {"SCHED_SVC", "SALES_APP", "PKG_ORDER", "EXECUTE", "PACKAGE"},
      {"SCHED_SVC", "SALES_APP", "INVENTORY", "SELECT", "TABLE"},
      {"SCHED_SVC", "SALES_APP", "INVENTORY", "UPDATE", "TABLE"},
      {"SCHED_SVC", "SALES_APP", "P_REFRESH_STOCK", "EXECUTE", "PROCEDURE"},
      {"HR_BATCH", "FIN_CORE", "PKG_GL_POST", "EXECUTE", "PACKAGE"},
      {"HR_BATCH", "FIN_CORE", "GL_ACCOUNTS", "SELECT", "TABLE"},
      {"FIN_CORE", "HR_BATCH", "EMPLOYEES", "SELECT", "TABLE"},
      {"FIN_CORE", "HR_BATCH", "DEPARTMENTS", "SELECT", "TABLE"},
      {"FIN_CORE", "HR_BATCH", "DEPARTMENTS", "REFERENCES", "TABLE"},
      {"FIN_CORE", "SALES_APP", "PAYMENTS", "SELECT", "TABLE"},
      {"RPT_USER", "SALES_APP", "ORDERS", "SELECT", "TABLE"},
      {"GG_ADMIN", "SALES_APP", "ORDERS", "ALTER", "TABLE"},
      {"GG_ADMIN", "SALES_APP", "ORDER_ITEMS", "ALTER", "TABLE"},
      {"SALES_APP", "SYS", "DBMS_LOCK", "EXECUTE", "PACKAGE"},
      {"PUBLIC", "SYS", "DBMS_APPLICATION_INFO", "EXECUTE", "PACKAGE"},
      {"SELECT_CATALOG_ROLE", "SYS", "AUDIT_ACTIONS", "SELECT", "TABLE"},
  };
  // With these 18 rows the table holds 48 from this function: 8 for SALES_READ, 19 for
  // SALES_WRITE, 3 for FIN_READ and the direct ones.
  for (const Grant& g : kDirect) grant(g.grantee, g.owner, g.object, g.privilege, g.type);

  // The roles: the applications' roles inside the reporting role, granted
  // to the users that work through them.
  static const char* const kRoleGrants[][2] = {
      {"REPORTING", "SALES_READ"}, {"REPORTING", "FIN_READ"}, {"RPT_USER", "REPORTING"},
      {"WEB_RO", "SALES_READ"},    {"SCHED_SVC", "SALES_WRITE"}, {"HR_BATCH", "FIN_READ"},
      {"OPS_MON", "DATA_AUDIT"},   {"SYS", "SALES_READ"},
  };
  // Pairs are grantee first, granted role second. A reader of these rows has to follow them
  // recursively: RPT_USER leads to REPORTING, and REPORTING to SALES_READ and FIN_READ, where the
  // object privileges are. The links must not form a loop, or such a walk would need its own
  // guard.
  for (const auto& r : kRoleGrants)
    out.insert("DBA_ROLE_PRIVS", {{"GRANTEE", r[0]},
                                  {"GRANTED_ROLE", r[1]},
                                  {"ADMIN_OPTION", "NO"},
                                  {"DELEGATE_OPTION", "NO"},
                                  {"DEFAULT_ROLE", "YES"},
                                  {"COMMON", "NO"},
                                  {"INHERITED", "NO"}});
  // System privileges, again as grantee and privilege. OPS_MON does not appear: it reaches SELECT
  // ANY TABLE through DATA_AUDIT, granted above, while GG_ADMIN has the same privilege in its own
  // name.
  static const char* const kSysPrivs[][2] = {
      {"DBA", "SELECT ANY TABLE"},        {"DBA", "EXECUTE ANY PROCEDURE"}, {"DBA", "ALTER ANY TABLE"},
      {"DATA_AUDIT", "SELECT ANY TABLE"}, {"GG_ADMIN", "SELECT ANY TABLE"}, {"REPORTING", "CREATE SESSION"},
      {"SALES_WRITE", "CREATE SESSION"},
  };
  for (const auto& p : kSysPrivs)
    out.insert("DBA_SYS_PRIVS", {{"GRANTEE", p[0]},
                                 {"PRIVILEGE", p[1]},
                                 {"ADMIN_OPTION", "NO"},
                                 {"COMMON", "NO"},
                                 {"INHERITED", "NO"}});
}

// Writes one DBA_TABLESPACES row per tablespace, one GV$TABLESPACE row per tablespace and
// instance, and the two files of TEMP. The script run afterwards computes sizes from these rows,
// so they have to be complete before it starts.
void write_tablespaces(Writer& out, const Cluster& cluster) {
  struct Tablespace {
    // Becomes TS# in GV$TABLESPACE and, through it, TABLESPACE_ID in the usage history. The script
    // writes the number 3 for TEMP as a literal in GV$TEMPSEG_USAGE, so TEMP's number cannot
    // change here alone.
    int ts;
    const char* name;
    // PERMANENT, UNDO or TEMPORARY. Besides being shown, it decides the logging, allocation,
    // segment management and retention columns, and in the script whether used space comes from
    // temporary segments or from DBA_SEGMENTS.
    const char* contents;
  };
  // The names must match TABLESPACE_NAME in DBA_DATA_FILES, since the script finds a tablespace's
  // size by that join. One without a data file or temp file gets a null size and so no row in
  // DBA_TABLESPACE_USAGE_METRICS.
  static const Tablespace kTablespaces[] = {
      {0, "SYSTEM", "PERMANENT"},   {1, "SYSAUX", "PERMANENT"}, {2, "UNDOTBS1", "UNDO"},
      {3, "TEMP", "TEMPORARY"},     {4, "USERS", "PERMANENT"},  {5, "UNDOTBS2", "UNDO"},
      {6, "UNDOTBS3", "UNDO"},      {7, "APP_DATA", "PERMANENT"}, {8, "APP_INDEX", "PERMANENT"},
      {9, "FIN_DATA", "PERMANENT"}, {10, "HR_DATA", "PERMANENT"},
  };
  for (const Tablespace& t : kTablespaces) {
    // Copied into a string so that the comparisons below compare text; on the const char* itself
    // they would compare addresses.
    const std::string contents = t.contents;
    const bool temp = contents == "TEMPORARY", undo = contents == "UNDO";
    // A bare Value() is a NULL. The condition for MANUAL segment space management groups as (temp
    // or undo or number 0), because the conditional operator binds more loosely than ||: TEMP, the
    // undo tablespaces and SYSTEM get MANUAL, and the others, SYSAUX included, get AUTO.
    out.insert("DBA_TABLESPACES", {{"TABLESPACE_NAME", t.name},
                                   {"BLOCK_SIZE", 8192},
                                   {"INITIAL_EXTENT", 65536},
                                   {"NEXT_EXTENT", temp ? Value(1048576) : Value()},
                                   {"MIN_EXTENTS", 1},
                                   {"MAX_EXTENTS", 2147483645},
                                   {"MAX_SIZE", 2147483645},
                                   {"PCT_INCREASE", temp ? Value(0) : Value()},
                                   {"MIN_EXTLEN", 65536},
                                   {"STATUS", "ONLINE"},
                                   {"CONTENTS", t.contents},
                                   {"LOGGING", temp ? "NOLOGGING" : "LOGGING"},
                                   {"FORCE_LOGGING", "NO"},
                                   {"EXTENT_MANAGEMENT", "LOCAL"},
                                   {"ALLOCATION_TYPE", temp ? "UNIFORM" : "SYSTEM"},
                                   {"PLUGGED_IN", "NO"},
                                   {"SEGMENT_SPACE_MANAGEMENT", temp || undo || t.ts == 0 ? "MANUAL" : "AUTO"},
                                   {"DEF_TAB_COMPRESSION", "DISABLED"},
                                   {"RETENTION", undo ? "NOGUARANTEE" : "NOT APPLY"},
                                   {"BIGFILE", "NO"},
                                   {"PREDICATE_EVALUATION", "HOST"},
                                   {"ENCRYPTED", "NO"},
                                   {"COMPRESS_FOR", Value()}});
    // The same tablespace is repeated for each instance, as GV$ views do. The script takes the
    // number from the row with INST_ID 1; without that row the tablespace would drop out of the
    // usage history, which skips null numbers.
    for (const Instance& inst : cluster.instances)
      out.insert("GV$TABLESPACE", {{"INST_ID", inst.id},
                                   {"TS#", t.ts},
                                   {"NAME", t.name},
                                   {"INCLUDED_IN_DATABASE_BACKUP", temp ? "NO" : "YES"},
                                   {"BIGFILE", "NO"},
                                   {"FLASHBACK_ON", "YES"},
                                   {"ENCRYPT_IN_BACKUP", Value()},
                                   {"CON_ID", 0}});
  }
  // File 1 can grow and file 2 cannot, so both ways of counting a file's size occur. The names
  // come out as temp.264.1102345711 and temp.265.1102345712.
  for (int f = 1; f <= 2; ++f) {
    // The leading 16.0 makes the whole product a double; in int arithmetic 16 GB would overflow.
    // It gives 17179869184 bytes, or 2097152 blocks of 8192.
    const double bytes = 16.0 * 1024 * 1024 * 1024;
    // MAXBYTES and MAXBLOCKS have to agree: 4194302 blocks times 8192 is 34359721984 bytes. A file
    // that cannot grow has zero in both, and the script then falls back to its present size.
    // USER_BYTES leaves out 1 MB, the same 128 blocks that USER_BLOCKS leaves out.
    out.insert("DBA_TEMP_FILES", {{"FILE_NAME", "+DATA/PRODDB/TEMPFILE/temp.26" + std::to_string(3 + f) +
                                                    ".11023457" + std::to_string(10 + f)},
                                  {"FILE_ID", f},
                                  {"TABLESPACE_NAME", "TEMP"},
                                  {"BYTES", bytes},
                                  {"BLOCKS", bytes / 8192},
                                  {"STATUS", "ONLINE"},
                                  {"RELATIVE_FNO", f},
                                  {"AUTOEXTENSIBLE", f == 1 ? "YES" : "NO"},
                                  {"MAXBYTES", f == 1 ? 34359721984.0 : 0.0},
                                  {"MAXBLOCKS", f == 1 ? 4194302 : 0},
                                  {"INCREMENT_BY", f == 1 ? 80 : 0},
                                  {"USER_BYTES", bytes - 1048576},
                                  {"USER_BLOCKS", bytes / 8192 - 128},
                                  {"SHARED", "SHARED"},
                                  {"INST_ID", Value()}});
  }
}

// Segments in the tablespaces of their tables and indexes (partitions in
// their owner's default tablespace, SYS's and SYSTEM's in SYSTEM, SYSAUX's
// occupants where they were written); the undo
// segments of each instance; the journals' LOB; the temporary segments of
// the sorts that spill now; then the metrics and their history.
constexpr const char* kSpace = R"sql(
UPDATE DBA_SEGMENTS SET TABLESPACE_NAME = COALESCE(
    CASE WHEN TABLESPACE_NAME = 'SYSAUX' THEN 'SYSAUX' END,
    CASE WHEN OWNER IN ('SYS', 'SYSTEM') THEN 'SYSTEM' END,
    CASE WHEN SEGMENT_TYPE = 'TABLE' THEN
      (SELECT T.TABLESPACE_NAME FROM DBA_TABLES T
        WHERE T.OWNER = DBA_SEGMENTS.OWNER AND T.TABLE_NAME = DBA_SEGMENTS.SEGMENT_NAME) END,
    CASE WHEN SEGMENT_TYPE = 'INDEX' THEN
      (SELECT I.TABLESPACE_NAME FROM DBA_INDEXES I
        WHERE I.OWNER = DBA_SEGMENTS.OWNER AND I.INDEX_NAME = DBA_SEGMENTS.SEGMENT_NAME) END,
    (SELECT U.DEFAULT_TABLESPACE FROM DBA_USERS U WHERE U.USERNAME = DBA_SEGMENTS.OWNER),
    TABLESPACE_NAME);

WITH RECURSIVE N(K) AS (SELECT 1 UNION ALL SELECT K + 1 FROM N WHERE K < 10)
INSERT INTO DBA_SEGMENTS (OWNER, SEGMENT_NAME, PARTITION_NAME, SEGMENT_TYPE, TABLESPACE_NAME, BYTES, BLOCKS, EXTENTS)
SELECT 'SYS', '_SYSSMU' || ((T.INST - 1) * 10 + N.K) || '_' || (1839201 + T.INST * 7919 + N.K * 104729) || '$',
       NULL, 'TYPE2 UNDO', T.NAME, T.MB * 1048576, T.MB * 128, T.MB / 8
  FROM N CROSS JOIN (SELECT 1 AS INST, 'UNDOTBS1' AS NAME, 2240 - 0 AS MB
                     UNION ALL SELECT 2, 'UNDOTBS2', 1536
                     UNION ALL SELECT 3, 'UNDOTBS3', 1024) T;

INSERT INTO DBA_LOBS (OWNER, TABLE_NAME, COLUMN_NAME, SEGMENT_NAME, TABLESPACE_NAME, INDEX_NAME, CHUNK,
                      PCTVERSION, RETENTION, CACHE, LOGGING, ENCRYPT, COMPRESSION, DEDUPLICATION, IN_ROW,
                      FORMAT, PARTITIONED, SECUREFILE, SEGMENT_CREATED)
SELECT O.OWNER, O.OBJECT_NAME, 'LINES_DOC',
       'SYS_LOB' || SUBSTR('0000000000' || CAST(O.OBJECT_ID AS INTEGER), -10) || 'C00006$$', 'FIN_DATA',
       'SYS_IL' || SUBSTR('0000000000' || CAST(O.OBJECT_ID AS INTEGER), -10) || 'C00006$$', 8192, NULL, 900, 'NO',
       'YES', 'NO', 'NO', 'NO', 'YES', 'ENDIAN NEUTRAL', 'NO', 'YES', 'YES'
  FROM DBA_OBJECTS O
 WHERE O.OWNER = 'FIN_CORE' AND O.OBJECT_NAME = 'JOURNALS' AND O.OBJECT_TYPE = 'TABLE';

INSERT INTO DBA_SEGMENTS (OWNER, SEGMENT_NAME, PARTITION_NAME, SEGMENT_TYPE, TABLESPACE_NAME, BYTES, BLOCKS, EXTENTS)
SELECT L.OWNER, L.SEGMENT_NAME, NULL, 'LOBSEGMENT', L.TABLESPACE_NAME, 3584 * 1048576, 3584 * 128, 184 FROM DBA_LOBS L
 WHERE L.OWNER = 'FIN_CORE' AND L.TABLE_NAME = 'JOURNALS'
UNION ALL
SELECT L.OWNER, L.INDEX_NAME, NULL, 'LOBINDEX', L.TABLESPACE_NAME, 2 * 1048576, 256, 2 FROM DBA_LOBS L
 WHERE L.OWNER = 'FIN_CORE' AND L.TABLE_NAME = 'JOURNALS';

INSERT INTO "GV$TEMPSEG_USAGE" (INST_ID, USERNAME, SESSION_ADDR, SESSION_NUM, SQLADDR, SQLHASH, SQL_ID,
                                TABLESPACE, CONTENTS, SEGTYPE, "SEGFILE#", "SEGBLK#", EXTENTS, BLOCKS,
                                "SEGRFNO#", "TS#", CON_ID, SQL_ID_TEMPSEG)
SELECT W.INST_ID, S.USERNAME, S.SADDR, S."SERIAL#", S.SQL_ADDRESS, W.SQL_HASH_VALUE, W.SQL_ID, W.TABLESPACE,
       'TEMPORARY', CASE WHEN W.OPERATION_TYPE LIKE 'HASH%' THEN 'HASH' ELSE 'SORT' END,
       W."SEGRFNO#", W."SEGBLK#", CAST(W.TEMPSEG_SIZE / 1048576 AS INTEGER), W.TEMPSEG_SIZE / 8192,
       W."SEGRFNO#", 3, 0, W.SQL_ID
  FROM "GV$SQL_WORKAREA_ACTIVE" W
  LEFT JOIN "GV$SESSION" S ON S.INST_ID = W.INST_ID AND S.SID = W.SID
 WHERE W.TABLESPACE = 'TEMP' AND W.TEMPSEG_SIZE > 0;

CREATE TEMP TABLE DEMO_TBS_USE AS
SELECT T.TABLESPACE_NAME,
       COALESCE((SELECT SUM(CASE WHEN F.AUTOEXTENSIBLE = 'YES' AND F.MAXBLOCKS > F.BLOCKS THEN F.MAXBLOCKS
                                 ELSE F.BLOCKS END)
                   FROM DBA_DATA_FILES F WHERE F.TABLESPACE_NAME = T.TABLESPACE_NAME),
                (SELECT SUM(CASE WHEN F.AUTOEXTENSIBLE = 'YES' AND F.MAXBLOCKS > F.BLOCKS THEN F.MAXBLOCKS
                                 ELSE F.BLOCKS END)
                   FROM DBA_TEMP_FILES F WHERE F.TABLESPACE_NAME = T.TABLESPACE_NAME)) AS SIZE_BLOCKS,
       CASE WHEN T.CONTENTS = 'TEMPORARY'
            THEN COALESCE((SELECT SUM(U.BLOCKS) FROM "GV$TEMPSEG_USAGE" U WHERE U.TABLESPACE = T.TABLESPACE_NAME), 0)
            ELSE COALESCE((SELECT SUM(G.BLOCKS) FROM DBA_SEGMENTS G WHERE G.TABLESPACE_NAME = T.TABLESPACE_NAME), 0)
               + 128 * (SELECT COUNT(*) FROM DBA_DATA_FILES F WHERE F.TABLESPACE_NAME = T.TABLESPACE_NAME)
       END AS USED_BLOCKS,
       (SELECT V."TS#" FROM "GV$TABLESPACE" V WHERE V.NAME = T.TABLESPACE_NAME AND V.INST_ID = 1) AS TS,
       COALESCE((SELECT SUM(F.BLOCKS) FROM DBA_DATA_FILES F WHERE F.TABLESPACE_NAME = T.TABLESPACE_NAME),
                (SELECT SUM(F.BLOCKS) FROM DBA_TEMP_FILES F WHERE F.TABLESPACE_NAME = T.TABLESPACE_NAME)) AS FILE_BLOCKS
  FROM DBA_TABLESPACES T;

INSERT INTO DBA_TABLESPACE_USAGE_METRICS (TABLESPACE_NAME, USED_SPACE, TABLESPACE_SIZE, USED_PERCENT)
SELECT TABLESPACE_NAME, USED_BLOCKS, SIZE_BLOCKS, USED_BLOCKS * 100.0 / SIZE_BLOCKS
  FROM DEMO_TBS_USE WHERE SIZE_BLOCKS > 0;

-- One sample a snapshot, the used space a little smaller each day back
-- (undo and temporary space swing with the hour instead).
INSERT INTO DBA_HIST_TBSPC_SPACE_USAGE (SNAP_ID, DBID, TABLESPACE_ID, TABLESPACE_SIZE, TABLESPACE_MAXSIZE,
                                        TABLESPACE_USEDSIZE, RTIME, CON_DBID, CON_ID)
SELECT S.SNAP_ID, S.DBID, U.TS, U.FILE_BLOCKS, U.SIZE_BLOCKS,
       CASE WHEN U.TABLESPACE_NAME LIKE 'UNDO%' OR U.TABLESPACE_NAME = 'TEMP'
            THEN ROUND(U.USED_BLOCKS * (0.7 + 0.3 * ((S.SNAP_ID * 7 + U.TS) % 10) / 10.0))
            ELSE ROUND(U.USED_BLOCKS * (1 - 0.012 * (S.NOW - S.END_DAY))) END,
       strftime('%m/%d/%Y %H:%M:%S', ROUND(S.END_DAY * 86400), 'unixepoch'), S.DBID, 0
  FROM (SELECT H.SNAP_ID, H.DBID, MIN(H.END_INTERVAL_TIME) AS END_DAY,
               (SELECT MAX(END_INTERVAL_TIME) FROM DBA_HIST_SNAPSHOT) AS NOW
          FROM DBA_HIST_SNAPSHOT H GROUP BY H.SNAP_ID, H.DBID) S
 CROSS JOIN DEMO_TBS_USE U
 WHERE U.TS IS NOT NULL;

DROP TABLE DEMO_TBS_USE;
)sql";

// Adds a comment row for application tables only; the columns are owner, table and text. Nothing
// checks that a table exists, so a renamed table would leave its comment behind under the old
// name.
void write_comments(Writer& out) {
  // The texts are Korean in ordinary narrow literals, so the source has to stay in the encoding
  // the compiler expects, or the stored comments turn out garbled.
  static const char* const kComments[][3] = {
      {"SALES_APP", "CUSTOMERS", "고객"},         {"SALES_APP", "PRODUCTS", "상품"},
      {"SALES_APP", "ORDERS", "주문"},            {"SALES_APP", "ORDER_ITEMS", "주문 상세"},
      {"SALES_APP", "INVENTORY", "재고"},         {"SALES_APP", "PAYMENTS", "결제"},
      {"SALES_APP", "SHIPMENTS", "배송"},         {"HR_BATCH", "DEPARTMENTS", "부서"},
      {"HR_BATCH", "EMPLOYEES", "사원"},          {"HR_BATCH", "PAYROLL_RUNS", "급여 실행"},
      {"HR_BATCH", "PAYROLL_LINES", "급여 내역"}, {"HR_BATCH", "PAYROLL_STAGE", "급여 적재"},
      {"FIN_CORE", "GL_ACCOUNTS", "계정과목"},    {"FIN_CORE", "JOURNALS", "전표"},
      {"FIN_CORE", "LEDGER_ENTRIES", "원장"},     {"SCHED_SVC", "JOB_QUEUE", "작업 대기열"},
      {"SCHED_SVC", "JOB_RUNS", "작업 실행 이력"}, {"SCHED_SVC", "STOCK_FEED", "재고 수신"},
  };
  for (const auto& c : kComments)
    out.insert("DBA_TAB_COMMENTS", {{"OWNER", c[0]},
                                    {"TABLE_NAME", c[1]},
                                    {"TABLE_TYPE", "TABLE"},
                                    {"COMMENTS", c[2]},
                                    {"ORIGIN_CON_ID", 0}});
}

}  // namespace

// Meant for one call per database, since it neither clears nor checks for rows already there. In
// the script the UPDATE that places segments comes before the inserts of undo and LOB segments: it
// moves whatever SYS owns outside SYSAUX to SYSTEM, so undo segments inserted earlier would lose
// their UNDOTBS names. Undo names count on across instances: instance 2 with K = 3 gives number 13
// and _SYSSMU13_2169226$.
void write_security_space(Writer& out, const Cluster& cluster) {
  // The three writers fill different tables and read nothing back, so their order among themselves
  // is free; what counts is that the script follows.
  write_grants(out);
  // For each tablespace the script sums its files, taking MAXBLOCKS where a file can still grow.
  // For TEMP that is 4194302 for file 1 plus 2097152 for file 2, so 6291454 blocks, while the
  // present size is 4194304. USED_PERCENT is measured against the first, larger figure. Permanent
  // and undo tablespaces add 128 blocks per data file to the space of their segments.
  write_tablespaces(out, cluster);
  write_comments(out);
  // The history scales today's used space down by 1.2 percent a day, so a snapshot seven days
  // before the newest shows 0.916 of it. Undo and TEMP take a factor from 0.70 to 0.97 by snapshot
  // number instead: snapshot 101 with tablespace 2 gives 709, remainder 9, factor 0.97. Rows are
  // grouped by snapshot because each instance may have its own. The script drops its temporary
  // table at the end; left behind, it would make a second CREATE on the same connection fail.
  run_sql(out.db(), kSpace);
}

}  // namespace orvex::simdb::demo
