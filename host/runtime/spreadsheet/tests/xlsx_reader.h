#pragma once
// Workbooks read back by a real reader, Debian's python3-openpyxl: each
// worksheet as "sheet NAME", then each cell that holds something as
// "A1 kind value | format" ("quoted" after it when the cell has the quote
// prefix), kind being number, text, bool or date; a text's line feed shows
// as "\n", a date in ISO form. A file the reader cannot open gives one line
// "error: ...".

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace orvex::spreadsheet::testing {

inline constexpr char kXlsxReader[] = R"PY(
import sys, datetime, openpyxl
try:
    book = openpyxl.load_workbook(sys.argv[1])
except Exception as e:
    print("error: %s" % e)
    sys.exit(0)
only = sys.argv[2] if len(sys.argv) > 2 else None
for ws in book.worksheets:
    if only and ws.title != only:
        continue
    print("sheet %s" % ws.title)
    for row in ws.iter_rows():
        for c in row:
            if c.value is None:
                continue
            v = c.value
            if isinstance(v, bool):
                kind, text = "bool", str(v)
            elif isinstance(v, (int, float)):
                kind, text = "number", repr(v)
            elif isinstance(v, (datetime.datetime, datetime.date, datetime.time)):
                kind, text = "date", v.isoformat()
            else:
                kind, text = "text", str(v).replace("\n", "\\n")
            line = "%s %s %s | %s" % (c.coordinate, kind, text, c.number_format)
            if c.quotePrefix:
                line += " quoted"
            print(line)
)PY";

// The lines the reader prints for the workbook (only the worksheet of that
// name when one is given).
inline std::vector<std::string> read_xlsx(const std::filesystem::path& file, const std::string& only = "") {
  const auto quoted = [](const std::string& s) {
    std::string out = "'";
    for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
  };
  // The reader goes on the command line: no file of its own to share or leave behind.
  std::string command = "/usr/bin/python3 -c " + quoted(kXlsxReader) + " " + quoted(file.string());
  if (!only.empty()) command += " " + quoted(only);
  FILE* p = popen((command + " 2>&1").c_str(), "r");
  std::string output;
  char buf[4096];
  for (std::size_t n; p && (n = std::fread(buf, 1, sizeof buf, p)) > 0;) output.append(buf, n);
  if (p) pclose(p);
  std::vector<std::string> lines;
  for (std::size_t at = 0, end; at < output.size(); at = end + 1) {
    end = output.find('\n', at);
    if (end == std::string::npos) end = output.size();
    lines.push_back(output.substr(at, end - at));
  }
  return lines;
}

}  // namespace orvex::spreadsheet::testing
