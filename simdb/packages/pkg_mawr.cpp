// PKG_MAWR, the snapshot repository's package, at the depth the settings
// sheet observes: MAWR_SETTING(interval, retention, level, top N) checks
// each value as the installed package does (a whole number in its range,
// never null), stores the four in MAWR_CONTROL and sets the collection
// job's interval. The package exists only where the session user has it:
// its own PKG_MAWR or a private synonym of that name (USER_OBJECTS);
// elsewhere the call fails as Oracle's does for an undeclared name.

#include <cmath>
#include <string>

#include "simdb/database.h"
#include "simdb/ora_error.h"
#include "simdb/packages/packages.h"

namespace orvex::simdb {

namespace {

struct Limit {
  const char* name;
  double low, high;
};
constexpr Limit kLimits[] = {
    {"SNAP_INTERVAL", 1, 999}, {"SNAP_STORE", 1, 999}, {"SNAP_LEVEL", 1, 3}, {"SNAP_TOPN", 10, 999}};

// A number as TO_CHAR writes it: shortest form, no zero before the point.
std::string shortest(double v) {
  std::string s = number_to_text(v);
  if (s.rfind("0.", 0) == 0) s.erase(0, 1);
  if (s.rfind("-0.", 0) == 0) s.erase(1, 1);
  return s;
}

// The owner of the package the user's name resolves to: its own, or the
// one its private synonym names; empty when the user has neither.
std::string package_owner(Database& db) {
  const Result own = db.query(
      "SELECT O.OBJECT_TYPE, S.TABLE_OWNER FROM USER_OBJECTS O"
      " LEFT JOIN USER_SYNONYMS S ON S.SYNONYM_NAME = O.OBJECT_NAME"
      " WHERE O.OBJECT_NAME = 'PKG_MAWR' AND O.OBJECT_TYPE IN ('PACKAGE', 'SYNONYM')");
  std::string owner;
  for (const auto& row : own.rows) {
    if (row[0].as_text() == "PACKAGE") return db.setting("user");
    if (!row[1].is_null() && !row[1].as_text().empty()) owner = row[1].as_text();
  }
  return owner;
}

Package make() {
  Package p;
  p.name = "PKG_MAWR";
  Routine setting;
  setting.kind = Routine::Procedure;
  setting.name = "MAWR_SETTING";
  setting.params = {param("P_SNAP_INTERVAL", ValueType::Number), param("P_SNAP_STORE", ValueType::Number),
                    param("P_SNAP_LEVEL", ValueType::Number), param("P_SNAP_TOPN", ValueType::Number)};
  setting.procedure = [](Database& db, Args& a) {
    const std::string owner = package_owner(db);
    if (owner.empty())
      raise(6550, "line 1, column 7:\nPLS-00201: identifier 'PKG_MAWR.MAWR_SETTING' must be declared");
    for (std::size_t i = 0; i < 4; ++i) {
      const Limit& l = kLimits[i];
      const std::string range = " must be a whole number from " + shortest(l.low) + " to " + shortest(l.high);
      if (a[i].is_null()) raise(20001, std::string(l.name) + range + " (null given)");
      const double v = a[i].as_number();
      if (v != std::floor(v) || v < l.low || v > l.high)
        raise(20001, std::string(l.name) + range + " (" + shortest(v) + " given)");
    }
    const std::vector<Bind> values = {Bind::number("i", a[0]), Bind::number("s", a[1]), Bind::number("l", a[2]),
                                      Bind::number("t", a[3])};
    if (db.query("SELECT COUNT(*) FROM MAWR_CONTROL").rows[0][0].as_number() == 0)
      db.execute("INSERT INTO MAWR_CONTROL (SNAP_INTERVAL, SNAP_STORE, SNAP_LEVEL, SNAP_TOPN) VALUES (:i, :s, :l, :t)",
                 values);
    else
      db.execute("UPDATE MAWR_CONTROL SET SNAP_INTERVAL = :i, SNAP_STORE = :s, SNAP_LEVEL = :l, SNAP_TOPN = :t",
                 values);
    db.execute(
        "UPDATE DBA_SCHEDULER_JOBS SET REPEAT_INTERVAL = :r WHERE OWNER = :o AND JOB_NAME = 'JOB_MAWR_CREATE_SNAPSHOT'",
        {Bind::text("r", Value("FREQ=HOURLY;INTERVAL=" + shortest(a[0].as_number()) + ";BYMINUTE=0;BYSECOND=0")), Bind::text("o", Value(owner))});
  };
  p.routines = {setting};
  return p;
}

const PackageRegistrar kRegistrar(make);

}  // namespace

}  // namespace orvex::simdb
