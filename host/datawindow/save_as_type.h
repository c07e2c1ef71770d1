#pragma once
// The file forms a grid's `saveas` writes.

namespace orvex::dw {

// Text: tab-separated lines; Excel: an .xls workbook of one worksheet.
enum class SaveAsType { Text, Excel };

}  // namespace orvex::dw
