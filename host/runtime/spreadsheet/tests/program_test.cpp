// The spreadsheet program driven as scripts drive it: workbooks opened,
// cells written, saved in place and read back by openpyxl; what it leaves
// untouched passes through byte for byte; what it refuses stops the call
// with its reason; its one instance per process and its hand-over to the
// desktop when shown.

#include "host/runtime/spreadsheet/program.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "host/runtime/errors.h"
#include "host/runtime/oleobject.h"
#include "host/runtime/runtime.h"
#include "host/runtime/spreadsheet/package.h"
#include "host/runtime/spreadsheet/tests/xlsx_reader.h"
#include "host/runtime/tests/temp_folder.h"

namespace orvex::spreadsheet {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using testing::read_xlsx;

constexpr char kDecl[] = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
constexpr char kMain[] = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
// Serves both as the namespace behind the `r:` prefix and as the stem of each relationship type in
// `rels`.
constexpr char kRel[] = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

// Ids are handed out by position, from rId1, so the order of the entries must agree with the
// `r:id` values in the part that refers to them.
std::string rels(const std::vector<std::pair<std::string, std::string>>& entries) {
  std::string out = std::string(kDecl) + "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
  int n = 0;
  for (const auto& [type, target] : entries)
    out += "<Relationship Id=\"rId" + std::to_string(++n) + "\" Type=\"" + kRel + "/" + type + "\" Target=\"" +
           target + "\"/>";
  return out + "</Relationships>";
}

// A small template as a site might make it: a first worksheet with a
// shared string, an inline string, a number and a formula in row 1, a
// column with a format (D) and a row with one (3), a drawing holding a
// chart; a second worksheet; defined names; styles with a date format.
// Without `shared_strings` it has no shared strings part at all.
Package template_package(bool shared_strings = true) {
  Package p;
  std::string types = std::string(kDecl) +
                      "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
                      "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
                      "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
                      "<Override PartName=\"/xl/workbook.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
                      "<Override PartName=\"/xl/worksheets/sheet1.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>"
                      "<Override PartName=\"/xl/worksheets/sheet2.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>"
                      "<Override PartName=\"/xl/styles.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/>"
                      "<Override PartName=\"/xl/drawings/drawing1.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.drawing+xml\"/>"
                      "<Override PartName=\"/xl/charts/chart1.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.drawingml.chart+xml\"/>";
  // The shared strings appear in four places: this content type, the workbook's relationship, cell
  // A1 and the part itself. All four depend on the flag, so that the template is consistent either
  // way.
  if (shared_strings)
    types += "<Override PartName=\"/xl/sharedStrings.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml\"/>";
  p.put("[Content_Types].xml", types + "</Types>");
  p.put("_rels/.rels", rels({{"officeDocument", "xl/workbook.xml"}}));
  p.put("xl/workbook.xml", std::string(kDecl) + "<workbook xmlns=\"" + kMain + "\" xmlns:r=\"" + kRel +
                               "\"><workbookPr/><sheets><sheet name=\"Data\" sheetId=\"1\" r:id=\"rId1\"/>"
                               "<sheet name=\"Notes\" sheetId=\"2\" r:id=\"rId2\"/></sheets><definedNames>"
                               "<definedName name=\"Area\">Data!$A$1:$E$9</definedName></definedNames></workbook>");
  std::vector<std::pair<std::string, std::string>> wb_rels = {
      {"worksheet", "worksheets/sheet1.xml"}, {"worksheet", "worksheets/sheet2.xml"}, {"styles", "styles.xml"}};
  // Added last, so it becomes rId4 and the worksheets keep the rId1 and rId2 that the workbook
  // part uses.
  if (shared_strings) wb_rels.push_back({"sharedStrings", "sharedStrings.xml"});
  p.put("xl/_rels/workbook.xml.rels", rels(wb_rels));
  // A1 refers to entry 0 of the shared strings, so without that part the cell has to go too.
  const std::string a1 = shared_strings ? "<c r=\"A1\" t=\"s\"><v>0</v></c>" : "";
  // The `s` and `style` numbers are positions in the `cellXfs` list of the styles part: 1 for
  // column D and cell C1, 2 for row 3. The dimension starts as A1:C3, so that a test can see it
  // grow.
  p.put("xl/worksheets/sheet1.xml",
        std::string(kDecl) + "<worksheet xmlns=\"" + kMain + "\" xmlns:r=\"" + kRel +
            "\"><dimension ref=\"A1:C3\"/><cols><col min=\"4\" max=\"4\" width=\"12\" style=\"1\" customWidth=\"1\"/>"
            "</cols><sheetData><row r=\"1\" spans=\"1:3\">" + a1 +
            "<c r=\"B1\" t=\"inlineStr\"><is><t>inline</t></is></c><c r=\"C1\" s=\"1\"><v>2.5</v></c></row>"
            "<row r=\"3\" s=\"2\" customFormat=\"1\"><c r=\"A3\"><f>C1*2</f><v>5</v></c></row></sheetData>"
            "<drawing r:id=\"rId1\"/></worksheet>");
  p.put("xl/worksheets/_rels/sheet1.xml.rels", rels({{"drawing", "../drawings/drawing1.xml"}}));
  p.put("xl/drawings/drawing1.xml",
        std::string(kDecl) + "<xdr:wsDr xmlns:xdr=\"http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing\" "
                             "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\"/>");
  p.put("xl/drawings/_rels/drawing1.xml.rels", rels({{"chart", "../charts/chart1.xml"}}));
  p.put("xl/charts/chart1.xml", std::string(kDecl) +
                                    "<c:chartSpace xmlns:c=\"http://schemas.openxmlformats.org/drawingml/2006/chart\">"
                                    "<c:chart><c:plotArea><c:layout/></c:plotArea></c:chart></c:chartSpace>");
  p.put("xl/worksheets/sheet2.xml", std::string(kDecl) + "<worksheet xmlns=\"" + kMain +
                                        "\"><sheetData><row r=\"1\"><c r=\"A1\"><v>7</v></c></row></sheetData></worksheet>");
  // Three cell formats: 0 is the plain one, 1 uses the custom number format 164 ("#,##0.000"), 2
  // uses the built-in date format 14, which openpyxl reports as "mm-dd-yy".
  p.put("xl/styles.xml", std::string(kDecl) + "<styleSheet xmlns=\"" + kMain +
                             "\"><numFmts count=\"1\"><numFmt numFmtId=\"164\" formatCode=\"#,##0.000\"/></numFmts>"
                             "<fonts count=\"1\"><font><sz val=\"11\"/><name val=\"Calibri\"/></font></fonts>"
                             "<fills count=\"2\"><fill><patternFill patternType=\"none\"/></fill><fill><patternFill "
                             "patternType=\"gray125\"/></fill></fills><borders count=\"1\"><border><left/><right/><top/>"
                             "<bottom/><diagonal/></border></borders><cellStyleXfs count=\"1\"><xf numFmtId=\"0\" "
                             "fontId=\"0\" fillId=\"0\" borderId=\"0\"/></cellStyleXfs><cellXfs count=\"3\">"
                             "<xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/>"
                             "<xf numFmtId=\"164\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyNumberFormat=\"1\"/>"
                             "<xf numFmtId=\"14\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyNumberFormat=\"1\"/>"
                             "</cellXfs><cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/>"
                             "</cellStyles></styleSheet>");
  if (shared_strings)
    p.put("xl/sharedStrings.xml", std::string(kDecl) + "<sst xmlns=\"" + kMain +
                                      "\" count=\"1\" uniqueCount=\"1\"><si><t>Header</t></si></sst>");
  return p;
}

// Each test gets a fresh runtime, its own folder and an opener that notes the file names it is
// given in `handed`. The helpers speak to the program through `ole` as a script would, so they
// also go through the matching of member chains. `connect` has to come first, then `open_book`,
// then `activate` for the worksheet that `write` is to use.
class SpreadsheetProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    rt::runtime().reset();
    // The opener captures this fixture, so each test registers one of its own.
    register_program([this](const std::filesystem::path& f) { handed.push_back(f.filename().string()); });
    dir = orvex::unique_temp_folder("orvex_xlsx");
  }
  void TearDown() override {
    // The reset stops the program before the folder with its workbooks is removed and before the
    // fixture that the opener points to goes away.
    rt::runtime().reset();
    std::filesystem::remove_all(dir);
  }

  std::string make(const std::string& name, const Package& p) {
    const std::string path = (dir / name).string();
    std::string why;
    // An EXPECT, since an ASSERT cannot be used in a function that returns a value.
    EXPECT_TRUE(p.write(path, &why)) << why;
    return path;
  }
  void connect() { ASSERT_EQ(ole.connecttonewobject(kClassName), 0); }
  // Two steps, as in a script: select the cell, then assign to the active cell. The select is
  // refused unless `sheet` is the active worksheet, so the first failing step stops the write.
  void write(int sheet, const std::string& address, const Value& v) {
    ole.member("worksheets", {Value(sheet)}).member("range", {Value(address)}).call("select");
    ole.member("activecell").set("formular1c1", v);
  }
  void open_book(const std::string& path) {
    ole.member("workbooks").call("open", {Value(path)});
    // Opening has already made the workbook active. Activating it again by file name also tries
    // the "application" prefix and the lookup by name.
    ole.member("application").member("workbooks", {Value(std::filesystem::path(path).filename().string())}).call("activate");
  }
  void activate(const std::string& path, int sheet) {
    ole.member("application")
        .member("workbooks", {Value(std::filesystem::path(path).filename().string())})
        .member("worksheets", {Value(sheet)})
        .call("activate");
  }

  std::filesystem::path dir;
  rt::OleObject ole;
  std::vector<std::string> handed;
};

// One write for each kind of value and each source of a format, then two checks: what openpyxl
// reads from the saved file, and which parts of the package are unchanged. The reader gives one
// line per cell with its address, kind, value and number format, and "quoted" where the quote
// prefix is set.
TEST_F(SpreadsheetProgram, WritesEachKindOfValueAndLeavesTheRestAsItWas) {
  const std::string path = make("book.xlsx", template_package());
  connect();
  open_book(path);
  activate(path, 1);
  write(1, "A2", Value(12.5));
  write(1, "B2", Value(3));
  // The sum is not exactly 0.3 in binary floating point; the file has to hold 0.30000000000000004
  // for the same number to come back.
  write(1, "C2", Value(0.1 + 0.2));
  write(1, "A4", Value("Header"));                       // the shared string that is there
  write(1, "B4", Value("'=SUM(A1:A3)"));                 // the quote prefix keeps it a text
  write(1, "C4", Value("''quoted"));                     // one apostrophe is the prefix, the next is text
  write(1, "E4", Value("123"));                          // a text that looks like a number stays one
  // A5 has no format of its own, nor from a column or row, so the program has to supply a
  // date-time format.
  write(1, "A5", Value(DateTime::from_civil(2024, 1, 31, 23, 59, 59)));
  write(1, "D5", Value(4.25));                           // column D's format
  write(1, "B3", Value(8));                              // row 3's format
  write(1, "C1", Value());                               // a null empties the cell
  // The spaces at both ends and the line break must survive the XML; the reader shows the break as
  // \n.
  write(1, "A3", Value("  two\nlines "));                // over a formula: the formula goes
  ole.member("activeworkbook").call("save");

  // Cells come back in sheet order although B3 was written after A4 and C4. B3 holds the plain
  // number 8, but row 3 has a date format, so it reads as the eighth day of 1900. C1 is not listed
  // because the null emptied it, and B1 shows that an inline string nobody touched stays as it is.
  EXPECT_THAT(read_xlsx(path, "Data"),
              ElementsAre("sheet Data", "A1 text Header | General", "B1 text inline | General",
                          "A2 number 12.5 | General", "B2 number 3 | General",
                          "C2 number 0.30000000000000004 | General", "A3 text   two\\nlines  | General",
                          "B3 date 1900-01-08T00:00:00 | mm-dd-yy", "A4 text Header | General",
                          "B4 text =SUM(A1:A3) | General quoted", "C4 text 'quoted | General quoted",
                          "E4 text 123 | General", "A5 date 2024-01-31T23:59:59 | yyyy-mm-dd hh:mm:ss",
                          "D5 number 4.25 | #,##0.000"));
  // What no cell edit needed is the template's, byte for byte.
  const std::optional<Package> before = template_package(), after = Package::read(path);
  ASSERT_TRUE(after);
  // The first worksheet, the styles and the shared strings are left out of this list, because new
  // cells, formats and texts can change them. The content types are in it: the template already
  // had shared strings, so no part had to be declared.
  for (const char* part : {"xl/workbook.xml", "xl/worksheets/sheet2.xml", "xl/charts/chart1.xml",
                           "xl/drawings/drawing1.xml", "xl/drawings/_rels/drawing1.xml.rels",
                           "xl/worksheets/_rels/sheet1.xml.rels", "[Content_Types].xml", "_rels/.rels"}) {
    ASSERT_NE(after->find(part), nullptr) << part;
    EXPECT_EQ(after->find(part)->bytes, before->find(part)->bytes) << part;
  }
  // An equal count shows that the save neither added nor dropped a part.
  EXPECT_EQ(after->parts().size(), before->parts().size());
  // The used range grows to hold what was written.
  EXPECT_THAT(after->find("xl/worksheets/sheet1.xml")->bytes, HasSubstr("<dimension ref=\"A1:E5\"/>"));
}

// Works on the second worksheet of a template that has no shared strings, so the first text
// written forces the program to create that part. Saving twice checks that the open workbook can
// still be edited and written after its file has been replaced.
TEST_F(SpreadsheetProgram, MakesTheSharedStringsATemplateLacksAndSavesAgain) {
  const std::string path = make("bare.xlsx", template_package(false));
  connect();
  open_book(path);
  activate(path, 2);
  write(2, "B1", Value("새 값"));
  // The same text again, so that the count below can show both cells sharing one entry. It is not
  // ASCII, so it also checks that UTF-8 comes through.
  write(2, "B2", Value("새 값"));
  // Far from the other cells, so B3, written later, has to be placed between existing rows.
  write(2, "Z9", Value(true));
  ole.member("activeworkbook").call("save");
  // A second edit and save of the same open workbook.
  write(2, "B3", Value(DateTime::from_civil(2026, 3, 15)));
  ole.member("activeworkbook").call("save");
  EXPECT_THAT(read_xlsx(path, "Notes"),
              ElementsAre("sheet Notes", "A1 number 7 | General", "B1 text 새 값 | General",
                          "B2 text 새 값 | General", "B3 date 2026-03-15T00:00:00 | yyyy-mm-dd hh:mm:ss",
                          "Z9 bool True | General"));
  const std::optional<Package> saved = Package::read(path);
  ASSERT_TRUE(saved);
  // Two cells hold the text but the list has one entry, and the new part is declared in the
  // content types, which the template did not do.
  ASSERT_NE(saved->find("xl/sharedStrings.xml"), nullptr);
  EXPECT_THAT(saved->find("xl/sharedStrings.xml")->bytes, HasSubstr("uniqueCount=\"1\""));
  EXPECT_THAT(saved->find("[Content_Types].xml")->bytes, HasSubstr("/xl/sharedStrings.xml"));
}

// Runs a table of calls that must fail, on one open workbook, and then saves it to show that none
// of them left a trace. The cases share state: they count on the first worksheet staying active,
// which holds because a refused activation changes nothing.
TEST_F(SpreadsheetProgram, RefusesWhatItCannotDoNamingTheMemberAndTheReason) {
  const std::string path = make("book.xlsx", template_package());
  const std::string junk = (dir / "junk.xlsx").string();
  // The temporary stream closes at the end of the statement, so the text is on disk before the
  // program tries to open it.
  std::ofstream(junk) << "not a zip";
  connect();
  open_book(path);
  activate(path, 1);
  struct Case {
    const char* what;
    std::function<void()> call;
    const char* says;
  };
  // The two file cases stop at different points: the junk file exists and fails when it is read as
  // a workbook, while its name with an "x" added fails the earlier check for a file. In the A9
  // cases the select succeeds and the assignment is refused. 32768 characters is one more than a
  // cell takes.
  const std::vector<Case> cases = {
      {"an unknown member", [&] { ole.member("workbooks").call("close"); }, "has no member workbooks.close"},
      {"a property it lacks", [&] { ole.member("activecell").set("value", Value(1)); }, "has no member activecell.value"},
      {"no such worksheet", [&] { activate(path, 3); }, "has no worksheet 3 (it has 2)"},
      {"a worksheet not in front", [&] { write(2, "A1", Value(1)); }, "not the active worksheet"},
      {"no cell address", [&] { write(1, "R1C1", Value(1)); }, "\"R1C1\" is no cell address"},
      {"a file that is no workbook", [&] { ole.member("workbooks").call("open", {Value(junk)}); }, "junk.xlsx is no workbook"},
      {"a file that is not there", [&] { ole.member("workbooks").call("open", {Value(junk + "x")}); }, "there is no file"},
      {"a text too long for a cell", [&] { write(1, "A9", Value(std::string(32768, 'x'))); }, "at most 32767 characters"},
      {"a number no cell holds", [&] { write(1, "A9", Value(std::numeric_limits<double>::infinity())); }, "cannot hold the number inf"},
      {"a date before the first day", [&] { write(1, "A9", Value(DateTime::from_civil(1899, 1, 1))); }, "cannot hold the date 1899-01-01"},
  };
  for (const Case& c : cases) {
    try {
      c.call();
      // Notes the failure without leaving the test, so the remaining cases still run.
      ADD_FAILURE() << c.what << ": no error";
    } catch (const rt::RuntimeError& e) {
      // The program throws `AutomationRefused`; a script has to see a runtime error with the
      // number of a failed call and the reason in its text.
      EXPECT_EQ(e.number(), rt::kFailedCall) << c.what;
      EXPECT_THAT(e.what(), HasSubstr(c.says)) << c.what;
    }
  }
  // Nothing refused was written: the workbook is saved as it was opened.
  ole.member("activeworkbook").call("save");
  // A3 still shows its formula and C1 its number and format, and there is no A9, although that
  // cell was selected several times.
  EXPECT_THAT(read_xlsx(path, "Data"), ElementsAre("sheet Data", "A1 text Header | General", "B1 text inline | General",
                                                   "C1 number 2.5 | #,##0.000", "A3 text =C1*2 | General"));
}

// Follows one program instance through its life: not running, started, shown, unlinked, found
// again by a second link, refused and finally stopped by a reset. The order matters, because each
// result code depends on what ran before, and the log at the end lists the calls in that order.
TEST_F(SpreadsheetProgram, RunsOncePerProcessAndHandsASavedWorkbookOverWhenShown) {
  const std::string path = make("book.xlsx", template_package());
  // No instance runs yet, so linking to a running one gives -5; making a new one gives 0.
  EXPECT_EQ(ole.connecttoobject("", kClassName), -5);
  EXPECT_EQ(ole.connecttonewobject(kClassName), 0);
  open_book(path);
  ole.member("application").set("visible", true);  // nothing saved yet: nothing to hand over
  ole.member("activeworkbook").call("save");
  ole.member("application").set("visible", false);
  // The save came while the program was already visible, and saving hands nothing over. This next
  // assignment of true does, and the one after it finds the workbook already marked, so `handed`
  // holds one name.
  ole.member("application").set("visible", true);
  ole.member("application").set("visible", true);
  EXPECT_THAT(handed, ElementsAre("book.xlsx"));
  EXPECT_EQ(ole.disconnectobject(), 0);
  // The link is gone after the first call, so a second disconnect gives -1 and a member call
  // through it is a runtime error.
  EXPECT_EQ(ole.disconnectobject(), -1);
  EXPECT_THROW(ole.member("activeworkbook").call("save"), rt::RuntimeError);

  // A later link finds the same program, with the workbook still open.
  rt::OleObject again;
  EXPECT_EQ(again.connecttoobject("", kClassName), 0);
  // A plain pointer to the running instance, to look at its state without adding calls to the log.
  // It is valid until the reset below and is not used after it.
  auto* program = dynamic_cast<Program*>(rt::running_automation_instance(kClassName).get());
  ASSERT_NE(program, nullptr);
  EXPECT_TRUE(program->visible());
  ASSERT_EQ(program->workbooks().size(), 1u);
  EXPECT_EQ(program->workbooks()[0]->name(), "book.xlsx");
  again.member("workbooks").call("open", {Value(path)});  // the one already open
  EXPECT_EQ(program->workbooks().size(), 1u);

  // A file name gives -8 even for a known class that is running; an unknown class gives -2 for
  // both ways of connecting.
  EXPECT_EQ(again.connecttoobject("x.xlsx", kClassName), -8);
  EXPECT_EQ(again.connecttoobject("", "no.such.program"), -2);
  EXPECT_EQ(again.connecttonewobject("no.such.program"), -2);
  // Once the class is refused, linking gives -5, as if nothing ran, and making a new object gives
  // -3.
  rt::refuse_automation_class(kClassName, true);
  EXPECT_EQ(again.connecttoobject("", kClassName), -5);
  EXPECT_EQ(again.connecttonewobject(kClassName), -3);
  // The log keeps failed calls too: the save after the disconnect is listed although it threw.
  // Connecting and disconnecting are listed with their result codes, member calls as the script
  // wrote them, with "application" where it was used.
  EXPECT_THAT(rt::automation_calls(),
              ElementsAre("connecttoobject(\"\", \"excel.application\") = -5",
                          "connecttonewobject(\"excel.application\") = 0", "workbooks.open(\"" + path + "\")",
                          "application.workbooks(\"book.xlsx\").activate", "application.visible = true",
                          "activeworkbook.save", "application.visible = false", "application.visible = true",
                          "application.visible = true", "disconnectobject() = 0", "disconnectobject() = -1",
                          "activeworkbook.save", "connecttoobject(\"\", \"excel.application\") = 0",
                          "workbooks.open(\"" + path + "\")", "connecttoobject(\"x.xlsx\", \"excel.application\") = -8",
                          "connecttoobject(\"\", \"no.such.program\") = -2",
                          "connecttonewobject(\"no.such.program\") = -2",
                          "connecttoobject(\"\", \"excel.application\") = -5",
                          "connecttonewobject(\"excel.application\") = -3"));
  // A runtime reset stops the program.
  rt::runtime().reset();
  EXPECT_EQ(rt::running_automation_instance(kClassName), nullptr);
}

TEST(CellAddress, ParsesSingleCellsOnly) {
  EXPECT_EQ(parse_cell("B2")->column, 2);
  EXPECT_EQ(parse_cell("Y31")->row, 31);
  // The last column and row of a worksheet. XFD is 24 * 676 + 6 * 26 + 4 = 16384.
  EXPECT_EQ(parse_cell("XFD1048576")->column, 16384);
  // XFE1 and A1048577 are one past the last column and row. The others fail on form: a letter or
  // number part left out, row 0, a leading zero, a range, letters after digits, dollar signs, a
  // trailing space.
  for (const char* bad : {"", "A", "2", "A0", "A01", "B2:C3", "XFE1", "A1048577", "R1C1", "$A$1", "A1 "})
    EXPECT_FALSE(parse_cell(bad).has_value()) << bad;
  EXPECT_EQ(column_letters(25), "Y");
  // There is no zero digit in column letters: 26 is Z, and 27 is one 26 plus 1, hence "AA".
  EXPECT_EQ(column_letters(27), "AA");
}

}  // namespace
}  // namespace orvex::spreadsheet
