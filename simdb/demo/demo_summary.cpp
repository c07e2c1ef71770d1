// Each instance's version banner (Enterprise Edition, release 19) and NLS
// settings: the database character sets and the American defaults; the
// optimizer parameters the summary shows (bind peeking off on instance 2);
// and the repository's settings: a snapshot an hour, kept eight days, as the
// demo's snapshots are.

#include <sqlite3.h>

#include <stdexcept>
#include <string>

#include "simdb/demo/demo_build.h"

namespace orvex::simdb::demo {

namespace {

// The parameters the summary shows that the instances had not set, before
// the views that mirror the parameters are built from them.
constexpr const char* kSummaryParameters = R"sql(
-- The parameters the summary shows that the instances had not set: bind
-- peeking is off on instance 2 (set for it alone), at its default on the
-- others.
INSERT INTO "GV$SYSTEM_PARAMETER" (INST_ID, NUM, NAME, TYPE, VALUE, DISPLAY_VALUE, DEFAULT_VALUE, ISDEFAULT)
SELECT I.INST_ID, P.NUM, P.NAME, P.TYPE, P.VALUE, P.VALUE, P.DEFAULT_VALUE, P.ISDEFAULT
  FROM "GV$INSTANCE" I
  CROSS JOIN (SELECT 3012 AS NUM, 'optimizer_features_enable' AS NAME, 2 AS TYPE, '19.1.0' AS VALUE,
                     '19.1.0' AS DEFAULT_VALUE, 'TRUE' AS ISDEFAULT
              UNION ALL SELECT 3013, 'optimizer_dynamic_sampling', 3, '2', '2', 'TRUE') P
 WHERE NOT EXISTS (SELECT 1 FROM "GV$SYSTEM_PARAMETER" X WHERE X.INST_ID = I.INST_ID AND X.NAME = P.NAME);
INSERT INTO "GV$SYSTEM_PARAMETER" (INST_ID, NUM, NAME, TYPE, VALUE, DISPLAY_VALUE, DEFAULT_VALUE, ISDEFAULT)
SELECT INST_ID, 4001, '_optim_peek_user_binds', 1, CASE WHEN INST_ID = 2 THEN 'FALSE' ELSE 'TRUE' END,
       CASE WHEN INST_ID = 2 THEN 'FALSE' ELSE 'TRUE' END, 'TRUE', CASE WHEN INST_ID = 2 THEN 'FALSE' ELSE 'TRUE' END
  FROM "GV$INSTANCE";
UPDATE "GV$SYSTEM_PARAMETER"
   SET ISSES_MODIFIABLE = 'TRUE', ISSYS_MODIFIABLE = 'IMMEDIATE', ISPDB_MODIFIABLE = 'TRUE',
       ISINSTANCE_MODIFIABLE = 'TRUE', ISMODIFIED = 'FALSE', ISADJUSTED = 'FALSE', ISDEPRECATED = 'FALSE',
       ISBASIC = 'FALSE', DESCRIPTION = 'enable peeking of user binds', HASH = 3591296034, CON_ID = 0
 WHERE NAME = '_optim_peek_user_binds';

)sql";

}  // namespace

// GV$INSTANCE has to be filled before this runs: the parameter script takes its instances from
// that table, whereas the banner and NLS rows take theirs from cluster.instances. An empty table
// would leave the parameters out without an error.
void write_summary_catalog(Writer& out, const Cluster& cluster) {
  char* err = nullptr;
  // The script holds several statements, which sqlite3_exec runs in order, stopping at the first
  // that fails. The UPDATE relies on this order, since it completes the _optim_peek_user_binds
  // rows inserted just before it.
  if (sqlite3_exec(out.db(), kSummaryParameters, nullptr, nullptr, &err) != SQLITE_OK) {
    // The message belongs to SQLite's allocator, so it is copied before being freed, and freed
    // before the throw leaves the function. SQLite may leave it null, hence the fallback text.
    const std::string msg = err ? err : "unknown error";
    sqlite3_free(err);
    throw std::runtime_error("demo instance: summary parameters: " + msg);
  }
  const char* const banner = "Oracle Database 19c Enterprise Edition Release 19.0.0.0.0 - Production";
  const std::string banner_full = std::string(banner) + "\nVersion 19.21.0.0.0";
  // Name and value pairs, written unchanged for every instance. In NLS_NUMERIC_CHARACTERS the
  // order matters: the decimal character comes first, then the group separator.
  const char* const nls[][2] = {
      {"NLS_LANGUAGE", "AMERICAN"},
      {"NLS_TERRITORY", "AMERICA"},
      {"NLS_CURRENCY", "$"},
      {"NLS_ISO_CURRENCY", "AMERICA"},
      {"NLS_NUMERIC_CHARACTERS", ".,"},
      {"NLS_CALENDAR", "GREGORIAN"},
      {"NLS_DATE_FORMAT", "DD-MON-RR"},
      {"NLS_DATE_LANGUAGE", "AMERICAN"},
      {"NLS_CHARACTERSET", "AL32UTF8"},
      {"NLS_SORT", "BINARY"},
      {"NLS_TIME_FORMAT", "HH.MI.SSXFF AM"},
      {"NLS_TIMESTAMP_FORMAT", "DD-MON-RR HH.MI.SSXFF AM"},
      {"NLS_TIME_TZ_FORMAT", "HH.MI.SSXFF AM TZR"},
      {"NLS_TIMESTAMP_TZ_FORMAT", "DD-MON-RR HH.MI.SSXFF AM TZR"},
      {"NLS_DUAL_CURRENCY", "$"},
      {"NLS_NCHAR_CHARACTERSET", "AL16UTF16"},
      {"NLS_COMP", "BINARY"},
      {"NLS_LENGTH_SEMANTICS", "BYTE"},
      {"NLS_NCHAR_CONV_EXCP", "FALSE"},
  };
  // Both settings are stored as microseconds. Eight days come to 8 * 24 * 3.6e9 = 691,200,000,000,
  // far beyond a 32-bit integer but exact in a double.
  constexpr double kMicrosPerHour = 3600e6;
  // Written once, outside the loop over instances, because these settings belong to the database
  // as a whole and are keyed by its DBID.
  out.insert("DBA_HIST_WR_CONTROL", {{"DBID", cluster.dbid},
                                     {"SNAP_INTERVAL", kMicrosPerHour},
                                     {"RETENTION", 8 * 24 * kMicrosPerHour},
                                     {"TOPNSQL", "DEFAULT"},
                                     {"CON_ID", 0}});
  // Each instance gets one version row and nineteen NLS rows, so three instances would make 3 and
  // 57.
  for (const Instance& inst : cluster.instances) {
    out.insert("GV$VERSION", {{"INST_ID", inst.id},
                              {"BANNER", banner},
                              {"BANNER_FULL", banner_full},
                              {"BANNER_LEGACY", banner},
                              {"CON_ID", 0}});
    for (const auto& p : nls) {
      out.insert("GV$NLS_PARAMETERS", {{"INST_ID", inst.id}, {"PARAMETER", p[0]}, {"VALUE", p[1]}, {"CON_ID", 0}});
    }
  }
}

}  // namespace orvex::simdb::demo
