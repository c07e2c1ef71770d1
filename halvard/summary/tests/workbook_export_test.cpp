// The summary workbook export on grids built from small fixtures with the
// pages' columns: the calls it makes of the spreadsheet program, the bar's
// positions, the cells it fills (read back by openpyxl), the file names,
// a second export in one run, and each way it can stop with what it leaves.

#include "halvard/summary/workbook_export.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "halvard/summary/tests/summary_fixture.h"
#include "host/app/tests/sheet_test.h"
#include "host/runtime/oleobject.h"
#include "host/runtime/spreadsheet/package.h"
#include "host/runtime/spreadsheet/program.h"
#include "host/runtime/spreadsheet/tests/xlsx_reader.h"

namespace orvex::halvard {
namespace {

using ::testing::AllOf;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;
using ::testing::StartsWith;
using spreadsheet::testing::read_xlsx;

// A page's grid: the columns its objects have, in their order (with those
// the export leaves out), as text, number, date or date-time columns.
dw::ObjectDef page(const std::string& name, const std::vector<std::pair<std::string, dw::Type>>& columns) {
  // The order counts: rows are appended by position in this list, and the expected cells follow
  // the same order.
  dw::ObjectDef def{.name = name};
  for (const auto& [c, t] : columns) def.columns.push_back({.name = c, .type = t});
  return def;
}

constexpr dw::Type T = dw::Type::Text, N = dw::Type::Number, D = dw::Type::Date, DT = dw::Type::DateTime;

// Counts from 1, so numbered("wait", 5) gives wait1 to wait5, all numeric.
std::vector<std::pair<std::string, dw::Type>> numbered(const std::string& stem, int n) {
  std::vector<std::pair<std::string, dw::Type>> out;
  for (int i = 1; i <= n; ++i) out.push_back({stem + std::to_string(i), N});
  return out;
}

// Takes a by value and appends b to that copy, so calls can be nested, as the tps grid does to
// join three lists.
std::vector<std::pair<std::string, dw::Type>> columns_of(std::vector<std::pair<std::string, dw::Type>> a,
                                                     const std::vector<std::pair<std::string, dw::Type>>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The object grid's 18 count columns in grid order. With sort_order left out, seven cells A to G
// come before them, so the first lands in H and the last in Y.
const std::vector<std::string> kObjectCounts = {"cnt_tab",  "cnt_tab_part", "cnt_tab_subpart", "cnt_ind",  "cnt_ind_part",
                                                "cnt_ind_subpart", "cnt_func", "cnt_proc",  "cnt_pkg", "cnt_trg",
                                                "cnt_view", "cnt_syn",  "cnt_seq", "cnt_mv", "cnt_dblink",
                                                "cnt_job",  "cnt_type", "cnt_clst"};

// Gives the tests six grids with no rows, a progress bar and a temporary root directory. A test
// appends rows, calls run, and then looks at the files under root, the runtime's logs and the
// cells of the written workbook. Root is new for each test, so reports cannot collide although the
// clock gives them the same name.
class WorkbookExport : public app::testing::SheetTest {
 protected:
  void SetUp() override {
    SheetTest::SetUp();
    // mkdtemp writes the unique suffix over the six X in place, so this has to be a writable
    // array.
    char tmpl[] = "/tmp/orvex_summary_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    root = tmpl;
    app::set_root_directory(root);
    // The export puts item_name in column B and inst1 to inst3 in C to E; item_type gets no cell,
    // as column A belongs to the template.
    ins.set_dataobject(page("d_ins", {{"item_type", T}, {"item_name", T}, {"inst1", T}, {"inst2", T}, {"inst3", T}}));
    // stat_no and stat_type are not written: stat_disp_name goes to B, val_tot to D, val_prcnt to
    // E and val_ps to F.
    per.set_dataobject(page("d_per", {{"stat_no", N}, {"stat_type", T}, {"stat_disp_name", T}, {"stat_unit", T},
                                      {"val_tot", N}, {"val_prcnt", N}, {"val_ps", N}, {"val_memo", T}}));
    // 3 + 5 + 5 makes thirteen columns, which matches the template's captions up to M1 (SQL5).
    tps.set_dataobject(page("d_tps", columns_of(columns_of({{"hrs", T}, {"wait_time", N}, {"cpu_time", N}}, numbered("wait", 5)),
                                            numbered("sql", 5))));
    std::vector<std::pair<std::string, dw::Type>> obj_cols = {
        {"sort_order", N},     {"username", T},       {"create_time", T}, {"default_tablespace", T},
        {"create_dt", D},      {"account_status", T}, {"lock_date", D},   {"data_size", N}};
    for (const std::string& c : kObjectCounts) obj_cols.push_back({c, N});
    obj.set_dataobject(page("d_obj", obj_cols));
    seg.set_dataobject(page("d_seg", {{"no", N}, {"owner", T}, {"table_name", T}, {"entity_name", T},
                                      {"logical_reads", N}, {"logical_reads_rate", N}, {"physical_reads", N},
                                      {"physical_reads_rate", N}, {"db_block_changes", N}, {"row_lock_waits", N}}));
    // The first 24 columns are written, from A to sql_text in X; term_days comes last and gets no
    // cell, so it shifts nothing.
    sql.set_dataobject(page("d_sql", {{"no", N},       {"sql_id", T},  {"schema_name", T}, {"module", T},
                                      {"time_rt", N},  {"sexec", N},   {"stime", N},       {"scpu", N},
                                      {"swait", N},    {"fr_dtm", DT}, {"to_dtm", DT},     {"aexec_per_day", N},
                                      {"atime", N},    {"acpu", N},    {"await", N},       {"arows", N},
                                      {"agets", N},    {"aread", N},   {"aiowait", N},     {"srows", N},
                                      {"sgets", N},    {"sread", N},   {"siowait", N},     {"sql_text", T},
                                      {"term_days", N}}));
    // Starts hidden, as on the sheet, whose open hides it.
    hpb_stat.set_visible(false);
  }
  void TearDown() override {
    SheetTest::TearDown();
    std::filesystem::remove_all(root);
  }

  // The order decides the worksheets: ins fills worksheet 2 and sql worksheet 7, as worksheet 1 is
  // the cover.
  bool run() { return export_summary_workbook({ins, per, tps, obj, seg, sql}, hpb_stat); }

  // The default stamp is the time the tests run at unless they call set_clock.
  std::filesystem::path report(const std::string& stamp = "20260315-103000") const {
    return root / "report" / ("Tarsel Report-" + stamp + ".xlsx");
  }
  std::filesystem::path template_file() const { return root / "help" / "Tarsel Report-Template.xlsx"; }
  // A missing report folder counts as no reports, so a test can ask for an empty list after an
  // export that stopped early.
  std::vector<std::string> reports() const {
    std::vector<std::string> out;
    if (std::filesystem::is_directory(root / "report"))
      for (const auto& e : std::filesystem::directory_iterator(root / "report")) out.push_back(e.path().filename().string());
    // directory_iterator gives no fixed order.
    std::sort(out.begin(), out.end());
    return out;
  }
  // Binary mode keeps the bytes exact. A file that cannot be opened gives an empty string and no
  // failure.
  static std::string bytes_of(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // The calls of one export from opening the copy on, with the report's
  // path and name written as PATH and NAME.
  std::vector<std::string> calls(const std::filesystem::path& file) const {
    std::vector<std::string> out;
    for (std::string c : rt::automation_calls()) {
      // The full path has to be replaced before the bare name: it ends in the name, so the other
      // way round it would become a folder followed by NAME and PATH would no longer match.
      for (const auto& [from, to] : {std::pair{file.string(), std::string("PATH")},
                                     std::pair{file.filename().string(), std::string("NAME")}})
        for (std::size_t at; (at = c.find(from)) != std::string::npos;) c.replace(at, from.size(), to);
      out.push_back(c);
    }
    return out;
  }
  std::filesystem::path root;
  dw::DataWindow ins, per, tps, obj, seg, sql;
  rt::ProgressBar hpb_stat{"hpb_stat"};
};

// With no rows the export still activates six worksheets and saves, so the report must equal the
// template.
TEST_F(WorkbookExport, EmptyGridsGiveTheTemplateSavedAndShown) {
  ASSERT_TRUE(run());
  // The folders and the template a fresh installation lacks are made.
  ASSERT_TRUE(std::filesystem::is_regular_file(template_file()));
  EXPECT_THAT(reports(), ElementsAre("Tarsel Report-20260315-103000.xlsx"));
  // The first connect looks for a running program and gives -5, as none runs, so a new one is
  // started. No range call stands between the worksheets because no grid has a row.
  EXPECT_THAT(calls(report()),
              ElementsAre("connecttoobject(\"\", \"excel.application\") = -5",
                          "connecttonewobject(\"excel.application\") = 0", "workbooks.open(\"PATH\")",
                          "application.visible = false", "application.workbooks(\"NAME\").activate",
                          "application.workbooks(\"NAME\").worksheets(2).activate",
                          "application.workbooks(\"NAME\").worksheets(3).activate",
                          "application.workbooks(\"NAME\").worksheets(4).activate",
                          "application.workbooks(\"NAME\").worksheets(5).activate",
                          "application.workbooks(\"NAME\").worksheets(6).activate",
                          "application.workbooks(\"NAME\").worksheets(7).activate", "activeworkbook.save",
                          "application.visible = true", "workbooks.open(\"PATH\")", "disconnectobject() = 0"));
  // An empty grid adds no row positions, so the bar steps by 18 from 46 to 118 and then goes to
  // the closing 100.
  EXPECT_EQ(hpb_stat.positions_set(), (std::vector<long>{0, 10, 46, 64, 82, 100, 118, 100}));
  EXPECT_FALSE(hpb_stat.visible());
  EXPECT_THAT(rt::runtime().pointer_log(), ElementsAre(rt::Pointer::HourGlass, rt::Pointer::Arrow));
  EXPECT_THAT(message_texts(), IsEmpty());
  // Shown once, through the desktop's opener.
  EXPECT_THAT(rt::runtime().host_calls(), ElementsAre("shell_open: " + report().string()));
  // Every part is the template's, byte for byte.
  const auto tmpl = spreadsheet::Package::read(template_file()), made = spreadsheet::Package::read(report());
  // Both packages are dereferenced below, so an unreadable one has to end the test here.
  ASSERT_TRUE(tmpl && made);
  // The count catches a part the export added, which the loop over the template's parts would not
  // notice.
  ASSERT_EQ(made->parts().size(), tmpl->parts().size());
  for (const spreadsheet::Part& p : tmpl->parts()) EXPECT_EQ(made->find(p.name)->bytes, p.bytes) << p.name;
}

// The root starts empty, so the template read here is the one that run wrote itself.
TEST_F(WorkbookExport, TheShippedTemplateHasTheCoverAndThePagesCaptions) {
  ASSERT_TRUE(run());
  const std::vector<std::string> lines = read_xlsx(template_file());
  EXPECT_THAT(lines, Contains("sheet Tarsel Report"));
  // Mostly the last caption of a sheet, which also shows its width: E, G, M, Y, J and X. A2 to A25
  // hold the 24 hours 00 to 23.
  for (const char* line : {"sheet Instance", "B1 text 항목명 | General", "E1 text Node 3 | General",
                           "sheet Performance", "G1 text 비고 | General", "sheet 초당 DB time", "A1 text 시간 | General",
                           "A2 text 00 | General", "A25 text 23 | General", "M1 text SQL5 | General", "sheet Object",
                           "Y1 text Cluster | General", "sheet Segment", "J1 text Row Lock Waits | General",
                           "sheet TOP SQL", "X1 text SQL Text | General"})
    EXPECT_THAT(lines, Contains(line));
  EXPECT_THAT(lines, Not(Contains(HasSubstr("error"))));
}

TEST_F(WorkbookExport, RowsFillTheirCellsAndMoveTheBar) {
  for (const char* item : {"DB Name", "Version", "CPU Count"})
    ins.append_row({Value("Database"), Value(item), Value(std::string(item) + " 1"), Value("x"), Value()});
  // The last row holds 7 * 1000.5 = 7003.5 and lands in sheet row 8, one below its grid row,
  // because row 1 has the captions.
  for (int r = 1; r <= 7; ++r)
    per.append_row({Value(r), Value("Load"), Value("Stat " + std::to_string(r)), Value("/s"), Value(r * 1000.5),
                    Value(), Value(0.25), Value("")});
  ASSERT_TRUE(run());
  // A sheet has a share of 18, Instance from 28 and Performance from 46. Three rows add 6 each:
  // 34, 40, 46. Seven rows add 18/7 each, truncated: 46 + 2.57 gives 48 and 46 + 5.14 gives 51.
  // The doubled 46 and 64 are the last row of a sheet followed by the step to the next.
  EXPECT_EQ(hpb_stat.positions_set(),
            (std::vector<long>{0, 10, 34, 40, 46, 46, 48, 51, 53, 56, 58, 61, 64, 64, 82, 100, 118, 100}));
  const std::vector<std::string> c = calls(report());
  // Six calls come before the first cell: two connects, the open, visible = false, and the
  // activation of the workbook and of worksheet 2. Four cells then take a select and an assignment
  // each, which makes indexes 6 to 13.
  const std::vector<std::string> first_row(c.begin() + 6, c.begin() + 14);
  EXPECT_THAT(first_row, ElementsAre("worksheets(2).range(\"B2\").select", "activecell.formular1c1 = \"DB Name\"",
                                     "worksheets(2).range(\"C2\").select", "activecell.formular1c1 = \"DB Name 1\"",
                                     "worksheets(2).range(\"D2\").select", "activecell.formular1c1 = \"x\"",
                                     "worksheets(2).range(\"E2\").select", "activecell.formular1c1 = null"));
  // The full list is compared, so it also rules out a cell in A2 and one for the null inst3.
  EXPECT_THAT(read_xlsx(report(), "Instance"),
              ElementsAre("sheet Instance", "B1 text 항목명 | General", "C1 text Node 1 | General",
                          "D1 text Node 2 | General", "E1 text Node 3 | General", "B2 text DB Name | General",
                          "C2 text DB Name 1 | General", "D2 text x | General", "B3 text Version | General",
                          "C3 text Version 1 | General", "D3 text x | General", "B4 text CPU Count | General",
                          "C4 text CPU Count 1 | General", "D4 text x | General"));
  const std::vector<std::string> perf = read_xlsx(report(), "Performance");
  EXPECT_THAT(perf, Contains("B2 text Stat 1 | General"));
  EXPECT_THAT(perf, Contains("D8 number 7003.5 | #,##0.0"));
  EXPECT_THAT(perf, Contains("F8 number 0.25 | #,##0.00"));
  EXPECT_THAT(perf, Not(Contains(HasSubstr("E8 "))));   // a null item: an empty cell
  EXPECT_THAT(perf, Not(Contains(HasSubstr("A2 "))));   // column A is the template's
}

// A cell must take its kind from the value's type and not from how its text looks.
TEST_F(WorkbookExport, EachTypeOfValueLandsAsItIsAndNoTextBecomesAFormula) {
  // In grid order: sort_order, then the values for A to G. The fifth value is a real date while
  // the third is a text in the shape of one, and the null is lock_date, cell F.
  std::vector<Value> row = {Value(1), Value("SCOTT"), Value("2024-01-02 03:04"), Value("USERS"),
                            Value::date(DateTime::from_civil(2024, 1, 2)), Value("OPEN"), Value(), Value(1234.5)};
  // The counts 1 to 18 all differ, so a shifted column would show in H2 or Y2.
  for (std::size_t i = 0; i < kObjectCounts.size(); ++i) row.push_back(Value(static_cast<int>(i + 1)));
  obj.append_row(row);
  // A spreadsheet treats the first character of the first five specially: =, +, - and @ can begin
  // a formula, and a leading apostrophe marks text. The sixth is there for comparison.
  const std::vector<std::string> texts = {"=1+1", "+SUM(A1)", "-2", "@cmd", "'kept", "plain"};
  for (std::size_t i = 0; i < texts.size(); ++i) {
    // The text goes into schema_name, module and sql_text, cells C, D and X. The seven nulls are
    // atime to aiowait, cells M to S, and the final 2 is term_days.
    std::vector<Value> s = {Value(static_cast<int>(i + 1)), Value("a" + std::to_string(i)), Value(texts[i]),
                            Value(texts[i]), Value(0.125), Value(3), Value(4), Value(5), Value(6),
                            Value(DateTime::from_civil(2024, 1, 31, 23, 59)), Value(DateTime::from_civil(2024, 2, 1)),
                            Value(1.5), Value(), Value(), Value(), Value(), Value(), Value(), Value(), Value(7),
                            Value(8), Value(9), Value(10), Value(texts[i]), Value(2)};
    sql.append_row(s);
  }
  ASSERT_TRUE(run());
  // Keeps the cells of sheet rows 1 and 2 by asking for the digit and a space right after a
  // one-letter column, which works because the sheet ends at Y.
  std::vector<std::string> object_row;
  for (const std::string& line : read_xlsx(report(), "Object"))
    if (line.find("1 ") == 1 || line.find("2 ") == 1) object_row.push_back(line);
  std::vector<std::string> want = {
      "A1 text User Name | General", "B1 text Create Time | General", "C1 text Default Tablespace | General",
      "D1 text Create Date | General", "E1 text Account Status | General", "F1 text Lock Date | General",
      "G1 text Data Size | General"};
  EXPECT_THAT(std::vector<std::string>(object_row.begin(), object_row.begin() + 7), ElementsAreArray(want));
  // Row 1 has 25 captions, A to Y, so the cells of row 2 begin at index 25.
  const std::vector<std::string> row2(object_row.begin() + 25, object_row.end());
  ASSERT_EQ(row2.size(), 24u);  // A to Y but the null lock date
  // Index and column agree up to E at 4; F is missing, so G is at 5, H at 6 and Y at 23.
  EXPECT_EQ(row2[0], "A2 text SCOTT | General");
  EXPECT_EQ(row2[1], "B2 text 2024-01-02 03:04 | General");   // a text that looks like a date stays a text
  EXPECT_EQ(row2[3], "D2 date 2024-01-02T00:00:00 | yyyy-mm-dd");
  EXPECT_EQ(row2[5], "G2 number 1234.5 | #,##0");
  EXPECT_EQ(row2[6], "H2 number 1 | #,###");
  EXPECT_EQ(row2[23], "Y2 number 18 | #,###");

  const std::vector<std::string> top = read_xlsx(report(), "TOP SQL");
  for (std::size_t i = 0; i < texts.size(); ++i) {
    const std::string r = std::to_string(i + 2);
    // The first five cells carry the quoted mark. The text itself is stored whole, so 'kept still
    // has its apostrophe.
    const std::string quoted = i < 5 ? " quoted" : "";
    EXPECT_THAT(top, Contains("C" + r + " text " + texts[i] + " | General" + quoted));
    EXPECT_THAT(top, Contains("X" + r + " text " + texts[i] + " | General" + quoted));
  }
  // Stored as the fraction 0.125, which this format shows as 12.5%.
  EXPECT_THAT(top, Contains("E2 number 0.125 | 0.0%"));
  EXPECT_THAT(top, Contains("J2 date 2024-01-31T23:59:00 | yyyy-mm-dd hh:mm"));
  EXPECT_THAT(top, Not(Contains(HasSubstr("M2 "))));   // no executions: the averages are empty
  EXPECT_THAT(top, Not(Contains(HasSubstr("Y2 "))));   // term_days is not exported
  // The workbook holds no formula anywhere.
  const auto made = spreadsheet::Package::read(report());
  ASSERT_TRUE(made);
  for (const spreadsheet::Part& p : made->parts()) EXPECT_THAT(p.bytes, Not(HasSubstr("<f>"))) << p.name;
}

TEST_F(WorkbookExport, AGridOfMoreRowsThanA16BitCounterHoldsIsExportedWhole) {
  // Three more than 32767, the largest signed 16-bit value.
  constexpr long kRows = 32770;
  // The row number in item_name is the one value of a row, so a row gives one cell, in column B.
  for (long r = 1; r <= kRows; ++r) ins.append_row({Value(), Value(r), Value(), Value(), Value()});
  ASSERT_TRUE(run());
  const std::vector<std::string> lines = read_xlsx(report(), "Instance");
  EXPECT_EQ(lines.back(), "B32771 text 32770 | General");
  // Five lines for the sheet name and the captions B1 to E1, then one line per row.
  EXPECT_EQ(lines.size(), 5u + kRows);
  // Positions 0 and 10 come first, so grid row r is at index 1 + r.
  EXPECT_EQ(hpb_stat.positions_set()[2], 28);   // after row 1 of 32,770: 28.0005, truncated
  EXPECT_EQ(hpb_stat.positions_set()[1 + kRows], 46);
}

TEST_F(WorkbookExport, NamesTheFileByTheDatabaseClockAndExportsAgainInTheSameProgram) {
  // One second before midnight at a month's end, so the next second changes both day and month in
  // the file name.
  set_clock(DateTime::from_civil(2024, 1, 31, 23, 59, 59));
  ins.append_row({Value("Database"), Value("first"), Value("1"), Value(), Value()});
  ASSERT_TRUE(run());
  EXPECT_THAT(reports(), ElementsAre("Tarsel Report-20240131-235959.xlsx"));
  const std::string first = bytes_of(report("20240131-235959"));

  // Another click in the same second: the report is there, so nothing is
  // opened nor written and the user is told which file it is.
  const std::size_t calls_before = rt::automation_calls().size();
  // The data changes, so a report that was overwritten would no longer match the bytes kept in
  // first.
  ins.setitem(1, "item_name", Value("second"));
  EXPECT_FALSE(run());
  EXPECT_THAT(message_texts(), ElementsAre(": 보고서 파일이 이미 있습니다.\nTarsel Report-20240131-235959.xlsx"));
  // No new call at all: the refusal comes before the attempt to connect.
  EXPECT_EQ(rt::automation_calls().size(), calls_before);
  EXPECT_EQ(bytes_of(report("20240131-235959")), first);
  EXPECT_FALSE(hpb_stat.visible());
  EXPECT_EQ(rt::runtime().pointer(), rt::Pointer::Arrow);

  // A second later: a new file, in the program that runs already.
  set_clock(DateTime::from_civil(2024, 2, 1, 0, 0, 0));
  ASSERT_TRUE(run());
  EXPECT_THAT(reports(), ElementsAre("Tarsel Report-20240131-235959.xlsx", "Tarsel Report-20240201-000000.xlsx"));
  // calls_before is the index of this export's first call. It gives 0 and not -5, because the
  // program started by the first export still runs and is used again.
  EXPECT_EQ(rt::automation_calls()[calls_before], "connecttoobject(\"\", \"excel.application\") = 0");
  EXPECT_THAT(read_xlsx(report("20240201-000000"), "Instance"), Contains("B2 text second | General"));
  EXPECT_THAT(read_xlsx(report("20240131-235959"), "Instance"), Contains("B2 text first | General"));
  // Two reports were shown; the refused run between them opened nothing.
  EXPECT_EQ(rt::runtime().host_calls().size(), 2u);
}

// A report folder that takes no file: the message names the report that
// could not be written, not the template it was to be copied from.
TEST_F(WorkbookExport, AReportThatCannotBeWrittenIsNamed) {
  ins.append_row({Value("Database"), Value("DB Name"), Value("ORCL"), Value(), Value()});
  // /proc takes no new file, whoever asks.
  std::filesystem::remove_all(root / "report");
  // The link makes the folder exist while creating a file in it fails. TearDown's remove_all
  // removes the link itself and does not follow it into /proc.
  std::filesystem::create_directory_symlink("/proc", root / "report");
  EXPECT_FALSE(run());
  ASSERT_EQ(message_texts().size(), 1u);
  EXPECT_THAT(message_texts()[0], StartsWith(": 엑셀 보고서를 만들 수 없습니다.\n보고서 파일 " + report().string() + ": "));
  // The template lies under help, so that word would mean the message names the wrong file.
  EXPECT_THAT(message_texts()[0], Not(HasSubstr("help")));
  EXPECT_TRUE(std::filesystem::is_regular_file(template_file()));
}

// Three failing exports run one after another in the same root. After each, the same must hold:
// one message, no report, the arrow pointer, a hidden bar and an untouched template.
TEST_F(WorkbookExport, EveryStopLeavesNothingHalfDone) {
  // Two cases write the template themselves, before a run could have made the folder.
  std::filesystem::create_directories(root / "help");
  ins.append_row({Value("Database"), Value("DB Name"), Value("ORCL"), Value(), Value()});
  // A site's template of three worksheets.
  spreadsheet::Package three;
  const std::string shipped = shipped_summary_template();
  {
    auto p = spreadsheet::Package::from_bytes(shipped);
    ASSERT_TRUE(p);
    // Copies the parts and changes just xl/workbook.xml, the list of sheets. The other worksheet
    // parts stay in the package but are no longer listed, so the program counts three.
    for (const spreadsheet::Part& part : p->parts()) {
      std::string b = part.bytes;
      if (part.name == "xl/workbook.xml") {
        for (int n = 4; n <= 7; ++n) {
          const std::string tag = "<sheet name=";
          // From the id it goes back to the start of the sheet tag and forward past its closing
          // "/>", so the whole element is cut. The search is done anew for each n because the
          // erase moves the positions.
          const std::size_t at = b.find("r:id=\"rId" + std::to_string(n) + "\"");
          const std::size_t start = b.rfind(tag, at), end = b.find("/>", at) + 2;
          b.erase(start, end - start);
        }
      }
      three.put(part.name, b);
    }
  }
  struct Case {
    const char* what;
    // Prepares the fault. It is called after the runtime's reset, so the reset cannot undo it.
    std::function<void()> arrange;
    std::string message;
    std::vector<std::string> tail;   // the last calls, PATH and NAME for the report
    bool shown;                      // the program is shown afterwards
  };
  // The order counts for the template: the first case writes a bad one, the second overwrites it,
  // and the third finds the second's but stops before opening a copy. The program ends up shown in
  // the second case, where the workbook was already open when the export stopped.
  const std::vector<Case> cases = {
      {"a template that is no workbook",
       [&] { std::ofstream(template_file()) << "not a workbook"; },
       "엑셀 보고서를 만들 수 없습니다.\n통합 문서 열기: Error calling external object function "
       "workbooks.open(\"PATH\"): NAME is no workbook: not a zip package (Not a zip archive)",
       {"workbooks.open(\"PATH\")", "disconnectobject() = 0"},
       false},
      {"a template of three worksheets",
       [&] { ASSERT_TRUE(three.write(template_file())); },
       "엑셀 보고서를 만들 수 없습니다.\n워크시트 4 활성화: Error calling external object function "
       "application.workbooks(\"NAME\").worksheets(4).activate: NAME has no worksheet 4 (it has 3)",
       {"application.workbooks(\"NAME\").worksheets(4).activate", "application.visible = true",
        "disconnectobject() = 0"},
       true},
      {"the program that cannot be started",
       [&] { rt::refuse_automation_class("excel.application", true); },
       "엑셀 프로그램을 실행할 수 없습니다.",
       {"connecttoobject(\"\", \"excel.application\") = -5", "connecttonewobject(\"excel.application\") = -3"},
       false},
  };
  for (const Case& c : cases) {
    // The expectations need a fresh runtime: they allow one message, and the third case needs the
    // second's program to be gone.
    rt::runtime().reset();
    c.arrange();
    // Read after arrange, so it is the template this case starts from.
    const std::string before = bytes_of(template_file());
    hpb_stat.set_visible(false);
    EXPECT_FALSE(run()) << c.what;
    std::string want = c.message;
    // The reverse of calls: here the placeholders become the real path and name.
    for (const auto& [from, to] : {std::pair{std::string("PATH"), report().string()},
                                   std::pair{std::string("NAME"), report().filename().string()}})
      for (std::size_t at; (at = want.find(from)) != std::string::npos;) want.replace(at, from.size(), to);
    EXPECT_THAT(message_texts(), ElementsAre(": " + want)) << c.what;
    const std::vector<std::string> all = calls(report());
    // With fewer calls, all.end() minus the tail's size would point before the beginning.
    ASSERT_GE(all.size(), c.tail.size()) << c.what;
    EXPECT_EQ(std::vector<std::string>(all.end() - static_cast<long>(c.tail.size()), all.end()), c.tail) << c.what;
    EXPECT_THAT(reports(), IsEmpty()) << c.what;   // the unfilled copy is gone
    EXPECT_EQ(rt::runtime().pointer(), rt::Pointer::Arrow) << c.what;
    EXPECT_FALSE(hpb_stat.visible()) << c.what;
    EXPECT_EQ(bytes_of(template_file()), before) << c.what;   // a site's template is never replaced
    EXPECT_THAT(rt::runtime().host_calls(), IsEmpty()) << c.what;
    // With no program running the pointer is null, and the check below then counts it as not
    // shown.
    const auto* program =
        dynamic_cast<const spreadsheet::Program*>(rt::running_automation_instance("excel.application").get());
    EXPECT_EQ(program != nullptr && program->visible(), c.shown) << c.what;
  }
}

// The sheet's button: what its pages hold after a retrieval, in their
// present order, lands in the workbook.
class SummaryReportButton : public testing::SummaryTest {
 protected:
  void SetUp() override {
    SummaryTest::SetUp();
    char tmpl[] = "/tmp/orvex_summary_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    root = tmpl;
    app::set_root_directory(root);
  }
  void TearDown() override {
    SummaryTest::TearDown();
    std::filesystem::remove_all(root);
  }
  std::filesystem::path root;
};

TEST_F(SummaryReportButton, ExportsWhatThePagesHold) {
  auto& w = open();
  query();
  // With no rows both lists below would be empty and would compare equal.
  ASSERT_GT(w.dw_ins.rowcount(), 0);
  // Sorted after the retrieval, so the workbook has to follow the grid's present order and not the
  // query's.
  w.dw_ins.setsort("item_name D");
  w.dw_ins.sort();
  drv.click("cb_report");
  const std::filesystem::path file = root / "report" / "Tarsel Report-20260315-103000.xlsx";
  ASSERT_TRUE(std::filesystem::is_regular_file(file));
  EXPECT_FALSE(w.hpb_stat.visible());
  EXPECT_EQ(w.hpb_stat.positions_set().back(), 100);
  EXPECT_THAT(rt::runtime().errors(), IsEmpty());
  const std::vector<std::string> lines = read_xlsx(file, "Instance");
  std::vector<std::string> names;
  // Takes column B without its caption; "B1 " includes the space, so B10 and later stay in. The
  // value lies between " text " and the last " | ", so "B2 text DB Name | General" gives DB Name.
  for (const std::string& l : lines)
    if (l.rfind("B", 0) == 0 && l.rfind("B1 ", 0) != 0) names.push_back(l.substr(l.find(" text ") + 6, l.rfind(" | ") - l.find(" text ") - 6));
  std::vector<std::string> want;
  for (long r = 1; r <= w.dw_ins.rowcount(); ++r) want.push_back(w.dw_ins.getitem(r, "item_name").to_string());
  EXPECT_EQ(names, want);
  // Another click in the same second keeps the report and says so, once.
  drv.click("cb_report");
  // The list holds one message in all, so the first click gave none.
  EXPECT_THAT(message_texts(), ElementsAre(": 보고서 파일이 이미 있습니다.\nTarsel Report-20260315-103000.xlsx"));
}

}  // namespace
}  // namespace orvex::halvard
