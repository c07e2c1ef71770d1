// Why cursors were not shared, and the optimizer environment of each: a
// row of GV$SQL_SHARED_CURSOR for every cursor of GV$SQL, every reason "N"
// except OPTIMIZER_MISMATCH on a second child (its optimizer environment,
// OPTIMIZER_ENV_HASH_VALUE, differs: optimizer_index_cost_adj 20 against the
// default 100), and the environment's parameters of every cursor in
// GV$SQL_OPTIMIZER_ENV. The two-plan statement of the demo so shows one
// differing reason and one differing parameter.

#include <stdexcept>
#include <string>

#include "simdb/demo/demo_build.h"

namespace orvex::simdb::demo {

namespace {

// A template rather than a runnable statement: write_sql_tuning puts the reason columns and their
// values in place of @COLS@ and @VALS@. REASON has no ELSE branch, so child 0 gets NULL, while
// child 1 gets text opening with <ChildNode><ChildNumber>1</ChildNumber>. The cast keeps a number
// held as a real from reading 1.0 in that text. The 20 and 100 in it repeat the two values of
// optimizer_index_cost_adj in kOptimizerEnv, so a change to one has to be made in the other.
constexpr const char* kSharedCursor =
    "INSERT INTO \"GV$SQL_SHARED_CURSOR\" (INST_ID, SQL_ID, ADDRESS, CHILD_ADDRESS, CHILD_NUMBER, @COLS@, REASON, "
    "CON_ID) SELECT INST_ID, SQL_ID, ADDRESS, CHILD_ADDRESS, CHILD_NUMBER, @VALS@, "
    "CASE WHEN CHILD_NUMBER > 0 THEN '<ChildNode><ChildNumber>' || CAST(CHILD_NUMBER AS INTEGER) || "
    "'</ChildNumber><ID>3</ID><reason>Optimizer mismatch(13)</reason><size>2x356</size>"
    "<optimizer_index_cost_adj> 20 100 </optimizer_index_cost_adj></ChildNode>' END, 0 "
    "FROM SIM$SQL ORDER BY INST_ID, SQL_ID, CHILD_NUMBER";

// The parameters: id, name, value (the second child's where it differs),
// whether it is the default.
constexpr const char* kOptimizerEnv = R"sql(
WITH P (ID, NAME, VALUE, CHILD_VALUE, ISDEFAULT, CHILD_DEFAULT) AS (
  SELECT 2, 'parallel_execution_enabled', 'true', 'true', 'YES', 'YES' UNION ALL
  SELECT 12, 'optimizer_features_enable', '19.1.0', '19.1.0', 'YES', 'YES' UNION ALL
  SELECT 24, 'cpu_count', '16', '16', 'YES', 'YES' UNION ALL
  SELECT 36, 'active_instance_count', '3', '3', 'YES', 'YES' UNION ALL
  SELECT 48, 'pga_aggregate_target', '2097152 KB', '2097152 KB', 'NO', 'NO' UNION ALL
  SELECT 85, 'optimizer_mode', 'all_rows', 'all_rows', 'YES', 'YES' UNION ALL
  SELECT 92, 'optimizer_index_cost_adj', '100', '20', 'YES', 'NO' UNION ALL
  SELECT 93, 'optimizer_index_caching', '0', '0', 'YES', 'YES' UNION ALL
  SELECT 126, 'optimizer_dynamic_sampling', '2', '2', 'YES', 'YES' UNION ALL
  SELECT 143, 'cursor_sharing', 'exact', 'exact', 'YES', 'YES'
)
INSERT INTO "GV$SQL_OPTIMIZER_ENV" (INST_ID, ADDRESS, HASH_VALUE, SQL_ID, CHILD_ADDRESS, CHILD_NUMBER, ID, NAME,
                                   ISDEFAULT, VALUE, CON_ID)
SELECT S.INST_ID, S.ADDRESS, S.HASH_VALUE, S.SQL_ID, S.CHILD_ADDRESS, S.CHILD_NUMBER, P.ID, P.NAME,
       CASE WHEN S.CHILD_NUMBER > 0 THEN P.CHILD_DEFAULT ELSE P.ISDEFAULT END,
       CASE WHEN S.CHILD_NUMBER > 0 THEN P.CHILD_VALUE ELSE P.VALUE END, 0
  FROM SIM$SQL S CROSS JOIN P
 ORDER BY S.INST_ID, S.SQL_ID, S.CHILD_NUMBER, P.ID
)sql";

}  // namespace

// Both inserts read their cursors from SIM$SQL, so that table has to be filled first; with no
// cursors there they add no rows and raise no error. Neither clears its target, so a second call
// would insert the same rows again.
void write_sql_tuning(sqlite3* db) {
  std::string shared = kSharedCursor;
  // The marker is swapped for a shorter one that the next line finds and replaces. A marker
  // missing from the template makes find return npos, and replace then throws std::out_of_range
  // instead of letting a broken statement through.
  shared.replace(shared.find("@COLS@"), 6, "@C@");
  shared.replace(shared.find("@C@"), 3, "ACL_MISMATCH, ANYDATA_TRANSFORMATION, AUTH_CHECK_MISMATCH, BIND_EQUIV_FAILURE, BIND_LENGTH_UPGRADEABLE, BIND_MISMATCH, BIND_PEEKED_PQ_MISMATCH, BIND_UACS_DIFF, BUFFERED_DML_MISMATCH, CROSSEDITION_TRIGGER_MISMATCH, CURSOR_PARTS_MISMATCH, DESCRIBE_MISMATCH, DIFFERENT_LONG_LENGTH, DIFF_CALL_DURN, EDITION_MISMATCH, EXPLAIN_PLAN_CURSOR, FLASHBACK_ARCHIVE_MISMATCH, FLASHBACK_CURSOR, FLASHBACK_TABLE_MISMATCH, FORCE_HARD_PARSE, HASH_MATCH_FAILED, INCOMPLETE_CURSOR, INCOMP_LTRL_MISMATCH, INST_DRTLD_MISMATCH, INSUFF_PRIVS, INSUFF_PRIVS_REM, LANGUAGE_MISMATCH, LITERAL_MISMATCH, LITREP_COMP_MISMATCH, LOAD_OPTIMIZER_STATS, LOAD_RUNTIME_HEAP_FAILED, LOCK_USER_SCHEMA_FAILED, LOGICAL_STANDBY_APPLY, LOGMINER_SESSION_MISMATCH, MULTI_PX_MISMATCH, MV_QUERY_GEN_MISMATCH, MV_REWRITE_MISMATCH, MV_STALEOBJ_MISMATCH, NO_TRIGGER_MISMATCH, OPTIMIZER_MISMATCH, OPTIMIZER_MODE_MISMATCH, OUTLINE_MISMATCH, OVERLAP_TIME_MISMATCH, PDML_ENV_MISMATCH, PLSQL_CMP_SWITCHS_DIFF, PLSQL_DEBUG, PQ_SLAVE_MISMATCH, PURGED_CURSOR, PX_MISMATCH, REMOTE_MAPPING_MISMATCH, REMOTE_TRANS_MISMATCH, ROLL_INVALID_MISMATCH, SLAVE_QC_MISMATCH, SQL_TYPE_MISMATCH, STATS_ROW_MISMATCH, STB_OBJECT_MISMATCH, TOP_LEVEL_DDL_MISMATCH, TOP_LEVEL_RPI_CURSOR, TRANSLATION_MISMATCH, TYPCHK_DEP_MISMATCH, TYPECHECK_MISMATCH, UNBOUND_CURSOR, USER_BIND_PEEK_MISMATCH");
  // Values pair with the column names by position alone. OPTIMIZER_MISMATCH is the fortieth name,
  // so the CASE has to stand fortieth here; a name added or removed before it without its 'N'
  // would break the match. A differing count fails in SQLite, but a mere change of order would
  // silently mark another reason.
  shared.replace(shared.find("@VALS@"), 6, "'N', 'N', 'N', 'N', 'N', 'N', 'N', 'N', 'N', 'N', 'N', 'N', 'N', 'N', 'N', 'N', 'N', 'N', 'N', 'N', 'N', 'N', 'N', 'N', 'N', 'N', 'N', 'N', 'N', 'N', 'N', 'N', 'N', 'N', 'N', 'N', 'N', 'N', 'N', CASE WHEN CHILD_NUMBER > 0 THEN 'Y' ELSE 'N' END, 'N', 'N', 'N', 'N', 'N', 'N', 'N', 'N', 'N', 'N', 'N', 'N', 'N', 'N', 'N', 'N', 'N', 'N', 'N', 'N', 'N', 'N', 'N'");
  run_sql(db, shared);
  // The cross join gives each cursor ten rows, one per parameter. A statement with children 0 and
  // 1 gets twenty, and the pairs differ only at id 92: 100 with YES for child 0, 20 with NO for
  // child 1.
  run_sql(db, kOptimizerEnv);
}

}  // namespace orvex::simdb::demo
