#include "halvard/summary/workbook_export.h"

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <system_error>
#include <vector>

#include "halvard/summary/template_parts.h"
#include "host/app/functions.h"
#include "host/app/globals.h"
#include "host/app/shipped_file.h"
#include "host/runtime/errors.h"
#include "host/runtime/file_copy.h"
#include "host/runtime/folders.h"
#include "host/runtime/functions.h"
#include "host/runtime/oleobject.h"
#include "host/runtime/runtime.h"
#include "host/runtime/spreadsheet/package.h"
#include "host/runtime/text_file.h"

namespace orvex::halvard {

namespace {

const std::vector<std::string> lsa_ins = {"item_name", "inst1", "inst2", "inst3"};
const std::vector<std::string> lsa_per = {"stat_disp_name", "stat_unit", "val_tot", "val_prcnt", "val_ps", "val_memo"};
const std::vector<std::string> lsa_tps = {"wait_time", "cpu_time", "wait1", "wait2", "wait3", "wait4",
                                          "wait5",     "sql1",     "sql2",  "sql3",  "sql4",  "sql5"};
const std::vector<std::string> lsa_obj = {
    "username",     "create_time",  "default_tablespace", "create_dt", "account_status",  "lock_date", "data_size",
    "cnt_tab",      "cnt_tab_part", "cnt_tab_subpart",    "cnt_ind",   "cnt_ind_part",    "cnt_ind_subpart",
    "cnt_func",     "cnt_proc",     "cnt_pkg",            "cnt_trg",   "cnt_view",        "cnt_syn",
    "cnt_seq",      "cnt_mv",       "cnt_dblink",         "cnt_job",   "cnt_type",        "cnt_clst"};
const std::vector<std::string> lsa_seg = {"no",
                                          "owner",
                                          "table_name",
                                          "entity_name",
                                          "logical_reads",
                                          "logical_reads_rate",
                                          "physical_reads",
                                          "physical_reads_rate",
                                          "db_block_changes",
                                          "row_lock_waits"};
const std::vector<std::string> lsa_sql = {"no",     "sql_id", "schema_name", "module", "time_rt", "sexec",
                                          "stime",  "scpu",   "swait",       "fr_dtm", "to_dtm",  "aexec_per_day",
                                          "atime",  "acpu",   "await",       "arows",  "agets",   "aread",
                                          "aiowait", "srows", "sgets",       "sread",  "siowait", "sql_text"};

constexpr const char* kClass = "excel.application";
constexpr const char* kCannotRun = "엑셀 프로그램을 실행할 수 없습니다.";

// A stop of the export: the step it was at and why.
struct Stop {
  std::string step, reason;
};

// What a cell receives for a grid item: the item as it is, but a text that
// a spreadsheet program would read as a formula (or whose apostrophe it
// would take as the quote prefix) behind an apostrophe.
Value cell_value(Value v) {
  if (v.is_text()) {
    const std::string& s = v.as_text();
    if (!s.empty() && (s[0] == '=' || s[0] == '+' || s[0] == '-' || s[0] == '@' || s[0] == '\'')) return Value("'" + s);
  }
  return v;
}

}  // namespace

std::string shipped_summary_template() {
  spreadsheet::Package pkg;
  for (const auto& [name, text] : summary_template_parts) pkg.put(name, text);
  std::string why;
  const std::optional<std::string> bytes = pkg.bytes(&why);
  if (!bytes) throw rt::RuntimeError(rt::kFailedCall, "보고서 서식 파일을 묶을 수 없습니다: " + why);
  return *bytes;
}

bool export_summary_workbook(const SummaryPages& pages, rt::ProgressBar& hpb_stat) {
  const std::string ls_report_name = "Tarsel Report";
  struct Page {
    const dw::DataWindow& grid;
    const std::vector<std::string>& columns;
    int margin;
  };
  const Page page_table[] = {{pages.ins, lsa_ins, 1}, {pages.per, lsa_per, 1}, {pages.tps, lsa_tps, 1},
                             {pages.obj, lsa_obj, 0}, {pages.seg, lsa_seg, 0}, {pages.sql, lsa_sql, 0}};

  rt::Runtime& runtime = rt::runtime();
  runtime.set_pointer(rt::Pointer::HourGlass);
  hpb_stat.set_visible(true);
  hpb_stat.set_position(0);

  rt::OleObject ole_excel;
  std::filesystem::path target;
  bool copied = false, hidden = false, saved = false;
  // Every stop ends here: nothing the export began is left behind.
  const auto stop = [&](const std::string& text) {
    if (hidden) {
      try {
        ole_excel.member("application").set("visible", true);
      } catch (const rt::RuntimeError&) {
        // the program is gone: nothing left to show
      }
    }
    if (ole_excel.connected()) ole_excel.disconnectobject();
    if (copied && !saved) rt::filedelete(target);
    runtime.set_pointer(rt::Pointer::Arrow);
    hpb_stat.set_visible(false);
    runtime.messagebox("", text, rt::Icon::StopSign);
    return false;
  };
  const auto failed = [&](const Stop& s) {
    return stop("엑셀 보고서를 만들 수 없습니다.\n" + s.step + ": " + s.reason);
  };
  // Runs one step; a runtime error in it (a call the program refuses, a
  // path that would leave its folder) stops the export there.
  const auto step = [](const std::string& name, const std::function<void()>& f) {
    try {
      f();
    } catch (const rt::RuntimeError& e) {
      throw Stop{name, e.what()};
    }
  };

  try {
    const Value now = app::f_com_sysdate(0);
    if (now.is_null()) throw Stop{"보고서 이름", "데이터베이스의 현재 일시를 읽을 수 없습니다"};
    const std::string ls_date = rt::String(now, "yyyymmdd-hhmmss").to_string();
    const std::string ls_source_file = app::root_file_path + "\\help\\" + ls_report_name + "-Template.xlsx";
    const std::string ls_target_file = ls_report_name + "-" + ls_date + ".xlsx";
    const std::string ls_target_path = app::root_file_path + "\\report\\" + ls_target_file;
    std::filesystem::path source;
    step("보고서 이름", [&] {
      source = app::app_path(ls_source_file);
      target = app::app_path(ls_target_path);
    });

    std::string why;
    std::error_code ec;
    const std::filesystem::path report_folder = target.parent_path();
    if (!rt::folder_exists(report_folder) && !rt::create_folder(report_folder, &why))
      throw Stop{"보고서 폴더 " + report_folder.string(), why};
    if (std::filesystem::exists(std::filesystem::symlink_status(target, ec)))
      return stop("보고서 파일이 이미 있습니다.\n" + ls_target_file);
    // A fresh installation has no template yet: the shipped one goes
    // there, never over a site's own.
    if (const auto placed = app::place_shipped_file(source, shipped_summary_template))
      throw Stop{(placed->folder ? "서식 파일 폴더 " : "서식 파일 ") + placed->path.string(), placed->reason};
    const int copy = rt::filecopy(source, target, false, &why);
    if (copy == rt::kCopyTargetNotWritten && std::filesystem::exists(std::filesystem::symlink_status(target, ec)))
      return stop("보고서 파일이 이미 있습니다.\n" + ls_target_file);
    // The step names the file that failed: the template that cannot be
    // read, or the report that cannot be written.
    if (copy == rt::kCopySourceNotRead) throw Stop{"서식 파일 복사 " + source.string(), why};
    if (copy != rt::kCopyDone) throw Stop{"보고서 파일 " + target.string(), why};
    copied = true;

    int li_connect = ole_excel.connecttoobject("", kClass);
    if (li_connect == -5) li_connect = ole_excel.connecttonewobject(kClass);
    if (li_connect != 0) return stop(kCannotRun);

    const Value path_value(target.string());
    step("통합 문서 열기", [&] { ole_excel.member("workbooks").call("open", {path_value}); });
    step("엑셀 숨기기", [&] { ole_excel.member("application").set("visible", false); });
    hidden = true;
    step("통합 문서 활성화", [&] {
      ole_excel.member("application").member("workbooks", {Value(ls_target_file)}).call("activate");
    });
    hpb_stat.set_position(10);

    int li_sheet_no = 1;
    for (const Page& page : page_table) {
      ++li_sheet_no;
      const std::string sheet_text = "워크시트 " + std::to_string(li_sheet_no);
      const int li_start_margin = page.margin;
      const dw::DataWindow& ldw_src = page.grid;
      const std::vector<std::string>& lsa_col = page.columns;
      step(sheet_text + " 활성화", [&] {
        ole_excel.member("application")
            .member("workbooks", {Value(ls_target_file)})
            .member("worksheets", {Value(li_sheet_no)})
            .call("activate");
      });
      const long li_col_cnt = static_cast<long>(lsa_col.size());
      std::vector<long> lia_col(lsa_col.size());
      for (long i = 1; i <= li_col_cnt; ++i) {
        const std::string& name = lsa_col[static_cast<std::size_t>(i - 1)];
        lia_col[static_cast<std::size_t>(i - 1)] = integer_of<long>(rt::Long(ldw_src.describe(name + ".id")));
        if (lia_col[static_cast<std::size_t>(i - 1)] <= 0)
          throw Stop{sheet_text, ldw_src.dataobject() + "에 " + name + " 컬럼이 없습니다"};
      }
      const long li_src_cnt = ldw_src.rowcount();
      for (long r = 1; r <= li_src_cnt; ++r) {
        const std::string ls_row_val = std::to_string(r + 1);
        for (long i = 1; i <= li_col_cnt; ++i) {
          const std::string ls_col_val(1, static_cast<char>(64 + i + li_start_margin));
          const std::string address = ls_col_val + ls_row_val;
          const Value item = cell_value(ldw_src.getitem(r, static_cast<int>(lia_col[static_cast<std::size_t>(i - 1)])));
          // (The step's name is made only when it stops: this runs per cell.)
          try {
            ole_excel.member("worksheets", {Value(li_sheet_no)}).member("range", {Value(address)}).call("select");
            ole_excel.member("activecell").set("formular1c1", item);
          } catch (const rt::RuntimeError& e) {
            throw Stop{sheet_text + " " + address, e.what()};
          }
        }
        const double base = 18.0 * (li_sheet_no - 1) + 10;
        const double progress = 18.0 * (static_cast<double>(r) / static_cast<double>(li_src_cnt));
        hpb_stat.set_position(static_cast<long>(std::trunc(base + progress)));
      }
      if (li_sheet_no < 7) hpb_stat.set_position(18L * li_sheet_no + 10);
    }

    step("저장", [&] { ole_excel.member("activeworkbook").call("save"); });
    saved = true;
    step("엑셀 표시", [&] { ole_excel.member("application").set("visible", true); });
    hidden = false;
    step("통합 문서 열기", [&] { ole_excel.member("workbooks").call("open", {path_value}); });
    ole_excel.disconnectobject();
  } catch (const Stop& s) {
    return failed(s);
  }
  runtime.set_pointer(rt::Pointer::Arrow);
  hpb_stat.set_position(100);
  hpb_stat.set_visible(false);
  return true;
}

}  // namespace orvex::halvard
