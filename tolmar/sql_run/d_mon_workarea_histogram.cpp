// d_mon_workarea_histogram: work-area executions of every instance by
// optimal size (GV$SQL_WORKAREA_HISTOGRAM), sizes in bytes, with the totals
// of all executions and of those at 64 KB and above, and the shares of the
// latter that ran optimal, in one pass and in several.

#include <string>

#include "host/datawindow/object_def.h"
#include "tolmar/sql_run/d_mon_workarea_histogram.sql.h"

namespace orvex::tolmar {
namespace {

using dw::Align;
using dw::Type;

constexpr const char* kNavy = "RGB(0, 0, 128)";
constexpr const char* kMagenta = "RGB(255, 0, 255)";
constexpr const char* kRed = "RGB(255, 0, 0)";

// The execution columns with the colour of their figures.
struct Figure {
  const char* column;
  const char* color;
};
constexpr Figure kFigures[] = {{"optimal_executions", kNavy},
                               {"onepass_executions", kMagenta},
                               {"multipasses_executions", kRed},
                               {"total_executions", kNavy}};

const std::string kAt64k = "low_optimal_size >= 64*1024";

dw::TotalCell caption(const char* text) {
  return {.under = "high_optimal_size", .text = text, .align = Align::Right, .color = kNavy};
}

std::vector<dw::TotalLine> totals() {
  dw::TotalLine all{caption("All Executions : ")};
  dw::TotalLine at64k{caption("64Kb Executions : ")};
  dw::TotalLine share{caption("64Kb Executions(%) : ")};
  for (const Figure& f : kFigures) {
    const std::string c = f.column;
    all.push_back({.under = c, .name = c + "_all", .expr = "sum(" + c + " for all)", .format = "#,### ",
                   .align = Align::Right, .color = f.color});
    at64k.push_back({.under = c, .name = c + "_64k", .expr = "sum(if(" + kAt64k + ", " + c + ", 0) for all)",
                     .format = "#,##0 ", .align = Align::Right, .color = f.color});
    // Without executions at 64 KB and above there is no share to show.
    if (c != "total_executions")
      share.push_back({.under = c, .name = c + "_64k_rt", .expr = c + "_64k / total_executions_64k",
                       .format = "#,##0.0 % ", .align = Align::Right, .visible = "total_executions_64k > 0",
                       .color = f.color});
  }
  return {all, at64k, share};
}

const dw::Registrar d_mon_workarea_histogram{{
    .name = "d_mon_workarea_histogram",
    .sql = d_mon_workarea_histogram_sql,
    .columns = {{.name = "inst_id", .type = Type::Number, .header = "Inst Id", .format = "[general]",
                 .align = Align::Center},
                {.name = "low_optimal_size", .type = Type::Number, .header = "Low\rOptimal Size", .format = "#,### ",
                 .align = Align::Right},
                {.name = "high_optimal_size", .type = Type::Number, .header = "High\rOptimal Size",
                 .format = "#,### ", .align = Align::Right},
                {.name = "optimal_executions", .type = Type::Number, .header = "Optimal\rExecutions",
                 .format = "#,### ", .align = Align::Right},
                {.name = "onepass_executions", .type = Type::Number, .header = "Onepass\rExecutions",
                 .format = "#,### ", .align = Align::Right, .color = kMagenta},
                {.name = "multipasses_executions", .type = Type::Number, .header = "Multipasses\rExecutions",
                 .format = "#,### ", .align = Align::Right, .color = kRed},
                {.name = "total_executions", .type = Type::Number, .header = "Total\rExecutions", .format = "#,### ",
                 .align = Align::Right}},
    .suppress = {"inst_id", "low_optimal_size", "high_optimal_size"},
    .totals = totals(),
}};

}  // namespace
}  // namespace orvex::tolmar
