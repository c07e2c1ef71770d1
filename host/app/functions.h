#pragma once
// The host's shared functions (f_com_*), as the sheets call them.

#include <cstdint>
#include <string>

#include "host/runtime/controls.h"
#include "host/runtime/value.h"

namespace orvex::app {

class uo_datawindow;

// True for a null or empty text.
bool f_com_isnull(const Value& text);
// The database's now plus `days` (decimal days), through sqlnow:
// SELECT SYSDATE + :days FROM DUAL. Null when the database gives no answer.
Value f_com_sysdate(double days);
// Empties gst_parm's str and num.
void f_com_parm_init();
// Opens w_sql_analysis with the SQL ID, the data class and the period
// ("yyyymmddhhmm") in gst_parm.str 1 to 4 (cleared first).
void f_com_sql(const Value& sql_id, const Value& data_cls, const Value& fr_tm, const Value& to_tm);
// Opens the table information view (w_com_table_info) of owner.table, with
// the owner and the name in gst_parm.str 1 and 2 (cleared first).
void f_com_table(const Value& owner, const Value& table_name);

// --- the other hand-overs through gst_parm --------------------------------
// Each clears the record, fills it as the opened window reads it and opens
// the window (a sheet through the frame's ue_new, the text viewer with its
// parameter), so no caller writes a slot by its number.
//
// The text viewer on a SQL's text: the SQL ID in str 1, the source
// ("GV$SQL" or "DBA_HIST_SQLTEXT") as the window's parameter.
void open_sql_text(const Value& sql_id, const std::string& source);
// The same, with the table the SQL was listed for in str 2.
void open_sql_text(const Value& sql_id, const std::string& source, const Value& table_name);
// The table access-pattern sheet w_sql_accesspattern on a table: the owner
// in str 1, the table in str 2.
void open_table_access(const Value& owner, const Value& table_name);
// The text viewer on a stored object: owner, name and type in str 1 to 3,
// the source ("DBA_SOURCE" or "GET_DDL") as the window's parameter.
void open_object_text(const std::string& source, const Value& owner, const Value& name, const Value& type);
// The active-session-history sheet w_ana_ash on one session: the data class
// in str 1, the period in str 2 and 3 as "yyyymmddhhmmss", the instance and
// SID as whole numbers (64-bit) in num 1 and 2; a null is passed as null.
void open_ana_ash(const Value& data_cls, const Value& fr_time, const Value& to_time, const Value& inst_id,
                  const Value& sid);
// The measurement sheet w_mon_sql on one session: the instance in num 1,
// the SID in num 2.
void open_mon_sql(std::int64_t inst_id, std::int64_t sid);
// The SQL Tuning Advisor sheet w_sql_advisor on one SQL ID: the SQL ID and
// the data class in str 1 and 2 and, for "HIST", the snapshot id as a
// whole number in num 1 (a snapshot id past 32767 intact).
void open_sql_advisor(const Value& sql_id, const Value& data_cls, const Value& snap_id);
// The text viewer on a text the caller holds (a stored file's content): the
// text in str 1, the source "TEXT" as the window's parameter.
void f_com_showtext(const Value& text);

// The table information view for a database object given by owner, name
// and type. The first five characters of the type decide: a "TABLE" (a
// table, its partitions and subpartitions) opens itself; an "INDEX" (an
// index, its partitions and subpartitions) opens the table that DBA_INDEXES
// gives for it, read through sqlnow. Any other type, an index DBA_INDEXES
// does not hold, or a failed look-up opens nothing.
void open_table_of_object(const Value& owner, const Value& name, const Value& type);
// Enables and ticks the boxes of the instances 1 to 3 present in
// GV$INSTANCE; the others are disabled and unticked.
void f_com_setnode(rt::CheckBox& node1, rt::CheckBox& node2, rt::CheckBox& node3);
// The box's instance number (the digits its name ends with, "cbx_node2" is 2,
// else its caption) when it is ticked, else 0, which matches no instance.
long f_com_getnode(const rt::CheckBox& node);
// The SQL's full text into the edit: GV$SQL's SQL_FULLTEXT, else
// DBA_HIST_SQLTEXT's SQL_TEXT; the edit is emptied when neither has it.
void f_com_sqltext(const Value& sql_id, rt::Control& edit);
// The text, or null when no view holds the SQL.
Value sql_full_text(const Value& sql_id);
// A plan: for the data class "NOW" the cursor's plan (child number `child`)
// on instance `inst_id`, for "HIST" the plan of the workload repository
// (`child` is then the plan hash value). The text of DBMS_XPLAN.DISPLAY on
// GV$SQL_PLAN_STATISTICS_ALL for that instance's cursor ("NOW"), or of
// DISPLAY_AWR ("HIST"), with `format` goes into the edit,
// one line per row; the plan's rows go into the grid on d_com_plan_now.
void f_com_sqlplan(const Value& data_cls, const Value& sql_id, const Value& child, const Value& format,
                   const Value& inst_id, rt::Control& edit, uo_datawindow& grid);
// Sets (on) or clears (off) the non-business SQL filter of the grid, built
// from the names of its SQL text, parsing schema and module columns; with
// `text_filled` false the text column is left out of it. The rule is written
// where the function is defined. Returns 1, -1 when the term does not apply
// to the grid (a column that is not there).
int f_com_except_nonbiz_sql(uo_datawindow& grid, bool on, const std::string& text_column,
                            const std::string& schema_column, const std::string& module_column,
                            bool text_filled);
// The filter term itself, for the given column names.
std::string nonbiz_sql_term(const std::string& text_column, const std::string& schema_column,
                            const std::string& module_column, bool text_filled);

// Rewrites, in `column` of the grid's rows, the column lists of the
// table's function-based indexes: each hidden column name (an entry of the
// ", "-separated list, optionally followed by " DESC") becomes its
// expression from DBA_IND_EXPRESSIONS. A row's index is named by its
// `index_owner` and `index_name` columns; a grid without them is left as
// it is. The last two arguments are kept for the callers' form.
void f_com_reset_fbi(uo_datawindow& grid, const std::string& column, const Value& owner, const Value& table_name,
                     const std::string& reserved1, const std::string& reserved2);
// Fills a drop-down list with "전체" (all owners), then the owners of
// d_com_dddw_owner, and shows "전체".
void f_com_set_ddlb_owner(rt::ListControl& list);
// Puts the owner names the list offers ("전체" left out) into gst_parm.str
// from slot 1.
void f_com_get_ddlb_owner(const rt::ListControl& list);

// The business schemas, in gst_parm.str from 1, in name order, replacing
// whatever the record held: the users of DBA_USERS that Oracle does not
// maintain (ORACLE_MAINTAINED not 'Y') and that are not among Oracle's own
// schemas of the non-business SQL filter. Read through sqlnow; a failed read
// leaves the record empty.
void f_com_get_include_owner();

}  // namespace orvex::app
