// A grid's script-level save into a file in the Excel form.

#include "host/app/globals.h"
#include "host/app/uo_datawindow.h"
#include "host/runtime/errors.h"

namespace orvex::app {

int uo_datawindow::saveas(const Value& as_file, dw::SaveAsType type, bool headings, std::string* why) const {
  const auto fail = [&](std::string reason) {
    if (why) *why = std::move(reason);
    return -1;
  };
  if (as_file.is_null() || as_file.to_string().empty()) return fail("no file name");
  if (type != dw::SaveAsType::Excel) return fail("this grid saves only in the Excel form");
  std::filesystem::path file;
  try {
    file = app_path(as_file.to_string());
  } catch (const rt::RuntimeError& e) {
    return fail(e.what());
  }
  std::string reason;
  const int result = saveas_excel(file.string(), headings, &reason);
  if (why) *why = reason;
  return result;
}

}  // namespace orvex::app
