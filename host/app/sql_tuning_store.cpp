#include "host/app/sql_tuning_store.h"

#include <algorithm>
#include <cstdio>
#include <system_error>

#include "host/app/globals.h"
#include "host/app/uo_datawindow.h"
#include "host/runtime/errors.h"
#include "host/runtime/functions.h"
#include "host/runtime/runtime.h"
#include "host/runtime/text_file.h"

namespace orvex::app {

namespace fs = std::filesystem;
using dw::Type;

const char* const kTuningStatusCodes =
    "Collect\tCollect/Analysis\tAnalysis/Tuning\tTuning/Apply\tApply/Finish\tFinish/Hold\tHold/";
const char* const kTuningCollectTypes = "Extract\tExtract/Request\tRequest/";

const std::vector<TuningField>& tuning_fields() {
  static const std::vector<TuningField> fields = {
      {"SQL_UID", Type::Text, 20},      {"SQL_NAME", Type::Text, 200},   {"SQL_ID", Type::Text, 20},
      {"SQL_STATUS", Type::Text, 20},   {"SORT_ORDER", Type::Number, 0}, {"COLLECT_TYPE", Type::Text, 20},
      {"COLLECT_DATE", Type::DateTime, 0}, {"TUN_DATE", Type::DateTime, 0}, {"TUN_SQL_ID", Type::Text, 20},
      {"BIZ_NAME", Type::Text, 20},     {"BIZ_WORKER", Type::Text, 20},  {"TUN_WORKER", Type::Text, 20},
      {"AVG_TIME", Type::Number, 0},    {"AVG_GETS", Type::Number, 0},   {"TUN_TIME", Type::Number, 0},
      {"TUN_GETS", Type::Number, 0},    {"ANAL_MEMO", Type::Text, 200},  {"TUN_MEMO", Type::Text, 200},
      {"GUIDE_FILE", Type::Text, 200}};
  return fields;
}

std::string tuning_sql_folder_text() { return root_file_path + "tuning\\" + gs_db_section + "\\SQL\\"; }

namespace {

constexpr std::size_t kUid = 0;
constexpr const char* kExtension = ".sql";

std::string column_of(const TuningField& f) { return rt::lower(f.name); }

std::size_t field_index(std::string_view name) {
  const auto& fields = tuning_fields();
  for (std::size_t i = 0; i < fields.size(); ++i)
    if (name == fields[i].name) return i;
  return fields.size();
}

// A value as the field's type: null for null and the empty text; for a
// number or a date a value that does not read as one is nullopt.
std::optional<Value> as_field(const TuningField& f, const Value& v) {
  if (v.is_null() || (v.is_text() && v.as_text().empty())) return Value();
  switch (f.type) {
    case Type::Number: {
      if (v.is_number()) return v;
      double d = 0;
      if (rt::parse_number(v.to_string(), d)) return Value(d);
      return std::nullopt;
    }
    case Type::DateTime: {
      if (v.is_stamp()) return Value(v.as_datetime());
      DateTime t;
      if (rt::parse_datetime(v.to_string(), t)) return Value(t);
      return std::nullopt;
    }
    default:
      return Value(v.to_string());
  }
}

std::string escape(std::string_view s) {
  std::string out;
  for (char c : s) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\r': out += "\\r"; break;
      case '\n': out += "\\n"; break;
      case '\t': out += "\\t"; break;
      default: out += c;
    }
  }
  return out;
}

std::optional<std::string> unescape(std::string_view s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '\\') {
      out += s[i];
      continue;
    }
    if (++i == s.size()) return std::nullopt;
    switch (s[i]) {
      case '\\': out += '\\'; break;
      case 'r': out += '\r'; break;
      case 'n': out += '\n'; break;
      case 't': out += '\t'; break;
      default: return std::nullopt;
    }
  }
  return out;
}

// A name that stays a single file name inside its folder.
bool plain_file_name(std::string_view name) {
  return !name.empty() && name != "." && name != ".." && name.find_first_of(std::string_view("\\/\0", 3)) ==
                                                             std::string_view::npos;
}

// "SQL" and three more characters: the form of a SQL UID and of the record
// files' names without ".sql".
bool uid_form(std::string_view s) {
  return s.substr(0, 3) == "SQL" && rt::char_count(s.substr(3)) == 3 && plain_file_name(s);
}

bool record_file_name(const std::string& name) {
  const std::size_t n = std::char_traits<char>::length(kExtension);
  return name.size() > n && name.compare(name.size() - n, n, kExtension) == 0 &&
         uid_form(std::string_view(name).substr(0, name.size() - n));
}

// The worksheet folder in the file system, made when missing; nullopt with
// the reason when its path is no folder of the application's or cannot be
// made.
std::optional<fs::path> worksheet_folder(std::string* reason, bool make = true) {
  fs::path dir;
  try {
    dir = app_path(tuning_sql_folder_text());
  } catch (const rt::RuntimeError& e) {
    if (reason) *reason = e.what();
    return std::nullopt;
  }
  // A read needs no folder: a missing one holds no record.
  if (!make) return dir;
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec) {
    if (reason) *reason = ec.message();
    return std::nullopt;
  }
  return dir;
}

// The record files' names in SQL UID order.
std::vector<std::string> record_files(const fs::path& dir) {
  std::vector<std::string> out;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(dir, ec)) {
    const std::string name = e.path().filename().string();
    if (record_file_name(name) && e.is_regular_file(ec)) out.push_back(name);
  }
  std::sort(out.begin(), out.end());
  return out;
}

std::optional<TuningRecord> read_record(const fs::path& dir, const std::string& file_name) {
  const std::optional<std::string> text = rt::read_text_file(dir / file_name);
  if (!text) return std::nullopt;
  return parse_tuning_record(*text, file_name);
}

// The folder's records in SQL UID order, read once and kept while the
// folder stays as it was: the store replaces a record by renaming a new
// file into place, which changes the folder's modification time, and it
// drops the copy itself whenever it writes, so a look-up by SQL ID (the
// top-SQL lists ask for one field of many statements in a row) reads the
// files once rather than once per call.
struct RecordIndex {
  fs::path dir;
  fs::file_time_type stamp{};
  bool valid = false;
  std::vector<TuningRecord> records;
};

RecordIndex& record_index() {
  static RecordIndex index;
  return index;
}

void forget_records() { record_index().valid = false; }

const std::vector<TuningRecord>& all_records(const fs::path& dir) {
  RecordIndex& x = record_index();
  std::error_code ec;
  const fs::file_time_type stamp = fs::last_write_time(dir, ec);
  if (x.valid && !ec && x.dir == dir && x.stamp == stamp) return x.records;
  x.records.clear();
  for (const std::string& name : record_files(dir))
    if (std::optional<TuningRecord> r = read_record(dir, name)) x.records.push_back(std::move(*r));
  x.dir = dir;
  x.stamp = stamp;
  x.valid = !ec;
  return x.records;
}

// The record of a key: by its file for a SQL UID, else the first record
// (by SQL UID) whose SQL_ID is the key.
std::optional<TuningRecord> find_record(const fs::path& dir, const Value& key) {
  const std::string k = key.to_string();
  if (k.empty()) return std::nullopt;
  if (uid_form(k)) return read_record(dir, k + kExtension);
  const std::size_t sql_id = field_index("SQL_ID");
  for (const TuningRecord& r : all_records(dir))
    if (r[sql_id].to_string() == k) return r;
  return std::nullopt;
}

TuningRecord new_record() {
  TuningRecord r(tuning_fields().size());
  r[field_index("SQL_STATUS")] = "Collect";
  r[field_index("COLLECT_TYPE")] = "Extract";
  r[field_index("SORT_ORDER")] = 90000;
  return r;
}

void put_row(uo_datawindow& grid, long row, const TuningRecord& r) {
  while (grid.rowcount() < row) grid.insertrow(0);
  const auto& fields = tuning_fields();
  for (std::size_t i = 0; i < fields.size(); ++i) grid.setitem(row, column_of(fields[i]), r[i]);
}

int store_failed(const std::string& text) {
  rt::runtime().messagebox("Orvex", text, rt::Icon::StopSign);
  return -1;
}

}  // namespace

std::string tuning_record_text(const TuningRecord& record) {
  std::string out;
  const auto& fields = tuning_fields();
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const Value& v = i < record.size() ? record[i] : Value();
    // A date field's value reads back as the date and time it holds.
    const std::string text = v.is_stamp() ? Value(v.as_datetime()).to_string() : v.to_string();
    out += fields[i].name;
    out += '=';
    out += escape(text);
    out += '\n';
  }
  return out;
}

TuningRecord parse_tuning_record(std::string_view text, std::string_view file_name) {
  const auto& fields = tuning_fields();
  TuningRecord r(fields.size());
  while (!text.empty()) {
    const std::size_t eol = text.find('\n');
    std::string_view line = text.substr(0, eol);
    text = eol == std::string_view::npos ? std::string_view() : text.substr(eol + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const std::size_t eq = line.find('=');
    if (eq == std::string_view::npos) continue;
    const std::size_t i = field_index(line.substr(0, eq));
    if (i == fields.size()) continue;
    const std::optional<std::string> value = unescape(line.substr(eq + 1));
    if (!value) continue;
    if (std::optional<Value> v = as_field(fields[i], Value(*value))) r[i] = std::move(*v);
  }
  const std::size_t n = std::char_traits<char>::length(kExtension);
  std::string_view uid = file_name;
  if (uid.size() > n && uid.substr(uid.size() - n) == kExtension) uid.remove_suffix(n);
  r[kUid] = Value(uid);
  return r;
}

int f_com_tun_sql_get(const Value& key, uo_datawindow& grid, long row) {
  const std::optional<fs::path> dir = worksheet_folder(nullptr, false);
  const std::optional<TuningRecord> found = dir ? find_record(*dir, key) : std::nullopt;
  // A load that starts again at row 1 starts from an empty grid: rows left
  // from an earlier load, filtered out or deleted, never come back with it.
  if (row == 1) grid.reset();
  put_row(grid, row, found ? *found : new_record());
  return found ? 1 : dir ? 0 : -1;
}

int f_com_tun_sql_set(const Value& key, uo_datawindow& grid, long row) {
  std::string reason;
  const std::optional<fs::path> dir = worksheet_folder(&reason);
  if (!dir)
    return store_failed("SQL Tuning 폴더를 사용할 수 없습니다.\n" + tuning_sql_folder_text() + ": " + reason);

  const auto& fields = tuning_fields();
  TuningRecord record(fields.size());
  for (std::size_t i = 0; i < fields.size(); ++i)
    record[i] = as_field(fields[i], grid.getitem(row, column_of(fields[i]))).value_or(Value());

  std::string uid;
  if (const std::optional<TuningRecord> old = find_record(*dir, key)) {
    uid = (*old)[kUid].to_string();
  } else {
    const std::vector<std::string> taken = record_files(*dir);
    for (int n = 1; n <= 999 && uid.empty(); ++n) {
      char name[16];
      std::snprintf(name, sizeof name, "SQL%03d", n);
      if (!std::binary_search(taken.begin(), taken.end(), std::string(name) + kExtension)) uid = name;
    }
    if (uid.empty())
      return store_failed("SQL UID(SQL001~SQL999)가 모두 사용 중이어서 " + key.to_string() +
                          "의 Tuning 정보를 저장하지 않았습니다.\n" + tuning_sql_folder_text());
  }
  record[kUid] = Value(uid);
  const fs::path file = *dir / (uid + kExtension);
  forget_records();
  if (!rt::write_text_file(file, tuning_record_text(record), rt::TextEncoding::Utf8, &reason))
    return store_failed("Tuning 정보 파일을 저장할 수 없습니다.\n" + tuning_sql_folder_text() + uid + kExtension + ": " +
                        reason);
  grid.setitem(row, "sql_uid", Value(uid));
  return 1;
}

Value f_com_tun_sql_get_value(const Value& sql_id, const Value& item) {
  const std::optional<fs::path> dir = worksheet_folder(nullptr, false);
  if (!dir || sql_id.to_string().empty() || uid_form(sql_id.to_string())) return Value();
  const std::optional<TuningRecord> r = find_record(*dir, sql_id);
  const std::size_t i = field_index(rt::upper(item.to_string()));
  if (!r || i == tuning_fields().size()) return Value();
  return (*r)[i];
}

}  // namespace orvex::app
