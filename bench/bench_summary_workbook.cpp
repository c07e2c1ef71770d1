// The summary report workbook: a TOP SQL grid of 1,000 rows (24,000 cells)
// and an Object grid of 2,000 users (50,000 cells) exported into the shipped
// template through the spreadsheet program, cell by cell, against the same
// values written straight into the two worksheet parts and saved by the same
// package code. Prints the times and their ratio; the target is at most 2.

#include <stdlib.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/timing.h"
#include "halvard/summary/workbook_export.h"
#include "host/app/globals.h"
#include "host/datawindow/datawindow.h"
#include "host/runtime/runtime.h"
#include "host/runtime/spreadsheet/package.h"

using namespace orvex;

namespace {

constexpr int kRuns = 3;

dw::ObjectDef grid(const std::string& name, const std::vector<std::pair<std::string, dw::Type>>& columns) {
  dw::ObjectDef def{.name = name};
  for (const auto& [c, t] : columns) def.columns.push_back({.name = c, .type = t});
  return def;
}

std::string escaped(const std::string& s) {
  std::string out;
  for (char c : s) {
    if (c == '&') out += "&amp;";
    else if (c == '<') out += "&lt;";
    else if (c == '>') out += "&gt;";
    else out += c;
  }
  return out;
}

// The cell format of each column as the template's worksheet gives it
// (<col min max style>), "" where it gives none.
std::vector<std::string> column_styles(const std::string& part, std::size_t count) {
  std::vector<std::string> out(count + 1);
  for (std::size_t at = part.find("<col "); at != std::string::npos; at = part.find("<col ", at + 1)) {
    const auto field = [&](const char* name) {
      const std::size_t f = part.find(std::string(name) + "=\"", at);
      const std::size_t end = part.find('>', at);
      if (f == std::string::npos || f > end) return std::string();
      const std::size_t v = f + std::strlen(name) + 2;
      return part.substr(v, part.find('"', v) - v);
    };
    const std::string style = field("style");
    if (style.empty()) continue;
    for (long c = std::stol(field("min")); c <= std::stol(field("max")) && c <= static_cast<long>(count); ++c)
      out[static_cast<std::size_t>(c)] = " s=\"" + style + "\"";
  }
  return out;
}

// The worksheet part with the grid's exported columns from `first` on, each
// value as the cell the spreadsheet program would make of it (numbers,
// date serials, inline texts, each with its column's format), row 1 as the
// template has it.
std::string sheet_part(const std::string& template_part, const dw::DataWindow& g,
                       const std::vector<std::string>& columns, int first) {
  const std::vector<std::string> styles = column_styles(template_part, columns.size() + static_cast<std::size_t>(first));
  std::string rows;
  for (long r = 1; r <= g.rowcount(); ++r) {
    rows += "<row r=\"" + std::to_string(r + 1) + "\">";
    for (std::size_t i = 0; i < columns.size(); ++i) {
      const Value v = g.getitem(r, columns[i]);
      if (v.is_null()) continue;
      const std::string ref = std::string(1, static_cast<char>('A' + first + static_cast<int>(i))) + std::to_string(r + 1);
      const std::string& style = styles[i + 1 + static_cast<std::size_t>(first)];
      if (v.is_number())
        rows += "<c r=\"" + ref + "\"" + style + "><v>" + v.to_string() + "</v></c>";
      else if (v.is_stamp())
        rows += "<c r=\"" + ref + "\"" + style + "><v>" + std::to_string(v.as_datetime().days() + 25569) + "</v></c>";
      else
        rows += "<c r=\"" + ref + "\"" + style + " t=\"inlineStr\"><is><t>" + escaped(v.to_string()) + "</t></is></c>";
    }
    rows += "</row>";
  }
  std::string part = template_part;
  const std::size_t end = part.find("</sheetData>");
  part.insert(end, rows);
  return part;
}

}  // namespace

int main() {
  std::string error;
  if (!app::connect_database("sim:empty", DateTime::from_civil(2026, 12, 27, 10, 0, 0), &error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  char tmpl[] = "/tmp/orvex_bench_workbook_XXXXXX";
  if (!mkdtemp(tmpl)) return 1;
  const std::filesystem::path root = tmpl;
  app::set_root_directory(root);

  const std::vector<std::string> obj_cols = {
      "username", "create_time", "default_tablespace", "create_dt", "account_status", "lock_date", "data_size",
      "cnt_tab", "cnt_tab_part", "cnt_tab_subpart", "cnt_ind", "cnt_ind_part", "cnt_ind_subpart", "cnt_func",
      "cnt_proc", "cnt_pkg", "cnt_trg", "cnt_view", "cnt_syn", "cnt_seq", "cnt_mv", "cnt_dblink", "cnt_job",
      "cnt_type", "cnt_clst"};
  const std::vector<std::string> sql_cols = {
      "no", "sql_id", "schema_name", "module", "time_rt", "sexec", "stime", "scpu", "swait", "fr_dtm", "to_dtm",
      "aexec_per_day", "atime", "acpu", "await", "arows", "agets", "aread", "aiowait", "srows", "sgets", "sread",
      "siowait", "sql_text"};
  dw::DataWindow ins, per, tps, obj, seg, sql;
  std::vector<std::pair<std::string, dw::Type>> oc, sc;
  for (const std::string& c : obj_cols)
    oc.push_back({c, c == "create_dt" || c == "lock_date" ? dw::Type::Date
                     : c.rfind("cnt_", 0) == 0 || c == "data_size" ? dw::Type::Number
                                                                   : dw::Type::Text});
  for (const std::string& c : sql_cols)
    sc.push_back({c, c == "fr_dtm" || c == "to_dtm" ? dw::Type::DateTime
                     : c == "sql_id" || c == "schema_name" || c == "module" || c == "sql_text" ? dw::Type::Text
                                                                                               : dw::Type::Number});
  obj.set_dataobject(grid("d_obj", oc));
  sql.set_dataobject(grid("d_sql", sc));
  ins.set_dataobject(grid("d_ins", {{"item_name", dw::Type::Text}, {"inst1", dw::Type::Text},
                                    {"inst2", dw::Type::Text}, {"inst3", dw::Type::Text}}));
  per.set_dataobject(grid("d_per", {{"stat_disp_name", dw::Type::Text}, {"stat_unit", dw::Type::Text},
                                    {"val_tot", dw::Type::Number}, {"val_prcnt", dw::Type::Number},
                                    {"val_ps", dw::Type::Number}, {"val_memo", dw::Type::Text}}));
  std::vector<std::pair<std::string, dw::Type>> tc = {{"wait_time", dw::Type::Number}, {"cpu_time", dw::Type::Number}};
  for (int i = 1; i <= 5; ++i) tc.push_back({"wait" + std::to_string(i), dw::Type::Number});
  for (int i = 1; i <= 5; ++i) tc.push_back({"sql" + std::to_string(i), dw::Type::Number});
  tps.set_dataobject(grid("d_tps", tc));
  seg.set_dataobject(grid("d_seg", {{"no", dw::Type::Number}, {"owner", dw::Type::Text}, {"table_name", dw::Type::Text},
                                    {"entity_name", dw::Type::Text}, {"logical_reads", dw::Type::Number},
                                    {"logical_reads_rate", dw::Type::Number}, {"physical_reads", dw::Type::Number},
                                    {"physical_reads_rate", dw::Type::Number}, {"db_block_changes", dw::Type::Number},
                                    {"row_lock_waits", dw::Type::Number}}));
  const DateTime day = DateTime::from_civil(2026, 12, 20, 9, 30);
  for (int u = 1; u <= 2000; ++u) {
    std::vector<Value> row = {Value("USER_" + std::to_string(u)), Value("2025-01-01"), Value("USERS"),
                              Value::date(day.add_days(-u)), Value("OPEN"), Value(), Value(u * 1048576.0)};
    for (int k = 0; k < 18; ++k) row.push_back(Value((u * 7 + k) % 500));
    obj.append_row(row);
  }
  for (int s = 1; s <= 1000; ++s) {
    std::vector<Value> row = {Value(s), Value("sql" + std::to_string(100000 + s)), Value("APP"),
                              Value("JDBC Thin Client"), Value(1.0 / (s + 1)), Value(s * 10), Value(s * 3),
                              Value(s * 2), Value(s), Value(day.add_days(-7)), Value(day), Value(s * 1.5),
                              Value(0.125), Value(0.0625), Value(0.0625), Value(12), Value(340), Value(5),
                              Value(0.001), Value(s * 120), Value(s * 3400), Value(s * 50), Value(s / 10),
                              Value("SELECT /* " + std::to_string(s) + " */ * FROM ORDERS O JOIN LINES L ON "
                                    "L.ORDER_ID = O.ORDER_ID WHERE O.STATUS = :1 AND L.QTY > :2")};
    sql.append_row(row);
  }
  rt::ProgressBar hpb{"hpb_stat"};

  // The straight write: the template's package with the two worksheets'
  // cells put in as text, saved by the same package code.
  const std::string shipped = halvard::shipped_summary_template();
  const auto straight = [&] {
    std::optional<spreadsheet::Package> pkg = spreadsheet::Package::from_bytes(shipped);
    if (!pkg) return;
    pkg->put("xl/worksheets/sheet5.xml", sheet_part(pkg->find("xl/worksheets/sheet5.xml")->bytes, obj, obj_cols, 0));
    pkg->put("xl/worksheets/sheet7.xml", sheet_part(pkg->find("xl/worksheets/sheet7.xml")->bytes, sql, sql_cols, 0));
    if (!pkg->write(root / "straight.xlsx")) std::fprintf(stderr, "straight write failed\n");
  };
  int second = 0;
  const auto exported = [&] {
    // Each export needs its own second on the database clock.
    const std::string now = "2026-12-27 10:00:" + std::string(second < 10 ? "0" : "") + std::to_string(second);
    ++second;
    std::vector<db::Var> vars = {{"now", Value(now)}};
    app::sqlnow.execute("UPDATE SIM$SETTING SET VALUE = :now WHERE NAME = 'now'", vars);
    if (!halvard::export_summary_workbook({ins, per, tps, obj, seg, sql}, hpb))
      std::fprintf(stderr, "export failed: %s\n", rt::runtime().messages().back().text.c_str());
  };
  exported();  // the shipped template is written and the program started on the first
  const std::vector<double> best = bench::best_seconds_in_turn(kRuns, {exported, straight});
  const double best_export = best[0], best_straight = best[1];
  const double ratio = best_export / best_straight;
  std::printf("summary workbook export (74,000 cells through the spreadsheet program): %.1f ms\n", best_export * 1e3);
  std::printf("the same values written straight into the worksheet parts: %.1f ms\n", best_straight * 1e3);
  bench::within_target("ratio", ratio, 2);
  rt::runtime().reset();
  app::sqlnow.disconnect();
  std::filesystem::remove_all(root);
  return 0;
}
