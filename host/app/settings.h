#pragma once
// The host's settings file: `ini_file_name` ("orvex.ini" in the
// application folder), read at start-up.
//
//   [Option]
//   SQL_TUNING=Y      the SQL tuning worksheet is shown (gb_sql_tuning)
//
// A missing file, section or key leaves the setting off.

namespace orvex::app {

// Reads the settings file into the globals it sets.
void read_host_settings();

}  // namespace orvex::app
