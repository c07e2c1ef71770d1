#include "host/app/functions.h"

#include <cctype>
#include <cmath>

#include "host/app/query.h"
#include "host/datawindow/expression.h"
#include "host/app/globals.h"
#include "host/app/parameter.h"
#include "host/app/uo_datawindow.h"
#include "host/app/w_zr_frame.h"
#include "host/runtime/functions.h"
#include "host/runtime/runtime.h"

namespace orvex::app {

bool query_rows(std::string_view sql, const std::vector<db::Arg>& args, QueryRows& out) {
  out = QueryRows{};
  if (sqlnow.retrieve(sql, args, out)) return true;
  out.rows.clear();
  return false;
}

bool f_com_isnull(const Value& text) { return text.is_null() || text.to_string().empty(); }

namespace {

// A date-time as the database answered it; a backend that gives a number of
// days or a text is read the same way.
Value as_datetime(const Value& v) {
  if (v.is_null()) return v;
  if (v.is_stamp()) return Value(v.as_datetime());
  if (v.is_number()) return Value(DateTime::from_days(v.as_number()));
  DateTime dt;
  if (rt::parse_datetime(v.to_string(), dt)) return Value(dt);
  return Value();
}

}  // namespace

Value f_com_sysdate(double days) {
  Value now;
  sqlnow.select_into("SELECT SYSDATE + :days FROM DUAL", {bind_arg("days", db::ArgType::Number, Value(days))},
                     {&now});
  return as_datetime(now);
}

void f_com_parm_init() {
  gst_parm.str.clear();
  gst_parm.num.clear();
}

void f_com_sql(const Value& sql_id, const Value& data_cls, const Value& fr_tm, const Value& to_tm) {
  f_com_parm_init();
  gst_parm.str.set(1, sql_id.to_string());
  gst_parm.str.set(2, data_cls.to_string());
  gst_parm.str.set(3, fr_tm.to_string());
  gst_parm.str.set(4, to_tm.to_string());
  frame().ue_new("w_sql_analysis");
}

void f_com_table(const Value& owner, const Value& table_name) {
  f_com_parm_init();
  gst_parm.str.set(1, owner.to_string());
  gst_parm.str.set(2, table_name.to_string());
  frame().ue_new("w_com_table_info");
}

void open_sql_text(const Value& sql_id, const std::string& source) {
  f_com_parm_init();
  gst_parm.str.set(1, sql_id.to_string());
  rt::runtime().open_with_parm("w_com_showtext", Value(source));
}

void open_sql_text(const Value& sql_id, const std::string& source, const Value& table_name) {
  f_com_parm_init();
  gst_parm.str.set(1, sql_id.to_string());
  gst_parm.str.set(2, table_name.to_string());
  rt::runtime().open_with_parm("w_com_showtext", Value(source));
}

void f_com_showtext(const Value& text) {
  f_com_parm_init();
  gst_parm.str.set(1, text.to_string());
  rt::runtime().open_with_parm("w_com_showtext", Value("TEXT"));
}

void open_table_access(const Value& owner, const Value& table_name) {
  f_com_parm_init();
  gst_parm.str.set(1, owner.to_string());
  gst_parm.str.set(2, table_name.to_string());
  frame().ue_new("w_sql_accesspattern");
}

void open_object_text(const std::string& source, const Value& owner, const Value& name, const Value& type) {
  f_com_parm_init();
  gst_parm.str.set(1, owner.to_string());
  gst_parm.str.set(2, name.to_string());
  gst_parm.str.set(3, type.to_string());
  rt::runtime().open_with_parm("w_com_showtext", Value(source));
}

void open_ana_ash(const Value& data_cls, const Value& fr_time, const Value& to_time, const Value& inst_id,
                  const Value& sid) {
  f_com_parm_init();
  const auto text = [](long slot, const Value& v) {
    if (v.is_null()) gst_parm.str.set_null(slot);
    else gst_parm.str.set(slot, v.to_string());
  };
  const auto number = [](long slot, const Value& v) {
    if (v.is_null()) gst_parm.num.set_null(slot);
    else gst_parm.num.set(slot, integer_of<std::int64_t>(v));
  };
  text(1, data_cls);
  text(2, rt::String(fr_time, "yyyymmddhhmmss"));
  text(3, rt::String(to_time, "yyyymmddhhmmss"));
  number(1, inst_id);
  number(2, sid);
  frame().ue_new("w_ana_ash");
}

void open_mon_sql(std::int64_t inst_id, std::int64_t sid) {
  f_com_parm_init();
  gst_parm.num.set(1, inst_id);
  gst_parm.num.set(2, sid);
  frame().ue_new("w_mon_sql");
}

void open_sql_advisor(const Value& sql_id, const Value& data_cls, const Value& snap_id) {
  f_com_parm_init();
  gst_parm.str.set(1, sql_id.to_string());
  gst_parm.str.set(2, data_cls.to_string());
  if (data_cls == Value("HIST")) gst_parm.num.set(1, integer_of<std::int64_t>(snap_id));
  frame().ue_new("w_sql_advisor");
}

void open_table_of_object(const Value& owner, const Value& name, const Value& type) {
  const Value ls_type = rt::Left(type, 5);
  Value ls_table_owner, ls_table_name;
  if (ls_type == Value("TABLE")) {
    ls_table_owner = owner;
    ls_table_name = name;
  } else if (ls_type == Value("INDEX")) {
    // The outcome is not examined: without a row the names stay empty.
    sqlnow.select_into(
        "SELECT TABLE_OWNER, TABLE_NAME FROM DBA_INDEXES WHERE OWNER = :as_owner AND INDEX_NAME = :as_index_name",
        {bind_arg("as_owner", db::ArgType::Text, owner), bind_arg("as_index_name", db::ArgType::Text, name)},
        {&ls_table_owner, &ls_table_name});
  }
  if (f_com_isnull(ls_table_name)) return;
  f_com_table(ls_table_owner, ls_table_name);
}

namespace {

long node_number(const rt::Control& box) {
  const std::string& name = box.name();
  std::size_t i = name.size();
  while (i > 0 && std::isdigit(static_cast<unsigned char>(name[i - 1]))) --i;
  if (i < name.size() && name.size() - i < 4) return std::stol(name.substr(i));
  double n = 0;
  return rt::parse_number(box.text(), n) ? static_cast<long>(n) : 0;
}

}  // namespace

void f_com_setnode(rt::CheckBox& node1, rt::CheckBox& node2, rt::CheckBox& node3) {
  QueryRows q;
  query_rows("SELECT INST_ID FROM GV$INSTANCE ORDER BY INST_ID", {}, q);
  for (rt::CheckBox* box : {&node1, &node2, &node3}) {
    const long n = node_number(*box);
    bool present = false;
    for (const auto& row : q.rows)
      if (!row.empty() && row[0].is_number() && static_cast<long>(row[0].as_number()) == n) present = true;
    box->set_enabled(present);
    box->set_checked(present);
  }
}

long f_com_getnode(const rt::CheckBox& node) { return node.checked() ? node_number(node) : 0; }

Value sql_full_text(const Value& sql_id) {
  if (f_com_isnull(sql_id)) return Value();
  Value text;
  sqlnow.select_into("SELECT SQL_FULLTEXT FROM GV$SQL WHERE SQL_ID = :sql_id AND ROWNUM = 1",
                     {bind_arg("sql_id", db::ArgType::Text, sql_id)}, {&text});
  if (f_com_isnull(text))
    sqlnow.select_into("SELECT SQL_TEXT FROM DBA_HIST_SQLTEXT WHERE SQL_ID = :sql_id AND ROWNUM = 1",
                       {bind_arg("sql_id", db::ArgType::Text, sql_id)}, {&text});
  return f_com_isnull(text) ? Value() : Value(text.to_string());
}

void f_com_sqltext(const Value& sql_id, rt::Control& edit) { edit.set_text(sql_full_text(sql_id).to_string()); }

namespace {

// A value written into a condition text: a text as a literal with its quotes
// doubled, a number in plain decimal digits (NULL when it is none).
std::string sql_literal(const Value& v) {
  std::string out = "'";
  for (char c : v.to_string()) out += c == '\'' ? std::string("''") : std::string(1, c);
  return out + "'";
}

std::string sql_number(const Value& v) {
  double n = 0;
  if (v.is_number()) n = v.as_number();
  else if (!v.is_text() || !rt::parse_number(v.as_text(), n)) return "NULL";
  return std::isfinite(n) ? number_to_text(n) : "NULL";
}

}  // namespace

void f_com_sqlplan(const Value& data_cls, const Value& sql_id, const Value& child, const Value& format,
                   const Value& inst_id, rt::Control& edit, uo_datawindow& grid) {
  const bool now = data_cls.to_string() == "NOW";
  const Value fmt = f_com_isnull(format) ? Value("TYPICAL") : format;
  QueryRows q;
  if (now) {
    // The cursor on any instance of the cluster: DISPLAY_CURSOR sees only the
    // connected instance's cursors, the plan view holds every instance's.
    const std::string filter = "INST_ID = " + sql_number(inst_id) + " AND SQL_ID = " + sql_literal(sql_id) +
                               " AND CHILD_NUMBER = " + sql_number(child);
    query_rows("SELECT PLAN_TABLE_OUTPUT"
               " FROM TABLE(DBMS_XPLAN.DISPLAY('GV$SQL_PLAN_STATISTICS_ALL', NULL, :format, :filter))",
               {bind_arg("format", db::ArgType::Text, fmt), bind_arg("filter", db::ArgType::Text, Value(filter))},
               q);
  } else
    query_rows("SELECT PLAN_TABLE_OUTPUT FROM TABLE(DBMS_XPLAN.DISPLAY_AWR(:sql_id, :phv, NULL, :format))",
               {bind_arg("sql_id", db::ArgType::Text, sql_id), bind_arg("phv", db::ArgType::Number, child),
                bind_arg("format", db::ArgType::Text, fmt)},
               q);
  std::string text;
  for (const auto& row : q.rows) {
    if (!text.empty()) text += "\r\n";
    if (!row.empty()) text += row[0].to_string();
  }
  edit.set_text(text);

  // The plan's rows: the cursor's plan lines on its instance.
  if (grid.dataobject() != "d_com_plan_now") grid.set_dataobject("d_com_plan_now");
  grid.settransobject(sqlnow);
  if (!now) {
    grid.reset();
    return;
  }
  grid.retrieve(sql_id, child, inst_id);
}

// --- the non-business SQL filter ---------------------------------------------
//
// Non-business SQL is SQL that the application's users did not issue:
//   1. SQL parsed by one of Oracle's own schemas, the users that Oracle
//      creates and maintains (SYS, SYSTEM and the rest of the list below:
//      the dictionary, the workload repository, the scheduler, Enterprise
//      Manager's agent, Spatial, Text, OLAP, XML DB, APEX, GoldenGate,
//      Data Vault, Label Security, the audit and replication schemas);
//   2. SQL issued by a monitoring tool, known by its module: this system's
//      own modules ("Orvex - %" and "Orvex.exe") and the common monitoring
//      and administration tools (Enterprise Manager and its agent, SQL
//      Developer, Toad, Orange, DBArtisan, PL/SQL Developer, the MMON and
//      Data Pump jobs, the statistics and advisor jobs);
//   3. when the grid holds the SQL text: statements the optimizer and the
//      tools issue for themselves, marked by their leading comment
//      (dynamic sampling, the SQL analyzer, statistics gathering, the
//      Enterprise Manager agent).
// The filter keeps a row when none of these holds. Rows with no schema or
// no module are kept (nothing marks them as non-business). Every name is
// written into the term as an escaped literal of the grid's expression
// language (dw::quote_text); the column names are checked against the
// grid's columns.

namespace {

const std::vector<std::string>& oracle_schemas() {
  static const std::vector<std::string> s{
      "SYS", "SYSTEM", "SYSMAN", "SYSBACKUP", "SYSDG", "SYSKM", "SYSRAC", "SYS$UMF", "DBSNMP", "DBSFWUSER",
      "OUTLN", "XDB", "ANONYMOUS", "CTXSYS", "MDSYS", "MDDATA", "ORDSYS", "ORDDATA", "ORDPLUGINS", "SI_INFORMTN_SCHEMA",
      "OLAPSYS", "WMSYS", "EXFSYS", "LBACSYS", "DVSYS", "DVF", "AUDSYS", "GSMADMIN_INTERNAL", "GSMCATUSER", "GSMUSER",
      "GSMROOTUSER", "GGSYS", "APPQOSSYS", "DIP", "ORACLE_OCM", "REMOTE_SCHEDULER_AGENT", "OJVMSYS", "XS$NULL",
      "MGMT_VIEW", "FLOWS_FILES", "APEX_PUBLIC_USER", "SPATIAL_CSW_ADMIN_USR", "SPATIAL_WFS_ADMIN_USR",
      "TSMSYS", "OWBSYS", "OWBSYS_AUDIT", "PDBADMIN", "SYSMAN_MDS", "DGPDB_INT", "VECSYS"};
  return s;
}

// Modules: a name ending in "%" stands for every module that begins with
// the text before it; any other is an exact name.
const std::vector<std::string>& tool_modules() {
  static const std::vector<std::string> m{
      "Orvex - %", "Orvex.exe", "emagent%", "OEM.%", "Oracle Enterprise Manager%", "SQL Developer", "TOAD%",
      "Toad%", "Orange%", "DBArtisan%", "PL/SQL Developer", "MMON_SLAVE", "Data Pump%", "DBMS_SCHEDULER",
      "SQL Analyze%", "DBMS_STATS%"};
  return m;
}

const std::vector<std::string>& tool_text_marks() {
  static const std::vector<std::string> t{"/* OPT_DYN_SAMP */%", "/* SQL Analyze(%", "/* DS_SVC */%",
                                          "/* OracleOEM */%", "/* MV_REFRESH%", "/*+ NO_PARALLEL(t) NO_PARALLEL_INDEX(t) dbms_stats%"};
  return t;
}

bool is_column_name(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '#' && c != '$') return false;
  return true;
}

// "(IsNull(col) or (col <> 'A' and Left(col, 8) <> 'Orvex - '))": the row
// stays unless the column equals a name, or begins with a prefix ("x%").
std::string keep_unless(const std::string& col, const std::vector<std::string>& names) {
  std::string t = "(IsNull(" + col + ") or (";
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i) t += " and ";
    const std::string& n = names[i];
    if (!n.empty() && n.back() == '%') {
      const std::string prefix = n.substr(0, n.size() - 1);
      t += "Left(" + col + ", " + std::to_string(rt::char_count(prefix)) + ") <> " + dw::quote_text(prefix);
    } else {
      t += col + " <> " + dw::quote_text(n);
    }
  }
  return t + "))";
}

}  // namespace

std::string nonbiz_sql_term(const std::string& text_column, const std::string& schema_column,
                            const std::string& module_column, bool text_filled) {
  std::vector<std::string> parts;
  if (!schema_column.empty()) parts.push_back(keep_unless(schema_column, oracle_schemas()));
  if (!module_column.empty()) parts.push_back(keep_unless(module_column, tool_modules()));
  if (text_filled && !text_column.empty()) parts.push_back(keep_unless(text_column, tool_text_marks()));
  std::string term;
  for (const std::string& p : parts) term += (term.empty() ? "" : " and ") + p;
  return term;
}

int f_com_except_nonbiz_sql(uo_datawindow& grid, bool on, const std::string& text_column,
                            const std::string& schema_column, const std::string& module_column, bool text_filled) {
  if (!on) {
    grid.set_nonbiz_term("");
    grid.filter();
    return 1;
  }
  for (const std::string* c : {&text_column, &schema_column, &module_column})
    if (!c->empty() && (!is_column_name(*c) || grid.column_number(*c) == 0)) return -1;
  if (grid.set_nonbiz_term(nonbiz_sql_term(text_column, schema_column, module_column, text_filled)) != 1) return -1;
  grid.filter();
  return 1;
}

// --- the business schemas -----------------------------------------------------
//
// The schemas of the applications: the users Oracle does not maintain
// (DBA_USERS' ORACLE_MAINTAINED other than 'Y', null included) that are not
// among Oracle's own schemas of the non-business SQL filter either (some of
// Oracle's own, installed with an option, are not marked as maintained).

void f_com_get_include_owner() {
  std::vector<Value> oracle;
  for (const std::string& s : oracle_schemas()) oracle.emplace_back(s);
  QueryRows q;
  query_rows("SELECT USERNAME FROM DBA_USERS WHERE NVL(ORACLE_MAINTAINED, 'N') <> 'Y'"
             " AND USERNAME NOT IN (:asa_oracle_schemas) ORDER BY USERNAME",
             {db::Arg{.name = "asa_oracle_schemas", .type = db::ArgType::TextList, .value = {}, .list = oracle}}, q);
  gst_parm.str.clear();
  long i = 0;
  for (const auto& row : q.rows)
    if (!row.empty() && !f_com_isnull(row[0])) gst_parm.str.set(++i, row[0].to_string());
}

}  // namespace orvex::app
