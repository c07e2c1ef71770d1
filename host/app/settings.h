#pragma once
// The host's settings file: `ini_file_name` ("orvex.ini" in the
// application folder), read at start-up.
//
//   [Option]
//   SQL_TUNING=Y      the SQL tuning worksheet is shown (gb_sql_tuning)
//   SHOW_SEGMENT_SIZE=Y  sheets that can sum data and segment sizes do so
//                     from the start (gb_show_segment_size)
//   CODE_PAGE=CP949   the ANSI code page that "ANSI" files are written in
//                     (rt::set_ansi_code_page), by its iconv name
//
// A missing file, section or key leaves the setting off, the code page
// CP949.

namespace orvex::app {

// Reads the settings file into the globals it sets.
void read_host_settings();

}  // namespace orvex::app
