// DBMS_STATS: the statistics-gathering preferences as Oracle answers them.
// GET_PREFS and the older GET_PARAM give a preference's text: the value a
// DBA set (SET_GLOBAL_PREFS, SET_PARAM; a table's own with SET_TABLE_PREFS)
// or else Oracle's default text. An unknown name is ORA-20001, as Oracle's.
// What is set lives in SIM$OPTSTAT_PREFS, so it outlasts the connection of
// a database file.

#include <algorithm>
#include <cctype>
#include <optional>
#include <string>
#include <string_view>

#include "simdb/database.h"
#include "simdb/ora_error.h"
#include "simdb/packages/packages.h"

namespace orvex::simdb {

namespace {

struct Preference {
  const char* name;
  const char* default_text;  // as GET_PREFS gives it on 19c
  bool legacy;               // known to GET_PARAM / SET_PARAM as well
};

const Preference kPreferences[] = {
    {"APPROXIMATE_NDV_ALGORITHM", "REPEAT OR HYPERLOGLOG", false},
    {"AUTO_STAT_EXTENSIONS", "OFF", false},
    {"AUTOSTATS_TARGET", "AUTO", true},
    {"CASCADE", "DBMS_STATS.AUTO_CASCADE", true},
    {"CONCURRENT", "OFF", false},
    {"DEGREE", "NULL", true},
    {"ESTIMATE_PERCENT", "DBMS_STATS.AUTO_SAMPLE_SIZE", true},
    {"GLOBAL_TEMP_TABLE_STATS", "SESSION", false},
    {"GRANULARITY", "AUTO", true},
    {"INCREMENTAL", "FALSE", false},
    {"INCREMENTAL_LEVEL", "PARTITION", false},
    {"INCREMENTAL_STALENESS", "", false},
    {"METHOD_OPT", "FOR ALL COLUMNS SIZE AUTO", true},
    {"NO_INVALIDATE", "DBMS_STATS.AUTO_INVALIDATE", true},
    {"OPTIONS", "GATHER", false},
    {"PREFERENCE_OVERRIDES_PARAMETER", "FALSE", false},
    {"PUBLISH", "TRUE", false},
    {"STALE_PERCENT", "10", false},
    {"STAT_CATEGORY", "OBJECT_STATS, REALTIME_STATS", false},
    {"TABLE_CACHED_BLOCKS", "1", false},
    {"WAIT_TIME_TO_UPDATE_STATS", "15", false},
};

std::string upper(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return s;
}

// The preference of that name (any case, blanks around it ignored), or
// ORA-20001 as Oracle raises it.
const Preference& preference(const Value& pname, bool legacy) {
  std::string name = pname.is_null() ? std::string() : upper(pname.as_text());
  const auto first = name.find_first_not_of(' ');
  name = first == std::string::npos ? std::string() : name.substr(first, name.find_last_not_of(' ') - first + 1);
  for (const Preference& p : kPreferences) {
    if (name == p.name && (!legacy || p.legacy)) return p;
  }
  raise(20001, "Invalid input values for pname");
}

std::string owner_key(const Value& v) { return v.is_null() ? std::string() : upper(v.as_text()); }

// The value set for the owner and table (empty: the global one), if any.
std::optional<Value> stored(Database& db, const std::string& owner, const std::string& table, const char* pname) {
  const Result r = db.query(
      "SELECT PVALUE FROM SIM$OPTSTAT_PREFS WHERE NVL(OWNER, '-') = NVL(:o, '-')"
      " AND NVL(TABLE_NAME, '-') = NVL(:t, '-') AND PNAME = :p",
      {Bind::text("o", owner), Bind::text("t", table), Bind::text("p", pname)});
  if (r.rows.empty()) return std::nullopt;
  return r.rows[0][0];
}

Value get(Database& db, const Preference& p, const std::string& owner, const std::string& table) {
  if (!owner.empty() && !table.empty()) {
    if (std::optional<Value> v = stored(db, owner, table, p.name)) return *v;
  }
  if (std::optional<Value> v = stored(db, "", "", p.name)) return *v;
  if (*p.default_text == '\0') return Value();
  return Value(std::string(p.default_text));
}

// A null value puts the preference back to its default.
void set(Database& db, const Preference& p, const std::string& owner, const std::string& table,
         const Value& value) {
  db.execute(
      "DELETE FROM SIM$OPTSTAT_PREFS WHERE NVL(OWNER, '-') = NVL(:o, '-')"
      " AND NVL(TABLE_NAME, '-') = NVL(:t, '-') AND PNAME = :p",
      {Bind::text("o", owner), Bind::text("t", table), Bind::text("p", p.name)});
  if (value.is_null()) return;
  db.execute("INSERT INTO SIM$OPTSTAT_PREFS (OWNER, TABLE_NAME, PNAME, PVALUE) VALUES (:o, :t, :p, :v)",
             {Bind::text("o", owner), Bind::text("t", table), Bind::text("p", p.name), Bind::text("v", value)});
}

Package make() {
  Package pkg;
  pkg.name = "DBMS_STATS";
  Routine get_prefs;
  get_prefs.name = "GET_PREFS";
  get_prefs.params = {param("PNAME", ValueType::Text), param("OWNNAME", ValueType::Text, Value()),
                      param("TABNAME", ValueType::Text, Value())};
  get_prefs.function = [](Database& db, Args& a) {
    return get(db, preference(a[0], false), owner_key(a[1]), owner_key(a[2]));
  };
  Routine get_param;
  get_param.name = "GET_PARAM";
  get_param.params = {param("PNAME", ValueType::Text)};
  get_param.function = [](Database& db, Args& a) { return get(db, preference(a[0], true), "", ""); };
  Routine set_global_prefs;
  set_global_prefs.kind = Routine::Procedure;
  set_global_prefs.name = "SET_GLOBAL_PREFS";
  set_global_prefs.params = {param("PNAME", ValueType::Text), param("PVALUE", ValueType::Text)};
  set_global_prefs.procedure = [](Database& db, Args& a) { set(db, preference(a[0], false), "", "", a[1]); };
  Routine set_param;
  set_param.kind = Routine::Procedure;
  set_param.name = "SET_PARAM";
  set_param.params = {param("PNAME", ValueType::Text), param("PVAL", ValueType::Text)};
  set_param.procedure = [](Database& db, Args& a) { set(db, preference(a[0], true), "", "", a[1]); };
  Routine set_table_prefs;
  set_table_prefs.kind = Routine::Procedure;
  set_table_prefs.name = "SET_TABLE_PREFS";
  set_table_prefs.params = {param("OWNNAME", ValueType::Text), param("TABNAME", ValueType::Text),
                            param("PNAME", ValueType::Text), param("PVALUE", ValueType::Text)};
  set_table_prefs.procedure = [](Database& db, Args& a) {
    if (owner_key(a[0]).empty() || owner_key(a[1]).empty()) raise(20001, "Invalid input values for ownname or tabname");
    set(db, preference(a[2], false), owner_key(a[0]), owner_key(a[1]), a[3]);
  };
  pkg.routines = {get_prefs, get_param, set_global_prefs, set_param, set_table_prefs};
  return pkg;
}

const PackageRegistrar kRegistrar(make);

}  // namespace

}  // namespace orvex::simdb
