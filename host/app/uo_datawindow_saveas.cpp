// A grid's script-level save into a file, in the Excel or the text form (UTF-8).

#include "host/app/globals.h"
#include "host/app/uo_datawindow.h"
#include "host/runtime/errors.h"

namespace orvex::app {

int uo_datawindow::saveas(const Value& as_file, dw::SaveAsType type, bool headings, std::string* why) const {
  const auto fail = [&](std::string reason) {
    if (why) *why = std::move(reason);
    return -1;
  };
  if (as_file.is_null() || as_file.to_string().empty()) return fail("파일 이름이 없습니다");
  std::filesystem::path file;
  try {
    file = app_path(as_file.to_string());
  } catch (const rt::RuntimeError& e) {
    return fail(e.what());
  }
  std::string reason;
  const int result = type == dw::SaveAsType::Excel ? saveas_excel(file.string(), headings, &reason)
                                                   : saveas_text(file.string(), rt::FileEncoding::Utf8, headings, &reason);
  if (why) *why = reason;
  return result;
}

}  // namespace orvex::app
