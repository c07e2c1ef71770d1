// The grid's text export: saveas in the text form, one line per row.

#include "host/datawindow/datawindow.h"
#include "host/runtime/text_file.h"

namespace orvex::dw {

int DataWindow::saveas_text(const std::string& path, rt::FileEncoding encoding, bool headings,
                            std::string* why) const {
  std::string text;
  if (headings) {
    for (std::size_t c = 0; c < def_.columns.size(); ++c) text += (c ? "\t" : "") + def_.columns[c].name;
    text += "\r\n";
  }
  const GridRows rows = primary_rows();
  const int columns = static_cast<int>(def_.columns.size());
  for (long r = 1; r <= rows.row_count(); ++r) {
    for (int c = 0; c < columns; ++c) {
      if (c) text += '\t';
      text += rows.value(c, r).to_string();
    }
    text += "\r\n";
  }
  std::string problem;
  const std::optional<std::string> bytes = rt::encode_file_text(text, encoding, &problem);
  if (bytes && rt::write_file_bytes(path, *bytes, &problem)) return 1;
  if (why) *why = problem;
  return -1;
}

}  // namespace orvex::dw
