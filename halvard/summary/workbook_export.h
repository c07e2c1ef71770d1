#pragma once
// The summary report workbook: six of the summary sheet's pages written,
// cell by cell, into a copy of the report template through the spreadsheet
// program ("excel.application"), saved in the report folder and shown.
//
// Files: the template root_file_path + "\help\Tarsel Report-Template.xlsx"
// (the shipped one is written there when the folder holds none; a site's own
// is never replaced), the report root_file_path + "\report\Tarsel Report-" +
// the database's date and time as "yyyymmdd-hhmmss" + ".xlsx".
//
// Pages, worksheets and cells: Instance to worksheet 2 from B, Performance
// to 3 from B, DB time per second to 4 from B, Object to 5 from A, Segment
// to 6 from A, TOP SQL to 7 from A; grid row r to worksheet row r + 1, in
// the grid's present order. A text that begins with "=", "+", "-", "@" or
// "'" goes over behind an apostrophe, so the cell holds it as a text and no
// spreadsheet program reads it as a formula.
//
// The progress bar: 0 at the start, 10 once the workbook is open, after row
// r of n on worksheet s 18 * (s - 1) + 10 + 18 * r / n (truncated), after
// each page but TOP SQL 18 * s + 10; at the end 100, hidden. Positions
// above 100 are asked for as computed and the bar holds at its maximum.
//
// Nothing is left half done: a report that exists already is neither opened
// nor written; any stop (the template copy, the program that cannot be
// reached, a call it refuses) shows the program again if the export hid it,
// releases the link, removes the unfilled copy, hides the bar, puts the
// arrow pointer back and shows one message naming the step and the reason.

#include "host/datawindow/datawindow.h"
#include <string>

#include "host/runtime/controls.h"

namespace orvex::halvard {

// The grids of the six exported pages, as the sheet holds them.
struct SummaryPages {
  const dw::DataWindow& ins;
  const dw::DataWindow& per;
  const dw::DataWindow& tps;
  const dw::DataWindow& obj;
  const dw::DataWindow& seg;
  const dw::DataWindow& sql;
};

// The export of `cb_report.clicked`. True when the workbook was written and
// shown; false after a stop, which it has told the user about.
bool export_summary_workbook(const SummaryPages& pages, rt::ProgressBar& hpb_stat);

// The shipped template as the bytes of its .xlsx file.
std::string shipped_summary_template();

}  // namespace orvex::halvard
