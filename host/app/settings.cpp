#include "host/app/settings.h"

#include "host/app/globals.h"
#include "host/runtime/functions.h"
#include "host/runtime/text_file.h"

namespace orvex::app {

void read_host_settings() {
  root_directory();  // sets ini_file_name when no folder was chosen yet
  gb_sql_tuning = rt::upper(rt::profile_string(app_path(ini_file_name), "Option", "SQL_TUNING", "N")) == "Y";
}

}  // namespace orvex::app
