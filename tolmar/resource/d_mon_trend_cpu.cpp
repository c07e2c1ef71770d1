// d_mon_trend_cpu: the newest 15-second host CPU utilisation of instances 1
// to 3 among those chosen, as one row, shown as a free form of three lines:
// the instance's number, its share in percent and a bar in an outlined
// frame, as wide as the frame times the share (a full frame at 100 %). An
// instance not chosen or without a sample shows no share and no bar.

#include "host/datawindow/object_def.h"
#include "tolmar/resource/d_mon_trend_cpu.sql.h"

namespace orvex::tolmar {
namespace {

using dw::Type;

dw::Bar cpu_bar(const char* n) {
  return {.name = std::string("r_cpu_usage") + n, .width = std::string("1001 * cpu_usage") + n, .frame = 1001,
          .color = 8388608, .outlined = true};
}

dw::FormLine line(const char* n) { return {{.text = n}, {.name = std::string("cpu_usage") + n}, {.name = cpu_bar(n).name}}; }

const dw::Registrar d_mon_trend_cpu{{
    .name = "d_mon_trend_cpu",
    .style = dw::Style::FreeForm,
    .sql = d_mon_trend_cpu_sql,
    .args = {{"an_inst_id1", Type::Number}, {"an_inst_id2", Type::Number}, {"an_inst_id3", Type::Number}},
    .columns = {{.name = "end_time", .type = Type::DateTime, .shown = false},
                {.name = "cpu_usage1", .type = Type::Number, .format = "0.0%"},
                {.name = "cpu_usage2", .type = Type::Number, .format = "0.0%"},
                {.name = "cpu_usage3", .type = Type::Number, .format = "0.0%"}},
    .bars = {cpu_bar("1"), cpu_bar("2"), cpu_bar("3")},
    .form = {line("1"), line("2"), line("3")},
}};

}  // namespace
}  // namespace orvex::tolmar
