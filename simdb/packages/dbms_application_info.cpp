// DBMS_APPLICATION_INFO: the module, action and client information of the
// current session. The module is a setting (SIM$SETTING "module"), so the
// session's row and SYS_CONTEXT follow it.

#include "simdb/database.h"
#include "simdb/packages/packages.h"

namespace orvex::simdb {

namespace {

// Appended to both the UPDATE and the SELECT, so that writing and reading address the same row.
// GV$SESSION spans instances and a SID can repeat between them, hence the two conditions.
const char* const kCurrentRow =
    " WHERE INST_ID = TO_NUMBER(SYS_CONTEXT('USERENV', 'INSTANCE'))"
    " AND SID = TO_NUMBER(SYS_CONTEXT('USERENV', 'SID'))";

// The column name is joined into the statement because a bind can only stand for a value; the
// callers pass fixed names. The value itself travels as the bind :v.
void set_column(Database& db, const std::string& column, const Value& v) {
  db.execute("UPDATE GV$SESSION SET " + column + " = :v" + kCurrentRow, {Bind::text("v", v)});
}

Package make() {
  Package p;
  p.name = "DBMS_APPLICATION_INFO";
  Routine set_module;
  set_module.kind = Routine::Procedure;
  set_module.name = "SET_MODULE";
  set_module.params = {param("MODULE_NAME", ValueType::Text), param("ACTION_NAME", ValueType::Text)};
  set_module.procedure = [](Database& db, Args& a) {
    // The module is written as a setting and not as a column of the row, unlike the action on the
    // next line.
    db.set_setting("module", a[0].as_text());
    set_column(db, "ACTION", a[1]);
  };
  Routine set_action;
  set_action.kind = Routine::Procedure;
  set_action.name = "SET_ACTION";
  set_action.params = {param("ACTION_NAME", ValueType::Text)};
  set_action.procedure = [](Database& db, Args& a) { set_column(db, "ACTION", a[0]); };
  Routine set_client_info;
  set_client_info.kind = Routine::Procedure;
  set_client_info.name = "SET_CLIENT_INFO";
  set_client_info.params = {param("CLIENT_INFO", ValueType::Text)};
  set_client_info.procedure = [](Database& db, Args& a) { set_column(db, "CLIENT_INFO", a[0]); };
  Routine read_module;
  read_module.kind = Routine::Procedure;
  read_module.name = "READ_MODULE";
  read_module.params = {param("MODULE_NAME", ValueType::Text, ParamMode::Out),
                        param("ACTION_NAME", ValueType::Text, ParamMode::Out)};
  read_module.procedure = [](Database& db, Args& a) {
    // Results go back through the argument slots, in the order of params. With no row for the
    // session both come back null.
    Result r = db.query(std::string("SELECT MODULE, ACTION FROM GV$SESSION") + kCurrentRow);
    a[0] = r.rows.empty() ? Value() : r.rows[0][0];
    a[1] = r.rows.empty() ? Value() : r.rows[0][1];
  };
  p.routines = {set_module, set_action, set_client_info, read_module};
  return p;
}

const PackageRegistrar kRegistrar(make);

}  // namespace

}  // namespace orvex::simdb
