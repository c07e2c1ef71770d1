#pragma once
// Test data of the snapshot repository: its dictionary rows as the session
// user (SYSTEM in sim:empty) sees them, the settings row, the collection
// job, and a count of the settings calls that reach the database.

#include <string>
#include <vector>

#include "host/app/tests/sheet_test.h"
#include "simdb/packages/packages.h"

namespace orvex::halvard::testing {

class MawrTest : public app::testing::SheetTest {
 protected:
  // Every call of PKG_MAWR.MAWR_SETTING since the test began, its four
  // arguments as texts ("" for null).
  static std::vector<std::vector<std::string>>& calls() {
    static std::vector<std::vector<std::string>> c;
    return c;
  }

  void SetUp() override {
    SheetTest::SetUp();
    calls().clear();
    count_calls();
  }

  // Wraps the package's model once per process so that each call is noted
  // before the model judges it.
  static void count_calls() {
    static const bool wrapped = [] {
      const simdb::Routine* model = simdb::find_routine("PKG_MAWR.MAWR_SETTING");
      if (model == nullptr) return false;
      simdb::Routine counted = *model;
      const auto inner = model->procedure;
      counted.procedure = [inner](simdb::Database& db, simdb::Args& a) {
        std::vector<std::string> args;
        for (const Value& v : a) args.push_back(v.is_null() ? "" : v.to_string());
        calls().push_back(args);
        inner(db, a);
      };
      simdb::Package p;
      p.name = "PKG_MAWR";
      p.routines = {counted};
      simdb::register_package(p);
      return true;
    }();
    ASSERT_TRUE(wrapped);
  }

  // An object of an owner in the dictionary.
  static void object(const std::string& owner, const std::string& name, const std::string& type) {
    insert("DBA_OBJECTS", {{"OWNER", owner}, {"OBJECT_NAME", name}, {"OBJECT_TYPE", type}, {"STATUS", "VALID"}});
  }
  static void synonym(const std::string& owner, const std::string& name, const Value& table_owner,
                      const Value& db_link = Value()) {
    object(owner, name, "SYNONYM");
    insert("DBA_SYNONYMS", {{"OWNER", owner},
                            {"SYNONYM_NAME", name},
                            {"TABLE_OWNER", table_owner},
                            {"TABLE_NAME", name},
                            {"DB_LINK", db_link}});
  }
  static void job(const std::string& owner, const std::string& enabled, const std::string& state) {
    insert("DBA_SCHEDULER_JOBS", {{"OWNER", owner},
                                  {"JOB_NAME", "JOB_MAWR_CREATE_SNAPSHOT"},
                                  {"ENABLED", enabled},
                                  {"STATE", state},
                                  {"REPEAT_INTERVAL", "FREQ=HOURLY;INTERVAL=1;BYMINUTE=0;BYSECOND=0"}});
  }
  static void settings(double interval, double store, double level, double topn) {
    insert("MAWR_CONTROL",
           {{"SNAP_INTERVAL", interval}, {"SNAP_STORE", store}, {"SNAP_LEVEL", level}, {"SNAP_TOPN", topn}});
  }
  // The user's own repository: its settings table, its package, its job.
  static void own_repository(const std::string& state = "SCHEDULED") {
    object("SYSTEM", "MAWR_CONTROL", "TABLE");
    object("SYSTEM", "PKG_MAWR", "PACKAGE");
    job("SYSTEM", "TRUE", state);
    settings(1, 7, 3, 30);
  }
  static std::string stored_settings() {
    Value a, b, c, d;
    app::sqlnow.select_into("SELECT SNAP_INTERVAL, SNAP_STORE, SNAP_LEVEL, SNAP_TOPN FROM MAWR_CONTROL", {},
                            {&a, &b, &c, &d});
    return a.to_string() + "," + b.to_string() + "," + c.to_string() + "," + d.to_string();
  }
};

}  // namespace orvex::halvard::testing
