// Scripts run whole through the program on an empty simulated database,
// driving a small sheet of the test's own: what each command prints, the
// error lines, and the exit codes.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "apps/orvex/program.h"
#include "host/app/globals.h"
#include "host/app/library.h"
#include "host/app/w_zr_basesheet.h"
#include "host/datawindow/datawindow_control.h"
#include "host/datawindow/object_def.h"
#include "host/runtime/errors.h"
#include "host/runtime/functions.h"
#include "host/runtime/runtime.h"
#include "host/runtime/tests/temp_folder.h"

namespace orvex::cli {
namespace {

using dw::Type;

// Constructed at namespace scope, so the definition is registered before a test asks for it by
// name. The SELECT needs no table and yields rows 1 to 3. The button's condition n <> 2 leaves it
// out of row 2, the total is 1 + 2 + 3 = 6, and the line break in the second header prints as a
// blank.
const dw::Registrar d_orvex_test_rows{{
    .name = "d_orvex_test_rows",
    .sql = "SELECT LEVEL AS N, 'row ' || LEVEL AS LABEL FROM DUAL CONNECT BY LEVEL <= 3",
    .columns = {{.name = "n", .type = Type::Number, .header = "N"},
                {.name = "label", .type = Type::Text, .header = "Row\r\nLabel"}},
    .buttons = {{.name = "b_go", .header = "Go", .visible = "n <> 2"}},
    .totals = {{{.under = "n", .expr = "sum(n)"}}},
}};

// The definition itself is sound, so the grid has its column and header; the retrieval is what
// fails, with ORA-00942, because the empty simulated database has no such table.
const dw::Registrar d_orvex_test_broken{{
    .name = "d_orvex_test_broken",
    .sql = "SELECT N FROM NO_SUCH_TABLE",
    .columns = {{.name = "n", .type = Type::Number, .header = "N"}},
}};

// A sheet with a grid, an edit, a check box, a button and a tab control
// whose pages hold a list and another check box.
class w_orvex_test : public app::w_zr_basesheet {
 public:
  // The names passed to the constructors are the ones scripts use. Controls on a tab page are
  // listed under a dotted path, such as tab_detail.tp_kind.ddlb_kind.
  rt::SingleLineEdit sle_name{"sle_name"};
  rt::CheckBox cbx_flag{"cbx_flag"};
  rt::CommandButton cb_copy{"cb_copy"};
  rt::Tab tab_detail{"tab_detail"};
  rt::TabPage tp_kind{"tp_kind"};
  rt::DropDownListBox ddlb_kind{"ddlb_kind"};
  rt::TabPage tp_more{"tp_more"};
  rt::CheckBox cbx_deep{"cbx_deep"};

  // The order of the add calls matters: the controls command lists the controls in this order,
  // after the dw_base that comes from the base sheet, and its test compares the list exactly.
  void create() override {
    w_zr_basesheet::create();
    set_title("Test Sheet");
    add(sle_name);
    add(cbx_flag, {.text = "Flag"});
    // Created disabled and enabled in open(), so a listing that says enabled shows the state after
    // open has run, not the one given here.
    add(cb_copy, {.text = "Copy", .enabled = false});
    add(tab_detail);
    tab_detail.add_page(tp_kind, {.text = "Kind"});
    tp_kind.add(ddlb_kind);
    ddlb_kind.set_items({"Table", "Index"});
    tab_detail.add_page(tp_more, {.text = "More"});
    // The tab inside the caption must not reach the output, where tabs separate the fields; it is
    // listed as "Deep search". The box is hidden and later checked, which gives the listing both
    // of those states to show.
    tp_more.add(cbx_deep, {.text = "Deep\tsearch", .visible = false});
    cbx_deep.set_checked(true);
    // The event name bound here ends up in error reports, as in w_orvex_test.cb_copy.clicked.
    bind(cb_copy, "clicked", &w_orvex_test::cb_copy_clicked);
    dw_base.set_dataobject("d_orvex_test_rows");
  }
  void open() override {
    w_zr_basesheet::open();
    cb_copy.set_enabled(true);
  }
  // The SELECT has no parameters, so retrieve() takes no arguments.
  void ue_select() override { dw_base.retrieve(); }
  // Copies the name; an empty name is a runtime error of the script.
  void cb_copy_clicked() {
    // The throw comes before the clipboard is touched, so a failed click leaves the earlier text
    // there. The script line reports it as runtime error 20502 and the script goes on.
    if (sle_name.text().empty()) throw rt::RuntimeError(rt::kNullObjectReference, "no name");
    rt::runtime().set_clipboard(sle_name.text());
  }
  // The box repeats the arguments the handler got, so the output tells which button and row the
  // click reached: "b_go in row 1".
  void dw_base_buttonclicked(long row, long actionreturncode, std::string dwo_name) override {
    w_zr_basesheet::dw_base_buttonclicked(row, actionreturncode, dwo_name);
    rt::runtime().messagebox("확인", dwo_name + " in row " + std::to_string(row));
  }
  // Leaves both arguments on the clipboard, where the script can print them: menu dw_base 3
  // SQLSTAT gives "SQLSTAT 3".
  void dw_base_ue_callmenu(std::string as_calltype, long al_row) override {
    w_zr_basesheet::dw_base_ue_callmenu(as_calltype, al_row);
    rt::runtime().set_clipboard(as_calltype + " " + std::to_string(al_row));
  }
};

// A sheet whose grid cannot be retrieved.
class w_orvex_test_broken : public app::w_zr_basesheet {
 public:
  // No other method is overridden, so the retrieval that fails on opening is started outside this
  // class.
  void create() override {
    w_zr_basesheet::create();
    dw_base.set_dataobject("d_orvex_test_broken");
  }
};

// A sheet with a plain DataWindow control on a tab page, which its script
// retrieves itself.
class w_orvex_test_plain : public app::w_zr_basesheet {
 public:
  rt::Tab tab_pages{"tab_pages"};
  rt::TabPage tp_rows{"tp_rows"};
  dw::DataWindowControl dw_rows{"dw_rows"};
  std::vector<std::string> clicks;
  void create() override {
    w_zr_basesheet::create();
    add(tab_pages);
    tab_pages.add_page(tp_rows, {.text = "Rows"});
    // add returns the control it was given, so the dataobject can be set in the same statement.
    tp_rows.add(dw_rows).set_dataobject("d_orvex_test_rows");
    // a[0] is the row of the event, so a double click on row 3 leaves "doubleclicked 3" on the
    // clipboard. The 0L makes the lambda return a long.
    dw_rows.on("doubleclicked", [](const rt::Args& a) {
      rt::runtime().set_clipboard("doubleclicked " + a[0].to_string());
      return 0L;
    });
  }
  void ue_select() override {
    // The control must have its transaction before it retrieves, and this sheet sets it itself.
    dw_rows.settransobject(app::sqlnow);
    dw_rows.retrieve();
  }
};

// A sheet that shows what another one hands over.
class w_orvex_test_detail : public app::w_zr_basesheet {};

// A sheet whose button copies a text of three lines, each ended by CR LF.
class w_orvex_test_lines : public app::w_zr_basesheet {
 public:
  rt::MultiLineEdit mle_text{"mle_text"};
  rt::CommandButton cb_copy{"cb_copy"};
  void create() override {
    w_zr_basesheet::create();
    // The text ends in CR LF, yet the clipboard command prints three lines for it and no empty
    // fourth.
    add(mle_text, {.text = "BEGIN\r\n    NULL;\r\nEND;\r\n"});
    add(cb_copy, {.text = "Copy"});
    bind(cb_copy, "clicked", &w_orvex_test_lines::cb_copy_clicked);
  }
  // This class gives dw_base no dataobject, and the empty body keeps the base sheet's ue_select
  // from running.
  void ue_select() override {}
  void cb_copy_clicked() {
    // copy() takes the selection, so the whole text is selected first. Positions count from 1 and
    // the length is in characters, not bytes.
    mle_text.selecttext(1, static_cast<long>(rt::char_count(mle_text.text())));
    mle_text.copy();
  }
};

}  // namespace
}  // namespace orvex::cli

using orvex::cli::w_orvex_test;
using orvex::cli::w_orvex_test_broken;
using orvex::cli::w_orvex_test_detail;
using orvex::cli::w_orvex_test_lines;
using orvex::cli::w_orvex_test_plain;
// The macros stand outside the namespace and take the bare class name, which the using
// declarations above make visible and which a script then opens. The two texts of the handed-over
// sheet become the message of the open command: "it needs a row, from w_orvex_test (the row button
// b_go)".
ORVEX_WINDOW(w_orvex_test)
ORVEX_WINDOW(w_orvex_test_lines)
ORVEX_WINDOW(w_orvex_test_broken)
ORVEX_WINDOW(w_orvex_test_plain)
ORVEX_WINDOW_HANDED_OVER(w_orvex_test_detail, "a row", "w_orvex_test (the row button b_go)")

namespace orvex::cli {
namespace {

// The two streams are kept apart because they carry different things: a failed script line is
// reported on out, a failure of the program or of a direct command on err.
struct Outcome {
  int rc;
  std::string out, err;
};

// Runs the program in-process on string streams, with a root folder that lasts for one test.
// Several runs within a test share that folder, so files put there beforehand are seen by the
// program.
class ScriptRun : public testing::Test {
 protected:
  void SetUp() override {
    // One folder per test: CTest runs the tests of this file side by side.
    root_ = orvex::unique_temp_folder("orvex_script_run");
    // Clears what an earlier, broken-off run may have left; a missing folder is no error. The
    // folder does not exist after this, so a test that needs it creates it.
    std::filesystem::remove_all(root_);
  }
  void TearDown() override { std::filesystem::remove_all(root_); }

  // Puts the shared options in front of the command. The fixed --now makes printed times
  // comparable. The input is what run reads when it is given no file.
  Outcome run(std::vector<std::string> args, const std::string& input = {}) {
    args.insert(args.begin(), {"--db", "sim:empty", "--now", "2026-12-27 10:00:00", "--root", root_.string()});
    std::istringstream in(input);
    std::ostringstream out, err;
    const int rc = run_program(args, in, out, err);
    return {rc, out.str(), err.str()};
  }

  std::filesystem::path root_;
};

// One script covers the commands and their failures, since a failed line does not stop the lines
// after it. The output must keep the order of the script.
TEST_F(ScriptRun, EveryKindOfOutputAndTheErrorLines) {
  // messages empties the list it prints, which is why the second of the two in a row reports none.
  // Row 2 has no b_go because of the button's visible condition, which is a different error from
  // naming a button the grid does not have.
  const Outcome r = run({"run"},
                    "# a comment, then a blank line\n"
                    "\n"
                    "open w_orvex_test\n"
                    "print dw_base\n"
                    "set sle_name hello world\n"
                    "click cb_copy\n"
                    "clipboard\n"
                    "button dw_base 1 b_go\n"
                    "messages\n"
                    "messages\n"
                    "button dw_base 2 b_go\n"
                    "button dw_base 1 b_none\n"
                    "row dw_base 9\n"
                    "row dw_base x\n"
                    "menu dw_base 3 SQLSTAT\n"
                    "clipboard\n"
                    "menu dw_base 3 NOPE\n"
                    "check cbx_flag maybe\n"
                    "check cbx_flag on\n"
                    "print sle_name\n"
                    "set sle_name \"\"\n"
                    "click cb_copy\n"
                    "print cbx_nothing\n"
                    "wait 1.5\n"
                    "sql SELECT SYSDATE AS NOW, 1/4 AS Q, NULL AS E FROM DUAL\n"
                    "sql SELECT * FROM NO_SUCH_TABLE\n"
                    "sql UPDATE SIM$SETTING SET VALUE = 'X' WHERE NAME = 'terminal'\n"
                    "files\n"
                    "windows\n"
                    "open w_no_such_sheet\n"
                    "frobnicate\n");
  // Any failed line makes the exit code 1, even though the script ran to its end. Its errors are
  // on out, so err stays empty.
  EXPECT_EQ(r.rc, 1);
  EXPECT_EQ(r.err, "");
  // The output up to the first print sle_name, compared byte for byte. The total line has one
  // field more than the header, because its label comes first: "total:", then 6 under N, then two
  // empty fields.
  const std::string expected =
      "N\tRow Label\tGo\n"
      "1\trow 1\t[b_go]\n"
      "2\trow 2\t\n"
      "3\trow 3\t[b_go]\n"
      "total:\t6\t\t\n"
      "clipboard: hello world\n"
      // The box as it pops up, then as `messages` lists it.
      "message: 확인\tb_go in row 1\tInformation\tOK\tOK\n"
      "message: 확인\tb_go in row 1\tInformation\tOK\tOK\n"
      "messages: none\n"
      "error: button dw_base 2 b_go: b_go is not shown in row 2 of w_orvex_test.dw_base\n"
      "error: button dw_base 1 b_none: w_orvex_test.dw_base shows no button b_none\n"
      "error: row dw_base 9: w_orvex_test.dw_base has no row 9 (it shows 3)\n"
      "error: row dw_base x: ROW must be a whole number from 1, not 'x'\n"
      "clipboard: SQLSTAT 3\n"
      "error: menu dw_base 3 NOPE: the popup menu has no NOPE (it has SQLTEXT, SQLSTAT, TABLE, ASH, TABLEACCESS)\n"
      "error: check cbx_flag maybe: check takes on or off, not 'maybe'\n"
      "name\tsle_name\n"
      "classname\tsinglelineedit\n"
      "text\thello world\n"
      "enabled\ttrue\n"
      "visible\ttrue\n"
      "tag\t\n"
      "displayonly\tfalse\n"
      "limit\t0\n";
  // Guards the substr(expected.size()) below, which throws when the output is shorter than that.
  ASSERT_GE(r.out.size(), expected.size()) << r.out;
  EXPECT_EQ(r.out.substr(0, expected.size()), expected) << r.out;
  const std::string rest = r.out.substr(expected.size());
  // The runtime error of the copy button, with its number and script.
  EXPECT_NE(rest.find("error: click cb_copy: runtime error 20502 in w_orvex_test.cb_copy.clicked"), std::string::npos)
      << rest;
  EXPECT_NE(rest.find("error: print cbx_nothing: "), std::string::npos) << rest;
  // The clock starts at 10:00:00 and wait 1.5 moves it on; SYSDATE has whole seconds, hence
  // 10:00:01. The NULL prints as an empty last field.
  EXPECT_NE(rest.find("NOW\tQ\tE\n2026-12-27 10:00:01\t0.25\t\n"), std::string::npos) << rest;
  EXPECT_NE(rest.find("error: sql SELECT * FROM NO_SUCH_TABLE: ORA-00942"), std::string::npos) << rest;
  // One string for three commands, so their order is checked too: ok comes from the UPDATE, then
  // files finds nothing, then windows lists the one open sheet.
  EXPECT_NE(rest.find("\nok\nfiles: none\nwindow: w_orvex_test\tTest Sheet\tactive\n"), std::string::npos) << rest;
  EXPECT_NE(rest.find("error: open w_no_such_sheet: no window class named w_no_such_sheet (orvex sheets lists the "
                      "windows)\n"),
            std::string::npos)
      << rest;
  EXPECT_NE(rest.find("error: frobnicate: unknown command 'frobnicate'\n"), std::string::npos) << rest;
}

// An edit changes the cell in the grid, so the next print shows it. The blank after
// pkg.log('start') is dropped, and "" empties the cell. b_go is refused although the grid shows
// it, because it is a button and not a column. Both sheets have a cb_copy; the click goes to the
// one opened last, whose text the clipboard then holds.
TEST_F(ScriptRun, EditTypesIntoACellAndAClipboardOfLinesPrintsEachLine) {
  const Outcome r = run({"run"},
                        "open w_orvex_test\n"
                        "edit dw_base 2 label pkg.log('start') \n"
                        "edit dw_base 3 label \"\"\n"
                        "print dw_base\n"
                        "edit dw_base 2 nope x\n"
                        "edit dw_base 9 label x\n"
                        "edit dw_base 2 b_go x\n"
                        "open w_orvex_test_lines\n"
                        "click cb_copy\n"
                        "clipboard\n");
  EXPECT_EQ(r.out,
            "N\tRow Label\tGo\n"
            "1\trow 1\t[b_go]\n"
            "2\tpkg.log('start')\t\n"
            "3\t\t[b_go]\n"
            "total:\t6\t\t\n"
            "error: edit dw_base 2 nope x: w_orvex_test.dw_base has no column nope\n"
            "error: edit dw_base 9 label x: w_orvex_test.dw_base has no row 9 (it shows 3)\n"
            "error: edit dw_base 2 b_go x: w_orvex_test.dw_base has no column b_go\n"
            "clipboard: BEGIN\n"
            "clipboard:     NULL;\n"
            "clipboard: END;\n");
}

// 0 when every line succeeded, 1 when a line failed or the script could not be read, and 2 when
// the options themselves are wrong.
TEST_F(ScriptRun, ExitCodes) {
  EXPECT_EQ(run({"run"}, "open w_orvex_test\nselect\n").rc, 0);
  EXPECT_EQ(run({"run"}, "select\n").rc, 1);  // no sheet open
  // A script that cannot be read says why; a folder is no script.
  std::filesystem::create_directories(root_);
  // The folder has to exist for the second case, as SetUp leaves none; the first case names a file
  // that is not in it. The reasons are the system's own texts for these errors.
  for (const auto& [path, reason] : {std::pair{root_ / "none.orvex", "No such file or directory"},
                                     std::pair{root_, "Is a directory"}}) {
    const Outcome r = run({"run", path.string()});
    EXPECT_EQ(r.rc, 1) << path;
    EXPECT_EQ(r.err, "orvex: cannot read " + path.string() + ": " + reason + "\n");
    EXPECT_EQ(r.out, "");
  }
  // These two calls bypass run(), which would put its own valid --now and the other shared options
  // in front. The wrong option writes the usage to err, the requested help writes it to out.
  std::ostringstream out, err;
  std::istringstream in;
  EXPECT_EQ(run_program({"--now", "today", "run"}, in, out, err), 2);
  EXPECT_NE(err.str().find("usage: orvex"), std::string::npos);
  EXPECT_EQ(run_program({"--help"}, in, out, err), 0);
  EXPECT_NE(out.str().find("run [FILE]"), std::string::npos);
}

// What a failed line echoes is cut to a readable length, and a control
// character in it is shown by its value, never sent to the terminal.
TEST_F(ScriptRun, AnEchoIsCutAndShowsControlCharactersByValue) {
  const std::string huge(1'000'000, 'x');
  const Outcome r = run({"run"}, huge + "\nopen w\x1B[2J\nwait 1\x07\n");
  EXPECT_EQ(r.rc, 1);
  // The limit is 100 characters plus three dots. It applies to the echoed line and to the name
  // inside the reason separately, so a line of a million characters appears twice, cut both times.
  const std::string cut = std::string(100, 'x') + "...";
  EXPECT_EQ(r.out, "error: " + cut + ": unknown command '" + cut + "'\n" +
                       "error: open w\\x1B[2J: no window class named w\\x1B[2J (orvex sheets lists the windows)\n"
                       "error: wait 1\\x07: SECONDS must be a number of seconds from 0 to 10000000, not '1\\x07'\n");
  EXPECT_EQ(r.out.find('\x1B'), std::string::npos);
}

// Paths are relative to the root and written with slashes, files in subfolders included, while the
// folders themselves get no line.
TEST_F(ScriptRun, FilesListsWhatLiesUnderTheRoot) {
  // An ofstream creates no folders, so both levels are made first. The temporaries below close
  // their files at the end of each statement, before the program looks.
  std::filesystem::create_directories(root_ / "report" / "x");
  std::ofstream(root_ / "report" / "b.txt") << "b";
  std::ofstream(root_ / "report" / "x" / "a.html") << "a";
  EXPECT_EQ(run({"run"}, "files\n").out, "file: report/b.txt\nfile: report/x/a.html\n");
}

// The open command retrieves and prints in one go, with the same text a script's print gives. Its
// errors go to err and begin with "orvex:", where a script's begin with "error:" on out.
TEST_F(ScriptRun, OpenPrintsTheSheetsGrid) {
  const Outcome r = run({"open", "w_orvex_test"});
  EXPECT_EQ(r.rc, 0) << r.err;
  EXPECT_EQ(r.out, "N\tRow Label\tGo\n1\trow 1\t[b_go]\n2\trow 2\t\n3\trow 3\t[b_go]\ntotal:\t6\t\t\n");
  const Outcome none = run({"open", "w_no_such_sheet"});
  EXPECT_EQ(none.rc, 1);
  EXPECT_EQ(none.err, "orvex: no window class named w_no_such_sheet (orvex sheets lists the windows)\n");
}

TEST_F(ScriptRun, AFailedRetrievalIsShownAndFailsOpen) {
  const Outcome open = run({"open", "w_orvex_test_broken"});
  EXPECT_EQ(open.rc, 1);
  // The header line is printed even though the retrieval brought no rows.
  EXPECT_EQ(open.out, "N\n");
  EXPECT_NE(open.err.find("message: DataWindow Error\tORA-00942: "), std::string::npos) << open.err;
  EXPECT_NE(open.err.find("\tStopSign\tOK\tOK\n"), std::string::npos) << open.err;
  EXPECT_NE(open.err.find("orvex: w_orvex_test_broken.dw_base: the retrieval failed\n"), std::string::npos) << open.err;
  // In a script the box shows where it popped up, and the line fails with
  // it, as open does; the next line runs.
  const Outcome r = run({"run"}, "open w_orvex_test_broken\nwindows\n");
  EXPECT_EQ(r.rc, 1);
  // rfind with position 0 tests for a beginning: the box must come first in the output.
  EXPECT_EQ(r.out.rfind("message: DataWindow Error\tORA-00942: ", 0), 0u) << r.out;
  // The searched text runs from the end of the box through the error line to the line of the
  // windows command. It thus checks that the sheet stays open after its retrieval failed and that
  // the script went on.
  EXPECT_NE(r.out.find("\tStopSign\tOK\tOK\nerror: open w_orvex_test_broken: DataWindow Error: ORA-00942: "
                       "table or view \"NO_SUCH_TABLE\" does not exist\nwindow: w_orvex_test_broken\t"),
            std::string::npos)
      << r.out;
}

// The refusal belongs to the open command, which exits with 1 and prints no grid. A script line
// and the controls command open the same sheet with exit code 0.
TEST_F(ScriptRun, AHandedOverSheetSaysWhatItNeeds) {
  const Outcome open = run({"open", "w_orvex_test_detail"});
  EXPECT_EQ(open.rc, 1);
  EXPECT_EQ(open.out, "");
  EXPECT_EQ(open.err,
            "orvex: w_orvex_test_detail opens from another sheet: it needs a row, from w_orvex_test (the row button "
            "b_go); a scenario (orvex run) can open it there\n");
  // A script opens it as the menu would; its controls are listed too.
  EXPECT_EQ(run({"run"}, "open w_orvex_test_detail\n").rc, 0);
  EXPECT_EQ(run({"controls", "w_orvex_test_detail"}).rc, 0);
  // The host's search list, which a sheet's search button opens.
  const Outcome search = run({"open", "w_com_search"});
  EXPECT_EQ(search.rc, 1);
  // Checked by its beginning and by one of the places it names, not as a whole, because this
  // window is the host's and not the test's.
  EXPECT_EQ(search.err.rfind("orvex: w_com_search opens from another sheet: it needs a kind of list", 0), 0u)
      << search.err;
  EXPECT_NE(search.err.find("in w_sql_search the button cb_object_name"), std::string::npos) << search.err;
}

// A control's line holds its path, class, text and state; for a grid the dataobject stands in the
// text field. Lines that begin with a tab belong to the control above them: a grid's columns and
// buttons, or a list's items.
TEST_F(ScriptRun, ControlsAsAScenarioNamesThem) {
  const Outcome r = run({"controls", "w_orvex_test"});
  EXPECT_EQ(r.rc, 0) << r.err;
  EXPECT_EQ(r.out,
            "dw_base\tdatawindow\td_orvex_test_rows\tenabled visible\n"
            "\tcolumn\tn\tN\n"
            "\tcolumn\tlabel\tRow Label\n"
            "\tbutton\tb_go\tGo\n"
            "sle_name\tsinglelineedit\t\tenabled visible\n"
            "cbx_flag\tcheckbox\tFlag\tunchecked enabled visible\n"
            "cb_copy\tcommandbutton\tCopy\tenabled visible\n"  // as open leaves it
            "tab_detail\ttab\t\tenabled visible\n"
            "tab_detail.tp_kind\ttabpage\tKind\tselected enabled visible\n"
            "tab_detail.tp_kind.ddlb_kind\tdropdownlistbox\t\tenabled visible\n"
            "\titem\tTable\n"
            "\titem\tIndex\n"
            "tab_detail.tp_more\ttabpage\tMore\tenabled visible\n"
            "tab_detail.tp_more.cbx_deep\tcheckbox\tDeep search\tchecked enabled hidden\n");
  const Outcome look = run({"controls", "--look", "w_orvex_test"});
  EXPECT_EQ(look.rc, 0) << look.err;
  // Searched with their leading tab and line end, so these lines must match whole, though their
  // order among the others is left open.
  for (const char* line : {"\tlook\tborder\ttrue\n", "\tlook\theader.height\t68\n",
                           "\tlook\tlabel\tcell\tleft\t굴림체\t9\t400\t129\t33554432\t536870912\t0\t0\t0\t0\n",
                           "\tlook\tb_go\tbutton\t\t0\t0\t0\t0\n"})
    EXPECT_NE(look.out.find(line), std::string::npos) << line << " in\n" << look.out;
  const Outcome none = run({"controls", "w_no_such_sheet"});
  EXPECT_EQ(none.rc, 1);
  EXPECT_NE(none.err.find("orvex sheets lists the windows"), std::string::npos);
}

// print, row and dblclick work on dw_rows through its dotted path as they do on dw_base. The menu
// line is the one that fails, and it alone makes the exit code 1. A successful row line prints
// nothing.
TEST_F(ScriptRun, APlainGridIsAddressedAsAnyGridButHasNoMenu) {
  const Outcome r = run({"run"},
                        "open w_orvex_test_plain\n"
                        "select\n"
                        "print tab_pages.tp_rows.dw_rows\n"
                        "row tab_pages.tp_rows.dw_rows 2\n"
                        "dblclick tab_pages.tp_rows.dw_rows 3\n"
                        "clipboard\n"
                        "menu tab_pages.tp_rows.dw_rows 1 SQLSTAT\n");
  EXPECT_EQ(r.rc, 1);
  EXPECT_EQ(r.out,
            "N\tRow Label\tGo\n1\trow 1\t[b_go]\n2\trow 2\t\n3\trow 3\t[b_go]\ntotal:\t6\t\t\n"
            "clipboard: doubleclicked 3\n"
            "error: menu tab_pages.tp_rows.dw_rows 1 SQLSTAT: w_orvex_test_plain.tab_pages.tp_rows.dw_rows is a plain "
            "DataWindow control: it has no popup menu\n");
  const Outcome c = run({"controls", "w_orvex_test_plain"});
  EXPECT_NE(c.out.find("tab_pages.tp_rows.dw_rows\tdatawindow\td_orvex_test_rows\tenabled visible\n\tcolumn\tn\tN\n"),
            std::string::npos)
      << c.out;
}

TEST_F(ScriptRun, WhatNeedsNoDatabaseConnectsNone) {
  // A database file in a folder that does not exist cannot be opened.
  const std::string nowhere = "sim:" + (root_ / "no" / "such" / "dir" / "x.db").string();
  std::istringstream in;
  // The database option comes before commands that do not need it. Had one of them tried to
  // connect, the exit code or the text on err would show it.
  for (const std::vector<std::string>& args : {std::vector<std::string>{"--db", nowhere, "sheets"},
                                              std::vector<std::string>{"--db", nowhere, "--help"},
                                              std::vector<std::string>{"--db", nowhere, "--version"}}) {
    std::ostringstream out, err;
    EXPECT_EQ(run_program(args, in, out, err), 0) << args.back() << ": " << err.str();
    EXPECT_EQ(err.str(), "") << args.back();
  }
  std::ostringstream out, err;
  // Run once more because the streams of the loop are gone. The test's own sheet is in the list,
  // since it is registered like any other window.
  EXPECT_EQ(run_program({"--db", nowhere, "sheets"}, in, out, err), 0);
  EXPECT_NE(out.str().find("\twindow\tw_orvex_test\n"), std::string::npos) << out.str();
  std::ostringstream version;
  EXPECT_EQ(run_program({"--version"}, in, version, err), 0);
  // The beginning alone is checked, so a new version number does not break the test.
  EXPECT_EQ(version.str().rfind("orvex ", 0), 0u);
  EXPECT_EQ(version.str().back(), '\n');
  // The command that needs one says why it has none.
  std::ostringstream out2, err2;
  // The exit code is 1 and not 2: the options are well formed, but the connection fails.
  EXPECT_EQ(run_program({"--db", nowhere, "open", "w_orvex_test"}, in, out2, err2), 1);
  EXPECT_NE(err2.str().find("cannot connect"), std::string::npos) << err2.str();
}

// A line that is not valid UTF-8 is refused as a whole and the script goes on, so sle_name is
// still empty when it is printed.
TEST_F(ScriptRun, ScriptInputIsUtf8Text) {
  const std::string long_text(300, 'x');
  // A hex escape takes in every hex digit that follows it. \xBF ends before open because o is no
  // such digit; a word beginning with a to f would need a split literal there.
  const Outcome r = run({"run"},
                        "\xEF\xBB\xBFopen w_orvex_test\n"      // a byte-order mark before the first line
                        "set sle_name caf\xE9 \xFF\n"           // Latin-1, not UTF-8
                        "set sle_name \xED\xA0\x80\n"            // a surrogate
                        "print sle_name\n"
                        "frobnicate " + long_text + "\n");
  EXPECT_EQ(r.rc, 1);
  // The mark is skipped; were it read as part of the first word, the command would be unknown.
  EXPECT_EQ(r.out.find("error: open"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("error: set sle_name caf\\xE9 \\xFF: not UTF-8 text (a script is read as UTF-8)\n"),
            std::string::npos)
      << r.out;
  // The three bytes would encode U+D800, a surrogate, which UTF-8 does not allow although the byte
  // pattern looks well formed.
  EXPECT_NE(r.out.find("error: set sle_name \\xED\\xA0\\x80: not UTF-8 text"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("text\t\n"), std::string::npos) << "the bad lines typed nothing: " << r.out;
  // A long line is echoed cut, its reason whole.
  const std::string echoed = "error: frobnicate " + long_text.substr(0, 100 - 11) + "...: unknown command 'frobnicate'\n";
  // The echo is 100 characters long: "frobnicate " takes 11 of them, which leaves 89 of the 300
  // x's before the dots.
  EXPECT_NE(r.out.find(echoed), std::string::npos) << r.out;
}

}  // namespace
}  // namespace orvex::cli
