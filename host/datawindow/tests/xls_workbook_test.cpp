// Workbooks written and read back by Debian's python3-xlrd: names, texts
// (Korean, long, beginning with "="), numbers and date-times with their
// formats, nulls, the row limit reached, and each limit refused with nothing
// written.

#include "host/datawindow/xls_workbook.h"

#include "host/datawindow/tests/grid_fixture.h"
#include "host/runtime/tests/temp_folder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace orvex::dw {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Each worksheet as xlrd reads it: "sheet NAME ROWSxCOLS", then each cell
// that is not empty as "R,C kind value | format" (a line feed as "\n").
constexpr char kReader[] = R"PY(
import sys, xlrd
book = xlrd.open_workbook(sys.argv[1], formatting_info=True)
for sh in book.sheets():
    print("sheet %s %dx%d" % (sh.name, sh.nrows, sh.ncols))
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

class XlsWorkbook : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = orvex::unique_temp_folder("orvex_xls");
  }
  void TearDown() override { std::filesystem::remove_all(dir); }

  std::vector<std::string> read_back(const std::string& path, bool summary_only = false) {
    const std::string script = dir + "/read.py";
    std::ofstream(script) << kReader;
    std::vector<std::string> lines;
    FILE* p = popen(("/usr/bin/python3 " + script + " " + path + " 2>&1").c_str(), "r");
    std::string output;
    char buf[4096];
    for (std::size_t n; p && (n = std::fread(buf, 1, sizeof buf, p)) > 0;) output.append(buf, n);
    if (p) pclose(p);
    for (std::size_t at = 0, end; at < output.size(); at = end + 1) {
      end = output.find('\n', at);
      if (end == std::string::npos) end = output.size();
      const std::string line = output.substr(at, end - at);
      if (!summary_only || line.rfind("sheet ", 0) == 0) lines.push_back(line);
    }
    return lines;
  }
  std::vector<std::string> files() const {
    std::vector<std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(dir))
      if (e.path().filename() != "read.py") out.push_back(e.path().filename().string());
    return out;
  }

  std::string dir;
};

TEST_F(XlsWorkbook, OneCellReadsBack) {
  const std::string path = dir + "/one.xls";
  ASSERT_EQ(write_xls(path, {{"one", {}, {{Value("x")}}}}), "");
  EXPECT_THAT(read_back(path), ElementsAre("sheet one 1x1", "0,0 text x | General"));
  EXPECT_GE(std::filesystem::file_size(path), 4096u + 512u);
}

TEST_F(XlsWorkbook, CellsKeepTheirKindsValuesAndFormats) {
  const std::string path = dir + "/cells.xls";
  XlsSheet s{"값", {"[general]", "#,##0", "#,##0.00 ", "0.000", ""}, {}};
  s.rows.push_back({Value("이름"), Value("Count\nrows"), Value("Avg"), Value("Ratio"), Value("When")});
  s.rows.push_back({Value("한글 텍스트"), Value(1234567.891), Value(0.125), Value(2.5),
                    Value(DateTime::from_civil(2026, 3, 15, 10, 30, 5))});
  s.rows.push_back({Value("=1+1"), Value(), Value(0), Value(true), Value()});
  ASSERT_EQ(write_xls(path, {s}), "");
  EXPECT_THAT(read_back(path),
              ElementsAre("sheet 값 3x5", "0,0 text 이름 | General", "0,1 text Count\\nrows | General",
                          "0,2 text Avg | General", "0,3 text Ratio | General", "0,4 text When | General",
                          "1,0 text 한글 텍스트 | General", "1,1 number 1234567.891 | #,##0",
                          "1,2 number 0.125 | #,##0.00", "1,3 number 2.5 | 0.000",
                          "1,4 date 46096.43755787037 | yyyy-mm-dd hh:mm:ss", "2,0 text =1+1 | General",
                          "2,2 number 0.0 | #,##0.00", "2,3 number 1.0 | 0.000"));
}

TEST_F(XlsWorkbook, ManyWorksheetsLongTextsAndTheRowLimit) {
  const std::string path = dir + "/many.xls";
  std::vector<XlsSheet> sheets;
  std::string long_text(kXlsMaxText - 1, 'a');
  long_text += "끝";  // 32,767 characters, split over several CONTINUE records
  sheets.push_back({"long", {}, {{Value(long_text)}, {Value(std::string(20000, 'b'))}}});
  XlsSheet full{"full", {"#,##0"}, {}};
  for (std::size_t r = 0; r < kXlsMaxRows; ++r) full.rows.push_back({Value(static_cast<long long>(r))});
  sheets.push_back(full);
  sheets.push_back({"empty", {}, {}});
  ASSERT_EQ(write_xls(path, sheets), "");
  EXPECT_THAT(read_back(path, true), ElementsAre("sheet long 2x1", "sheet full 65536x1", "sheet empty 0x0"));
  const auto cells = read_back(path);
  ASSERT_GE(cells.size(), 3u);
  EXPECT_TRUE(cells[1] == "0,0 text " + long_text + " | General") << cells[1].substr(0, 200);
  EXPECT_EQ(cells.back(), "sheet empty 0x0");
}

TEST_F(XlsWorkbook, RefusesWhatItCannotHoldAndWritesNothing) {
  const std::string path = dir + "/bad.xls";
  std::ofstream(path) << "old";
  XlsSheet rows{"rows", {}, std::vector<std::vector<Value>>(kXlsMaxRows + 1, {Value(1)})};
  XlsSheet columns{"cols", {}, {std::vector<Value>(kXlsMaxColumns + 1, Value(1))}};
  XlsSheet text{"text", {}, {{Value(std::string(kXlsMaxText + 1, 'x'))}}};
  const struct {
    std::vector<XlsSheet> sheets;
    const char* reason;
  } cases[] = {
      {{}, "needs a worksheet"},
      {{{"", {}, {}}}, "cannot be empty"},
      {{{std::string(32, 'n'), {}, {}}}, "longer than 31"},
      {{{"a/b", {}, {}}}, "holds one of"},
      {{{"a[1]", {}, {}}}, "holds one of"},
      {{{"Page", {}, {}}, {"PAGE", {}, {}}}, "used twice"},
      {{rows}, "at most 65536"},
      {{columns}, "at most 256"},
      {{text}, "more than 32767"},
  };
  for (const auto& c : cases) EXPECT_THAT(write_xls(path, c.sheets), HasSubstr(c.reason));
  EXPECT_THAT(files(), ElementsAre("bad.xls"));
  std::ifstream in(path);
  std::string kept;
  in >> kept;
  EXPECT_EQ(kept, "old");

  // A folder that is not there: the reason names the file.
  EXPECT_THAT(write_xls(dir + "/none/x.xls", {{"x", {}, {}}}), HasSubstr(dir + "/none/x.xls"));
  // A file that cannot be replaced leaves the folder as it was.
  if (geteuid() != 0) {
    chmod(dir.c_str(), 0500);
    EXPECT_NE(write_xls(path, {{"x", {}, {}}}), "");
    chmod(dir.c_str(), 0700);
    EXPECT_THAT(files(), ElementsAre("bad.xls"));
  }
}

// A workbook grown a worksheet at a time, one taken back after a failed
// write: the file holds exactly the worksheets kept, their texts and formats.
TEST_F(XlsWorkbook, AWorkbookGrowsAWorksheetAtATime) {
  const std::string path = dir + "/grown.xls";
  dw::XlsWorkbook book;
  ASSERT_EQ(book.add({"one", {"", "#,##0"}, {{Value("shared"), Value(5)}}}), "");
  ASSERT_EQ(book.write(path), "");
  ASSERT_EQ(book.add({"two", {"", "0.000"}, {{Value("only in two"), Value(1.5)}}}), "");
  EXPECT_NE(book.write(dir + "/none/grown.xls"), "");
  book.remove_last();
  EXPECT_THAT(book.add({"ONE", {}, {}}), HasSubstr("used twice"));
  ASSERT_EQ(book.add({"three", {"[general]", "#,##0.00 "}, {{Value("shared"), Value(2.5)}, {Value("new")}}}), "");
  ASSERT_EQ(book.write(path), "");
  EXPECT_EQ(book.size(), 2u);
  EXPECT_THAT(read_back(path), ElementsAre("sheet one 1x2", "0,0 text shared | General", "0,1 number 5.0 | #,##0",
                                           "sheet three 2x2", "0,0 text shared | General",
                                           "0,1 number 2.5 | #,##0.00", "1,0 text new | General"));
}

TEST_F(XlsWorkbook, AGridSavesWhatItShowsInItsOrder) {
  DataWindow dw;
  dw.set_dataobject(testing::session_object());
  testing::load(dw, testing::session_rows());
  ASSERT_EQ(dw.setfilter("inst_id = 2"), 1);
  dw.filter();
  ASSERT_EQ(dw.setsort("sid desc"), 1);
  dw.sort();
  const std::string path = dir + "/Manual_AWR_sim_20260305_090701-20260305_100802_dbtime.xls";
  std::string why;
  ASSERT_EQ(dw.saveas_excel(path, true, &why), 1) << why;
  // The name cut to 31 characters; the filtered rows left out, nulls no cell.
  EXPECT_THAT(read_back(path),
              ElementsAre("sheet Manual_AWR_sim_20260305_090701- 3x8", "0,0 text Inst | General",
                          "0,1 text SID | General", "0,2 text User\\nName | General", "0,3 text Module | General",
                          "0,4 text Wait Time | General", "0,5 text Logon Time | General",
                          "0,6 text Wait Class | General", "0,7 text Row Wait Object | General",
                          "1,0 number 2.0 | General", "1,1 number 200.0 | ###", "1,2 text SCOTT | General",
                          "1,3 text sqlplus | General", "1,4 number 40.0 | #,##0",
                          "1,5 date 46083.37465277778 | yyyy-mm-dd hh:mm:ss", "1,6 text Application | General",
                          "1,7 text SCOTT.DEPT | General", "2,0 number 2.0 | General", "2,1 number 50.0 | ###",
                          "2,2 text SYS | General", "2,5 date 46083.375 | yyyy-mm-dd hh:mm:ss",
                          "2,6 text Idle | General"));
  // A name a worksheet cannot have fails with the reason.
  EXPECT_EQ(dw.saveas_excel(dir + "/a[1].xls", false, &why), -1);
  EXPECT_THAT(why, HasSubstr("holds one of"));
}

}  // namespace
}  // namespace orvex::dw
