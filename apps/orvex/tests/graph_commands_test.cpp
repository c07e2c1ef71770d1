// The graph commands of a script, through the program on an empty simulated
// database: `print` of a graph and of a free form, `plot`, `choose` and
// `graphtype`.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "apps/orvex/program.h"
#include "host/app/library.h"
#include "host/app/w_com_graph_type.h"
#include "host/app/w_zr_basesheet.h"
#include "host/datawindow/object_def.h"
#include "host/runtime/tests/temp_folder.h"

namespace orvex::cli {
namespace {

using dw::Type;

// Three samples with labels on two lines, the second without a value, and
// a second series with the first sample alone.
const dw::Registrar d_orvex_test_graph{{
    .name = "d_orvex_test_graph",
    .style = dw::Style::Graph,
    .sql = "SELECT '10' || CHR(13) || CHR(10) || TO_CHAR(40 + LEVEL) AS TM, 'a' AS NODE, "
           "DECODE(LEVEL, 2, NULL, LEVEL * 12.5) AS USAGE FROM DUAL CONNECT BY LEVEL <= 3 "
           "UNION ALL SELECT '10' || CHR(13) || CHR(10) || '41', 'b', 5 FROM DUAL",
    .columns = {{.name = "tm"}, {.name = "node"}, {.name = "usage", .type = Type::Number}},
    .graphs = {{.name = "gr_1",
                .type = 7,
                .category = "tm",
                .series = "node",
                .values = "sum(usage for graph)",
                .values_label = "(사용률%)",
                .values_format = "#0.0"}},
}};

const dw::Registrar d_orvex_test_form{{
    .name = "d_orvex_test_form",
    .style = dw::Style::FreeForm,
    .sql = "SELECT 0.253 AS U1, NULL AS U2 FROM DUAL",
    .columns = {{.name = "u1", .type = Type::Number, .format = "0.0%"},
                {.name = "u2", .type = Type::Number, .format = "0.0%"}},
    .bars = {{.name = "r_1", .width = "1001 * u1", .frame = 1001}},
    .form = {{{.text = "1"}, {.name = "u1"}, {.name = "r_1"}}, {{.text = "2"}, {.name = "u2"}}},
}};

class w_orvex_graph_test : public app::w_zr_basesheet {
 public:
  app::uo_datawindow dw_form{"dw_form"};
  void create() override {
    w_zr_basesheet::create();
    ib_change_graph_type = true;
    dw_base.resize(1800, 900);
    dw_base.set_dataobject("d_orvex_test_graph");
    add(dw_form);
    dw_form.set_dataobject("d_orvex_test_form");
  }
  void ue_select() override {
    dw_base.retrieve();
    dw_form.retrieve();
  }
  void ue_changegraphtype() override {
    w_zr_basesheet::ue_changegraphtype();
    app::open_graph_type(dw_base);
  }
};

}  // namespace
}  // namespace orvex::cli

using orvex::cli::w_orvex_graph_test;
ORVEX_WINDOW(w_orvex_graph_test)

namespace orvex::cli {
namespace {

class GraphCommands : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = orvex::unique_temp_folder("orvex_graph");
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  std::string run(const std::string& input, int* rc = nullptr) {
    std::istringstream in("open w_orvex_graph_test\n" + input);
    std::ostringstream out, err;
    const int code = run_program({"--db", "sim:empty", "--now", "2026-12-27 10:00:00", "--root",
                                  (dir_ / "root").string(), "run"},
                                 in, out, err);
    if (rc) *rc = code;
    return out.str() + err.str();
  }
  std::filesystem::path dir_;
};

TEST_F(GraphCommands, PrintShowsTheGraphsDataAndTheFormsLines) {
  EXPECT_EQ(run("print dw_base\nprint dw_form\n"),
            "graph: gr_1\tgraphtype=7\ttitle=\tcategory.label=\tvalues.label=(사용률%)\t"
            "values.dispattr.format=#0.0\n"
            "category\ta\tb\n"
            "10 41\t12.5\t5\n"
            "10 42\t\t\n"
            "10 43\t37.5\t\n"
            "1\t25.3%\n"
            "2\t\n");
}

TEST_F(GraphCommands, PlotWritesThePictureTheExtensionAsks) {
  const std::string png = (dir_ / "cpu.png").string(), svg = (dir_ / "cpu.svg").string();
  int rc = 0;
  const std::string out = run("plot dw_base " + png + "\nplot dw_base " + svg + "\nplot dw_base " +
                                  (dir_ / "cpu.jpg").string() + "\nplot dw_form " + png + "\n",
                              &rc);
  EXPECT_EQ(rc, 1);
  EXPECT_NE(out.find("plot: " + png + "\tPNG\t600 x 300\n"), std::string::npos) << out;
  EXPECT_NE(out.find("plot: " + svg + "\tSVG\t600 x 300\n"), std::string::npos) << out;
  EXPECT_NE(out.find("cpu.jpg: FILE must end in .png or .svg"), std::string::npos) << out;
  EXPECT_NE(out.find("w_orvex_graph_test.dw_form shows no graph"), std::string::npos) << out;
  EXPECT_GT(std::filesystem::file_size(png), 1000u);
  EXPECT_GT(std::filesystem::file_size(svg), 1000u);
}

TEST_F(GraphCommands, ChooseAnswersTheGraphTypeChooserOrFailsTheLineThatOpenedIt) {
  int rc = 0;
  const std::string out = run(
      "choose Line\n"
      "graphtype\n"
      "sql SELECT 1 AS X FROM DUAL\n"
      "choose Doughnut\n"
      "graphtype\n"
      "graphtype\n"  // no answer left: the chooser is cancelled
      "print dw_base\n",
      &rc);
  EXPECT_EQ(rc, 1);
  EXPECT_NE(out.find("X\n1\n"
                     "error: graphtype: w_com_graph_type offers no 'Doughnut' (it offers Area, Bar, Bar 3D, "
                     "Bar Stacked, Column, Column 3D, Column Stacked, Line, Pie, Scatter, Area 3D, Line 3D, "
                     "Pie 3D); cancelled\n"
                     "graph: gr_1\tgraphtype=12\t"),
            std::string::npos)
      << out;
}

}  // namespace
}  // namespace orvex::cli
