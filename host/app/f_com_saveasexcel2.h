#pragma once
// `f_com_saveasexcel2`: a workbook written one worksheet at a time, each
// worksheet what a grid shows.

#include <string>

#include "host/datawindow/datawindow.h"
#include "host/runtime/value.h"

namespace orvex::app {

// f_com_saveasexcel2(as_file, adw_data, ai_sheet_no, as_sheet_name):
// number 1 starts the workbook `as_file` with the grid as its worksheet
// `as_sheet_name`; number n adds worksheet n after n - 1 of the workbook
// being written under that name. When the call returns the file holds
// worksheets 1 to n: the host keeps the worksheets of the workbook being
// written and rewrites the file whole, in its place only when complete.
// A name without a folder lands in the report folder (root_file_path +
// "report", made when missing); a name with one is a path as the sheets
// build it (app_path). Each worksheet is the grid's heading row and the rows
// it shows, in its order (DataWindow::xls_sheet).
// 1 on success; -1, with the reason in `why` and the file as it was, for a
// null or empty name, a number that is not the next, a worksheet name a
// workbook cannot take (or one it holds already) or a failed write.
int f_com_saveasexcel2(const Value& as_file, const dw::DataWindow& adw_data, const Value& ai_sheet_no,
                       const Value& as_sheet_name, std::string* why = nullptr);

}  // namespace orvex::app
