#include "host/app/settings.h"

#include "host/app/globals.h"
#include "host/runtime/functions.h"
#include "host/runtime/code_page.h"
#include "host/runtime/text_file.h"

namespace orvex::app {

void read_host_settings() {
  root_directory();  // sets ini_file_name when no folder was chosen yet
  const std::filesystem::path file = app_path(ini_file_name);
  gb_sql_tuning = rt::upper(rt::profile_string(file, "Option", "SQL_TUNING", "N")) == "Y";
  gb_show_segment_size = rt::upper(rt::profile_string(file, "Option", "SHOW_SEGMENT_SIZE", "N")) == "Y";
  rt::set_ansi_code_page(rt::profile_string(file, "Option", "CODE_PAGE", "CP949"));
}

}  // namespace orvex::app
