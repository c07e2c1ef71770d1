#pragma once
// .xls files read back by real readers: Debian's python3-xlrd for every
// cell with its kind and number format, LibreOffice headless for a
// spreadsheet program's view (each worksheet converted to CSV).

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace orvex::dw::testing {

// Each worksheet as xlrd reads it: "sheet NAME ROWSxCOLS", then each cell
// that is not empty as "R,C kind value | format" (a line feed as "\n").
inline constexpr char kXlrdReader[] = R"PY(
import sys, xlrd
book = xlrd.open_workbook(sys.argv[1], formatting_info=True)
for sh in book.sheets():
    print("sheet %s %dx%d" % (sh.name, sh.nrows, sh.ncols))
    if len(sys.argv) > 2:
        continue
    for r in range(sh.nrows):
        for c in range(sh.ncols):
            cell = sh.cell(r, c)
            if cell.ctype == xlrd.XL_CELL_EMPTY:
                continue
            fmt = book.format_map[book.xf_list[cell.xf_index].format_key].format_str
            kind = {xlrd.XL_CELL_TEXT: "text", xlrd.XL_CELL_NUMBER: "number", xlrd.XL_CELL_DATE: "date"}[cell.ctype]
            value = cell.value.replace("\n", "\\n") if cell.ctype == xlrd.XL_CELL_TEXT else repr(cell.value)
            print("%d,%d %s %s | %s" % (r, c, kind, value, fmt))
)PY";

inline std::string shell_output(const std::string& command) {
  std::string output;
  FILE* p = popen((command + " 2>&1").c_str(), "r");
  char buf[4096];
  for (std::size_t n; p && (n = std::fread(buf, 1, sizeof buf, p)) > 0;) output.append(buf, n);
  if (p) pclose(p);
  return output;
}

inline std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  for (std::size_t at = 0, end; at < text.size(); at = end + 1) {
    end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(at, end - at));
  }
  return lines;
}

inline std::string quoted(const std::string& s) {
  std::string out = "'";
  for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

// The lines above for the file; with `summary_only` the "sheet" lines alone.
inline std::vector<std::string> xlrd_read_back(const std::filesystem::path& file, bool summary_only = false) {
  // The reader goes on the command line: no file of its own to share or leave behind.
  return lines_of(shell_output("/usr/bin/python3 -c " + quoted(kXlrdReader) + " " + quoted(file.string()) +
                               (summary_only ? " summary" : "")));
}

inline std::optional<std::string> soffice_program() {
  for (const char* p : {"/usr/bin/soffice", "/usr/bin/libreoffice"})
    if (std::filesystem::exists(p)) return std::string(p);
  return std::nullopt;
}

// Every worksheet of the workbook as LibreOffice converts it to CSV (UTF-8,
// comma-separated, texts quoted as it chooses), by worksheet name; nullopt
// when LibreOffice is not installed. `work` is a folder of the caller's.
inline std::optional<std::map<std::string, std::string>> soffice_csv(const std::filesystem::path& file,
                                                                    const std::filesystem::path& work) {
  const std::optional<std::string> program = soffice_program();
  if (!program) return std::nullopt;
  std::filesystem::create_directories(work / "out");
  // A profile of its own, so that runs side by side do not meet.
  const std::string profile = "file://" + (work / "profile").string();
  shell_output(*program + " -env:UserInstallation=" + quoted(profile) +
               " --headless --norestore --convert-to " +
               quoted("csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,true,false,false,-1") +
               " --outdir " + quoted((work / "out").string()) + " " + quoted(file.string()));
  std::map<std::string, std::string> sheets;
  const std::string stem = file.stem().string() + "-";
  for (const auto& e : std::filesystem::directory_iterator(work / "out")) {
    const std::string name = e.path().stem().string();
    if (name.rfind(stem, 0) != 0) continue;
    std::ifstream in(e.path(), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    sheets[name.substr(stem.size())] = text.str();
  }
  return sheets;
}

}  // namespace orvex::dw::testing
