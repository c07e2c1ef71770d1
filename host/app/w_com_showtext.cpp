#include "host/app/w_com_showtext.h"

#include "host/app/query.h"
#include "host/app/functions.h"
#include "host/app/globals.h"
#include "host/app/library.h"
#include "host/app/parameter.h"
#include "host/runtime/runtime.h"

namespace orvex::app {

namespace {

// A dictionary name as a quoted identifier of the DDL shown ("A""B").
std::string quoted(const std::string& name) {
  std::string out = "\"";
  for (char c : name) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

bool is_program_type(const std::string& type) {
  return type == "PACKAGE" || type == "PACKAGE BODY" || type == "PROCEDURE" || type == "FUNCTION" ||
         type == "TRIGGER" || type == "TYPE" || type == "TYPE BODY" || type == "LIBRARY" || type == "JAVA SOURCE";
}

// The lines of a stored program in order, each ending with a line feed.
Value source_text(const std::string& owner, const std::string& name, const std::string& type) {
  QueryRows q;
  query_rows("SELECT TEXT FROM DBA_SOURCE WHERE OWNER = :owner AND NAME = :name AND TYPE = :type ORDER BY LINE",
             {bind_arg("owner", db::ArgType::Text, owner), bind_arg("name", db::ArgType::Text, name),
              bind_arg("type", db::ArgType::Text, type)},
             q);
  if (q.rows.empty()) return Value();
  std::string text;
  for (const auto& row : q.rows) {
    std::string line = row.empty() ? std::string() : row[0].to_string();
    if (line.empty() || line.back() != '\n') line += '\n';
    text += line;
  }
  return Value(text);
}

// A table's CREATE TABLE from its columns in the dictionary.
Value table_ddl(const std::string& owner, const std::string& name) {
  QueryRows q;
  query_rows("SELECT COLUMN_NAME, DATA_TYPE, DATA_LENGTH, DATA_PRECISION, DATA_SCALE, NULLABLE, CHAR_LENGTH "
             "FROM DBA_TAB_COLUMNS WHERE OWNER = :owner AND TABLE_NAME = :name ORDER BY COLUMN_ID",
             {bind_arg("owner", db::ArgType::Text, owner), bind_arg("name", db::ArgType::Text, name)}, q);
  if (q.rows.empty()) return Value();
  std::string ddl = "CREATE TABLE " + quoted(owner) + "." + quoted(name) + "\n(\n";
  for (std::size_t i = 0; i < q.rows.size(); ++i) {
    const auto& r = q.rows[i];
    const std::string type = r[1].to_string();
    std::string t = type;
    if (!r[3].is_null())
      t += "(" + r[3].to_string() + (r[4].is_null() || r[4].as_number() == 0 ? "" : "," + r[4].to_string()) + ")";
    else if (type == "VARCHAR2" || type == "CHAR" || type == "NVARCHAR2" || type == "NCHAR" || type == "RAW")
      t += "(" + (r[6].is_null() ? r[2] : r[6]).to_string() + ")";
    ddl += "  " + quoted(r[0].to_string()) + " " + t + (r[5].to_string() == "N" ? " NOT NULL" : "");
    ddl += i + 1 < q.rows.size() ? ",\n" : "\n";
  }
  return Value(ddl + ")");
}

}  // namespace

Value showtext_text(const std::string& source, const std::string& arg1, const std::string& arg2,
                    const std::string& arg3) {
  if (source == "GV$SQL") {
    Value text;
    sqlnow.select_into("SELECT SQL_FULLTEXT FROM GV$SQL WHERE SQL_ID = :sql_id AND ROWNUM = 1",
                       {bind_arg("sql_id", db::ArgType::Text, arg1)}, {&text});
    return f_com_isnull(text) ? Value() : text;
  }
  if (source == "DBA_HIST_SQLTEXT") {
    Value text;
    sqlnow.select_into("SELECT SQL_TEXT FROM DBA_HIST_SQLTEXT WHERE SQL_ID = :sql_id AND ROWNUM = 1",
                       {bind_arg("sql_id", db::ArgType::Text, arg1)}, {&text});
    return f_com_isnull(text) ? Value() : text;
  }
  if (source == "DBA_SOURCE") return source_text(arg1, arg2, arg3);
  if (source == "GET_DDL") {
    Value ddl;
    // DBMS_METADATA names the type with an underscore ("PACKAGE_BODY").
    std::string md_type = arg3;
    for (char& c : md_type)
      if (c == ' ') c = '_';
    if (sqlnow.select_into("SELECT DBMS_METADATA.GET_DDL(:object_type, :name, :owner) FROM DUAL",
                           {bind_arg("object_type", db::ArgType::Text, md_type),
                            bind_arg("name", db::ArgType::Text, arg2), bind_arg("owner", db::ArgType::Text, arg1)},
                           {&ddl}) &&
        !f_com_isnull(ddl))
      return ddl;
    if (is_program_type(arg3)) {
      const Value src = source_text(arg1, arg2, arg3);
      return src.is_null() ? src : Value("CREATE OR REPLACE " + src.to_string());
    }
    if (arg3 == "TABLE") return table_ddl(arg1, arg2);
    return Value();
  }
  return Value();
}

void w_com_showtext::create() {
  set_window_type(rt::WindowType::Popup);
  set_title("SQL Text");
  set_design_size(3000, 2000);
  add(st_title, {.x = 20, .y = 20, .width = 2900, .height = 64});
  add(mle_text, {.x = 20, .y = 100, .width = 2960, .height = 1720});
  add(cb_copy, {.text = "Copy", .x = 2300, .y = 1850, .width = 320, .height = 92});
  add(cb_close, {.text = "Close", .x = 2660, .y = 1850, .width = 320, .height = 92});
  cb_close.set_cancel(true);
  bind(cb_copy, "clicked", &w_com_showtext::cb_copy_clicked);
  bind(cb_close, "clicked", &w_com_showtext::cb_close_clicked);
}

void w_com_showtext::open() {
  is_source = rt::runtime().message().string_parm;
  is_arg1 = gst_parm.str.value(1).to_string();
  is_arg2 = gst_parm.str.value(2).to_string();
  is_arg3 = gst_parm.str.value(3).to_string();
  f_com_parm_init();
  if (is_source == "GV$SQL" || is_source == "DBA_HIST_SQLTEXT")
    set_title("SQL Text - " + is_arg1);
  else if (is_source == "DBA_SOURCE" || is_source == "GET_DDL")
    set_title((is_source == "GET_DDL" ? "DDL - " : "Source - ") + is_arg1 + "." + is_arg2 + " (" + is_arg3 + ")");
  else if (is_source == "TEXT")
    set_title("Text");
  // A text handed over whole is shown as it is.
  const Value text = is_source == "TEXT" ? Value(is_arg1) : showtext_text(is_source, is_arg1, is_arg2, is_arg3);
  st_title.set_text(title());
  mle_text.set_text(text.to_string());
}

void w_com_showtext::cb_copy_clicked() { rt::runtime().set_clipboard(mle_text.text()); }

void w_com_showtext::cb_close_clicked() { close(); }

ORVEX_WINDOW_HANDED_OVER(w_com_showtext, "a SQL ID or a program, and where its text is",
                         "a grid's SQLTEXT menu entry (in w_mon_session the row button b_text)")

}  // namespace orvex::app
