// The grid's .xls export: the worksheet of what it shows, and saveas.

#include <filesystem>

#include "host/datawindow/datawindow.h"
#include "host/datawindow/xls_workbook.h"
#include "host/runtime/utf16.h"

namespace orvex::dw {

XlsSheet DataWindow::xls_sheet(std::string name, bool headings) const {
  XlsSheet sheet;
  sheet.name = std::move(name);
  std::vector<const Item*> shown;
  for (const Item* it : shown_items())
    if (it->kind != ItemKind::Button) shown.push_back(it);
  for (const Item* it : shown) sheet.formats.push_back(it->format);
  if (headings) {
    std::vector<Value> head;
    for (const Item* it : shown) {
      // A line break of the header, however written, is one line feed.
      std::string text;
      for (std::size_t i = 0; i < it->header.size(); ++i) {
        const char c = it->header[i];
        if (c == '\r' && i + 1 < it->header.size() && it->header[i + 1] == '\n') continue;
        text += c == '\r' ? '\n' : c;
      }
      head.emplace_back(std::move(text));
    }
    sheet.rows.push_back(std::move(head));
  }
  const GridRows rows = primary_rows();
  for (long r = 1; r <= rows.row_count(); ++r) {
    std::vector<Value> line;
    line.reserve(shown.size());
    for (const Item* it : shown) {
      const int slot =
          it->kind == ItemKind::Column ? it->index : static_cast<int>(def_.columns.size()) + it->index;
      line.push_back(rows.value(slot, r));
    }
    sheet.rows.push_back(std::move(line));
  }
  return sheet;
}

int DataWindow::saveas_excel(const std::string& path, bool headings, std::string* why) const {
  std::u16string stem = rt::to_utf16(std::filesystem::path(path).stem().string());
  if (stem.size() > 31) stem.resize(31);
  if (!stem.empty() && stem.back() >= 0xD800 && stem.back() <= 0xDBFF) stem.pop_back();  // no half pair
  const std::string problem = write_xls(path, {xls_sheet(rt::from_utf16(stem), headings)});
  if (why) *why = problem;
  return problem.empty() ? 1 : -1;
}

}  // namespace orvex::dw
