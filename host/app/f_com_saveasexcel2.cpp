#include "host/app/f_com_saveasexcel2.h"

#include <cmath>
#include <filesystem>

#include "host/app/functions.h"
#include "host/app/globals.h"
#include "host/datawindow/xls_workbook.h"
#include "host/runtime/errors.h"
#include "host/runtime/folders.h"

namespace orvex::app {

namespace {

// The workbook being written: its file and the worksheets it holds so far,
// each encoded once.
struct Workbook {
  std::filesystem::path file;
  dw::XlsWorkbook book;
};

Workbook& being_written() {
  static Workbook workbook;
  return workbook;
}

}  // namespace

int f_com_saveasexcel2(const Value& as_file, const dw::DataWindow& adw_data, const Value& ai_sheet_no,
                       const Value& as_sheet_name, std::string* why) {
  const auto fail = [&](std::string reason) {
    if (why) *why = std::move(reason);
    return -1;
  };
  if (why) why->clear();
  if (f_com_isnull(as_file)) return fail("파일 이름이 없습니다");
  const std::string ls_file = as_file.to_string();
  if (!ai_sheet_no.is_number() || ai_sheet_no.as_number() < 1 || ai_sheet_no.as_number() > 32767 ||
      std::trunc(ai_sheet_no.as_number()) != ai_sheet_no.as_number())
    return fail("Worksheet 번호 " + ai_sheet_no.to_string() + "은(는) 1 이상의 정수가 아닙니다");
  const auto li_sheet_no = static_cast<std::size_t>(ai_sheet_no.as_number());
  const std::string ls_sheet = as_sheet_name.is_null() ? std::string() : as_sheet_name.to_string();
  if (std::string problem = dw::xls_sheet_name_problem(ls_sheet); !problem.empty()) return fail(problem);

  std::filesystem::path file;
  try {
    if (ls_file.find('\\') == std::string::npos) {
      const std::string folder = root_file_path + "report";
      const std::filesystem::path dir = app_path(folder);
      std::string reason;
      if (!rt::folder_exists(dir) && !rt::create_folder(dir, &reason))
        return fail("폴더를 만들 수 없습니다 (" + dir.string() + "): " + reason);
      file = app_file(folder, ls_file);
    } else {
      file = app_path(ls_file);
    }
  } catch (const rt::RuntimeError& e) {
    return fail(e.what());
  }

  Workbook& w = being_written();
  // Number 1 starts the workbook afresh, whatever came before it.
  if (li_sheet_no == 1) w = Workbook{file, {}};
  if (w.file != file || w.book.size() != li_sheet_no - 1)
    return fail(file.string() + "의 다음 Worksheet는 " + std::to_string((w.file == file ? w.book.size() : 0) + 1) +
                "번입니다 (" + std::to_string(li_sheet_no) + "번을 요청)");
  if (std::string problem = w.book.add(adw_data.xls_sheet(ls_sheet, true)); !problem.empty()) return fail(problem);
  if (std::string problem = w.book.write(file.string()); !problem.empty()) {
    w.book.remove_last();
    return fail(problem);
  }
  return 1;
}

}  // namespace orvex::app
