#pragma once
// The SQL tuning worksheet: the register of the statements taken up for
// tuning on one database, one record file per statement in the worksheet
// folder (root_file_path + "tuning\" + gs_db_section + "\SQL\"). The sheets
// reach the records only through the three store operations below; the
// record's fields are the columns of d_sql_tuning_list and
// d_sql_tuning_modify, in the same order. The file format is in the host's
// README.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/datawindow/object_def.h"
#include "host/runtime/value.h"

namespace orvex::app {

class uo_datawindow;

// One field of the record: its name in the file (upper case; the grids'
// column is the lower-case name), its type and, for a text, its width.
struct TuningField {
  const char* name;
  dw::Type type;
  int width;
};
// The 19 fields in the record's order.
const std::vector<TuningField>& tuning_fields();

// The status codes and collect types, as both grids' code tables.
extern const char* const kTuningStatusCodes;
extern const char* const kTuningCollectTypes;

// The worksheet folder as the sheets build paths from it:
// root_file_path + "tuning\" + gs_db_section + "\SQL\".
std::string tuning_sql_folder_text();

// Loads the record named by `key` into row `row` of the grid (rows are
// inserted up to it when the grid holds fewer), filling every column. A get
// for row 1 first empties the grid (every buffer), so a load of rows 1, 2,
// ... shows exactly the records found. The key
// is a SQL UID when it has the record files' form ("SQL" and three more
// characters), else a SQL ID, whose record is the first by SQL UID that holds
// it. 1 when found; otherwise the row holds a new record (status "Collect",
// collect type "Extract", sort order 90000, every other field null) and the
// result is 0, or -1 when the worksheet folder's path is refused. A get makes
// no folder: a missing one holds no record.
int f_com_tun_sql_get(const Value& key, uo_datawindow& grid, long row);

// Stores row `row` of the grid as the record of `key` (a SQL UID or a SQL
// ID, as for the get). A key without a record makes a new one under the
// lowest SQL UID of SQL001 to SQL999 that no record file holds; the record's
// SQL UID is written into the row's sql_uid either way. The folders are made
// when missing. 1 when written; -1, with a message box saying why and nothing
// written, when every SQL UID is taken or the file cannot be written.
int f_com_tun_sql_set(const Value& key, uo_datawindow& grid, long row);

// The field `item` (upper case: "SQL_NAME", "SQL_STATUS", "ANAL_MEMO", ...)
// of the record of that SQL ID; null when there is none, or no such field.
Value f_com_tun_sql_get_value(const Value& sql_id, const Value& item);

// --- the record files, for the store's tests and the worklist -------------
using TuningRecord = std::vector<Value>;  // tuning_fields() order
// The text of a record file.
std::string tuning_record_text(const TuningRecord& record);
// A record read from its file's text and name ("SQL001.sql"): a line that is
// not NAME=value of a known field, or whose value does not read as the
// field's type, is skipped; a missing field is null; the SQL UID is the file
// name without ".sql".
TuningRecord parse_tuning_record(std::string_view text, std::string_view file_name);

}  // namespace orvex::app
