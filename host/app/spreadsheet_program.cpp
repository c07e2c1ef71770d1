// The spreadsheet program that sheets drive through automation
// ("excel.application") is there from the host's start: showing it hands a
// saved workbook to the desktop's opener, as a shown spreadsheet program
// puts it in front of the user.

#include "host/app/shell_open.h"
#include "host/runtime/spreadsheet/program.h"

namespace orvex::app {

namespace {

const bool registered = [] {
  spreadsheet::register_program([](const std::filesystem::path& file) { shell_open_file(file); });
  return true;
}();

}  // namespace

}  // namespace orvex::app
